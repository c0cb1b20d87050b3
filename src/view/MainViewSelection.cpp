// The selection operations of the main view's click and drag objects.
#include "view/MainViewCtrlerImpl.h"

#include "document/TargetList.h"
#include "render/layout/LayoutEngine.h"
#include "view/MainView.h"

#include <algorithm>

namespace fvt {

namespace {

// Adds index to the ascending list, or removes it when present.
void Toggle(CIndexList& list, size_t index)
{
    // The list must be ascending on entry: the binary search finds where index is or belongs, so
    // inserting there keeps the order. Toggling 4 in {2, 5} gives {2, 4, 5}; toggling it again
    // gives {2, 5}.
    const auto at = std::lower_bound(list.begin(), list.end(), index);
    if (at != list.end() && *at == index)
        list.erase(at);
    else
        list.insert(at, index);
}

// Needs the same ascending list as Toggle, but leaves an index already present, so no duplicate
// arises.
void Add(CIndexList& list, size_t index)
{
    const auto at = std::lower_bound(list.begin(), list.end(), index);
    if (at == list.end() || *at != index)
        list.insert(at, index);
}

// Strict comparisons: rects that only share an edge, one ending at x = 100 and the other starting
// there, do not overlap.
bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

}  // namespace

// UpdateWindow paints before this returns, so a drag shows each change without waiting for the
// queue to reach the paint message.
void CMainViewCtrlerImpl::SetSelection(const CIndexList& indices)
{
    SetTargetSelection(m_view.GetShownTargets(), indices);
    m_view.InvalidateRect(nullptr, FALSE);
    m_view.UpdateWindow();
}

void CMainViewCtrlerImpl::GetSelectedIndices(CIndexList& indices) const
{
    GetSelectedTargetIndices(m_view.GetShownTargets(), indices);
}

// Replace takes other as it stands; the other modes merge it into current. Returns true only when
// the selection changed.
bool CMainViewCtrlerImpl::ApplySelection(const CIndexList& current, const CIndexList& other, SelectMode mode)
{
    if (!m_view.GetLayout())
        return false;
    CIndexList next = other;
    if (mode != SelectReplace) {
        next = current;
        // Toggle and Add search by halving, which finds wrong places in an unsorted list.
        std::sort(next.begin(), next.end());
        for (size_t index : other) {
            if (mode == SelectToggle)
                Toggle(next, index);
            else
                Add(next, index);
        }
    }
    // Adding {3} to {2, 3} changes nothing, so it ends here without a repaint.
    if (next == current)
        return false;
    SetSelection(next);
    return true;
}

bool CMainViewCtrlerImpl::SelectAt(UINT keys, POINT point)
{
    if (!m_view.GetLayout())
        return false;
    const int index = HitImage(point);
    // DeselectAll refuses while Ctrl or Shift is held, so a near miss with either key keeps the
    // selection.
    if (index < 0)
        return DeselectAll(keys);
    const bool ctrl = (keys & MK_CONTROL) != 0;
    if ((keys & MK_SHIFT) && !ctrl)
        return SelectRangeTo(keys, point);
    CIndexList current;
    GetSelectedIndices(current);
    // Shift alone has already returned above, so Shift here means Ctrl+Shift, which adds the image
    // without ever removing it.
    const SelectMode mode = !ctrl ? SelectReplace : (keys & MK_SHIFT) ? SelectUnion : SelectToggle;
    return ApplySelection(current, {static_cast<size_t>(index)}, mode);
}

// Unlike SelectAt, a miss leaves the selection alone.
bool CMainViewCtrlerImpl::ToggleSelectAt(UINT, POINT point)
{
    if (!m_view.GetLayout())
        return false;
    const int index = HitImage(point);
    if (index < 0)
        return false;
    CIndexList current;
    GetSelectedIndices(current);
    return ApplySelection(current, {static_cast<size_t>(index)}, SelectToggle);
}

bool CMainViewCtrlerImpl::SelectRangeTo(UINT keys, POINT point)
{
    if (!m_view.GetLayout())
        return false;
    const int index = HitImage(point);
    if (index < 0)
        return false;
    // An anchor left behind by a shorter list must not select past its end.
    const int anchor = std::clamp(m_view.GetAnchorIndex(), 0, static_cast<int>(m_view.GetShownTargets().size()) - 1);
    // Runs in either direction with both ends included: a hit on 2 with the anchor at 5 gives 2,
    // 3, 4, 5. The anchor itself stays, so the next range starts from it again.
    CIndexList range;
    for (int i = std::min(index, anchor); i <= std::max(index, anchor); ++i)
        range.push_back(static_cast<size_t>(i));
    CIndexList current;
    GetSelectedIndices(current);
    return ApplySelection(current, range, (keys & MK_CONTROL) ? SelectUnion : SelectReplace);
}

bool CMainViewCtrlerImpl::DeselectAll(UINT keys)
{
    if (!m_view.GetLayout() || (keys & (MK_CONTROL | MK_SHIFT)))
        return false;
    if (!HasTargetSelection(m_view.GetShownTargets()))
        return false;
    SetSelection({});
    return true;
}

// Shift keeps the old anchor, since SelectRangeTo measures from it.
bool CMainViewCtrlerImpl::SetAnchorAt(UINT keys, POINT point)
{
    if (!m_view.GetLayout() || (keys & MK_SHIFT))
        return false;
    const int index = HitImage(point);
    if (index < 0)
        return false;
    m_view.SetAnchorIndex(index);
    return true;
}

void CMainViewCtrlerImpl::GetIndicesInRect(CIndexList& indices, const RECT& rect) const
{
    indices.clear();
    CLayoutPtr layout = m_view.GetLayout();
    // An inverted rect yields nothing, so a drag's corners must be put in order before the call.
    if (!layout || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const CTargets& targets = m_view.GetShownTargets();
    const int top = layout->m_rows > 1 ? layout->RowFromY(rect.top) : 0;
    // The rect's bottom is exclusive, so its last pixel row is bottom - 1. A page of one row uses
    // row 0 and is never extended.
    const int bottom = layout->m_rows > 1 ? layout->RowFromY(rect.bottom - 1) : 0;
    if (top < 0 || bottom >= layout->m_rows) {
        // Rows the page does not show yet are laid out as they will be.
        layout = layout->CreateLayoutEngine()->CreateRowsLayout(*layout, targets, layout->m_first, std::min(top, 0),
                                                                 bottom + 1);
        // Only the local pointer has moved to the extended layout; the page on the screen keeps
        // its own.
        CLayoutParam::PlaceImages(*layout);
    }
    for (size_t cell = 0; cell < layout->m_cells.size(); ++cell) {
        const CFramePtr& frame = layout->m_cells[cell];
        const int index = layout->TargetIndexFromCell(static_cast<int>(cell));
        if (!frame || !frame->m_target || index < 0 || static_cast<size_t>(index) >= targets.size())
            continue;
        // The image's rect counts, not its cell's: a drag through the margin around a picture does
        // not select it.
        if (Overlaps(frame->m_imageRect, rect))
            indices.push_back(static_cast<size_t>(index));
    }
}

}  // namespace fvt

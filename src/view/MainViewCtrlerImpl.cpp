/*
 * Carries out what a click at a point means and tells beforehand which cursor announces it.
 * DoPushAction settles the anchor, the margin and the deselect flag before it turns to the
 * configured action, which ends in a selection, the context menu or a command. Commands and the
 * menu run inside a CCommandContextScope, so whatever they start can read the click's point,
 * buttons and focused index from the view. Edge scrolling is separate and limits its own rate with
 * m_lastEdgeScroll.
 */
#include "view/MainViewCtrlerImpl.h"

#include "document/TargetList.h"
#include "resources/CommandIds.h"
#include "settings/UISetting.h"
#include "view/ActionScroll.h"
#include "view/FrameHost.h"
#include "view/MainView.h"
#include "view/ViewClock.h"
#include "view/ViewCommands.h"

#include <algorithm>

namespace fvt {

namespace {

// The buttons of a click without its modifier keys.
constexpr UINT kButtonMask = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
// Edge scrolling speeds up only for downward overshoots beyond this.
constexpr int kFastEdgeOvershoot = 4;

// The command point, the invoking buttons and the focused index that a
// command run from a click reads, cleared again however the command ends.
class CCommandContextScope
{
public:
    CCommandContextScope(CMainView& view, UINT keys, POINT point, int focused) : m_view(view)
    {
        m_view.SetCommandPoint(point);
        // Modifiers are stripped: MK_LBUTTON | MK_CONTROL (0x9) is stored as 0x1.
        m_view.SetInvokingButtons(keys & kButtonMask);
        m_view.SetFocusIndex(focused);
    }
    ~CCommandContextScope()
    {
        // Writes the empty values, not those found at construction, so scopes are not meant to
        // nest.
        m_view.SetCommandPoint(std::nullopt);
        m_view.SetInvokingButtons(0);
        m_view.SetFocusIndex(-1);
    }
    CCommandContextScope(const CCommandContextScope&) = delete;
    CCommandContextScope& operator=(const CCommandContextScope&) = delete;

private:
    CMainView& m_view;
};

bool IsCommand(const CPushAction& action, UINT id)
{
    return action.Type == PushActionType::Command && action.Cmd == id;
}

}  // namespace

// The layout is dereferenced unchecked, so callers test it first. The bounds test lets them use a
// result of 0 or more directly as an index into the shown targets.
int CMainViewCtrlerImpl::HitImage(POINT point) const
{
    int part = HIT_NONE;
    const int index = m_view.GetLayout()->HitTest(point, &part);
    const bool valid = index >= 0 && static_cast<size_t>(index) < m_view.GetShownTargets().size();
    return valid && part >= HIT_IMAGE ? index : -1;
}

bool CMainViewCtrlerImpl::DoPushAction(const CPushAction& action, UINT keys, POINT point)
{
    if (!m_view.GetLayout())
        return false;
    // Only a click with the left button alone moves the anchor, Ctrl allowed; Shift leaves it,
    // because a range selection starts from it.
    if ((keys & kButtonMask) == MK_LBUTTON && !(keys & MK_SHIFT)) {
        const int index = HitImage(point);
        if (index >= 0)
            m_view.SetAnchorIndex(index);
    }
    // The margin overrides the configured action, but RunCommandAt still turns a Shift or Ctrl
    // click there into a selection.
    if (IsInMargin(point)) {
        RunCommandAt(ID_OPEN_PARENT, keys, point);
        return true;
    }
    // The click is used up only if it cleared something: with files selected the first click
    // deselects, and the next one reaches the action below.
    if ((action.Flags & PushActionFlags::DESELECT_IF) && DeselectAll(keys))
        return true;
    switch (action.Type) {
    case PushActionType::Select:
        SelectAt(keys, point);
        return true;
    case PushActionType::Menu:
        ShowContextMenuAt(keys, point);
        return true;
    case PushActionType::Command:
        RunCommandAt(action.Cmd, keys, point);
        return true;
    default:
        return false;
    }
}

bool CMainViewCtrlerImpl::RunCommandAt(UINT commandId, UINT keys, POINT point)
{
    if (!m_view.GetLayout() || commandId == 0)
        return false;
    // Tested before Ctrl, so with both keys held the range selection wins.
    if (keys & MK_SHIFT)
        return SelectRangeTo(keys, point);
    if (keys & MK_CONTROL)
        return ToggleSelectAt(keys, point);
    // Must live until the synchronous send returns; a posted command would find the context
    // already cleared.
    const CCommandContextScope context(m_view, keys, point, HitImage(point));
    // The frame runs the command before SendMessage returns.
    ::SendMessageW(m_view.GetHost().GetCommandWindow(), WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
    return true;
}

bool CMainViewCtrlerImpl::ShowContextMenuAt(UINT keys, POINT point)
{
    if (!m_view.GetLayout())
        return false;
    const int index = HitImage(point);
    CIndexList selection;
    bool temporary = false;
    if (index < 0) {
        DeselectAll(keys);
        // Read back after DeselectAll instead of taken as empty, because the list decides which
        // argument the menu gets.
        GetSelectedIndices(selection);
    } else if (m_view.GetShownTargets()[index]->IsSelected() || (keys & MK_CONTROL)) {
        GetSelectedIndices(selection);
    } else {
        selection = {static_cast<size_t>(index)};
        SetSelection(selection);
        // A selection made just for the menu is cleared after it closes, provided something is
        // still selected by then.
        temporary = true;
    }
    ::SetFocus(m_view.m_hWnd);
    {
        const CCommandContextScope context(m_view, keys, point, index);
        // The menu is modal: the chosen item's command runs inside it.
        m_view.GetCommands().RunContextMenu(selection.empty() ? 1 : 0);
    }
    // The selection the menu was opened with is not brought back.
    if (temporary && HasTargetSelection(m_view.GetShownTargets()))
        SetSelection({});
    return true;
}

int CMainViewCtrlerImpl::GetPushCursorKind(const CPushAction& action, UINT keys, POINT point) const
{
    if (!m_view.GetLayout() || (keys & (MK_CONTROL | MK_SHIFT)))
        return CursorArrow;
    if (IsInMargin(point) || IsCommand(action, ID_OPEN_PARENT))
        return CursorParentFolder;
    const bool clears = (action.Flags & PushActionFlags::DESELECT_IF) || IsCommand(action, ID_DESELECT_ALL);
    // With nothing selected such a click has nothing to clear, so the arrow stays.
    if (clears && HasTargetSelection(m_view.GetShownTargets()))
        return CursorClearSelection;
    return CursorArrow;
}

void CMainViewCtrlerImpl::ScrollAtEdge(POINT overshoot)
{
    const CLayoutPtr& layout = m_view.GetLayout();
    if (overshoot.y == 0 || !layout || layout->m_rows == 1)
        return;
    // Below the edge gives -120, above it 120, one wheel notch. The action is made before the time
    // check because its period sets the interval; a call that comes too soon discards it.
    const CActionPtr action = CActionScroll::Create(overshoot.y > 0 ? -120 : 120, layout->m_rows, 0);
    DWORD interval = action->GetPeriod();
    if (overshoot.y > kFastEdgeOvershoot)
        interval /= 2;
    const DWORD now = GetViewTickCount();
    // Unsigned subtraction stays right across a tick wrap. The time is stored only when a scroll
    // is pushed, so refused calls do not delay the next one.
    if (now - m_lastEdgeScroll < interval)
        return;
    m_view.PushAction(action, false);
    m_lastEdgeScroll = now;
}

bool CMainViewCtrlerImpl::IsZoomed() const
{
    const CLayoutPtr& layout = m_view.GetLayout();
    return layout && layout->m_rate != 0;
}

bool CMainViewCtrlerImpl::IsInMargin(POINT point) const
{
    const CLayoutPtr& layout = m_view.GetLayout();
    if (!layout)
        return false;
    const SIZE view = layout->m_viewSize;
    const RECT whole{0, 0, view.cx, view.cy};
    if (!::PtInRect(&whole, point))
        return false;
    const CMargin& margin = layout->m_margin;
    RECT inner{margin.left, margin.top, view.cx - margin.right, view.cy - margin.bottom};
    // Margins wider than the view leave an empty inner rectangle, so the whole view is margin:
    // width 100 with margins of 60 gives left 60 and right 40, raised to 60.
    inner.right = std::max(inner.right, inner.left);
    inner.bottom = std::max(inner.bottom, inner.top);
    return !::PtInRect(&inner, point);
}

}  // namespace fvt

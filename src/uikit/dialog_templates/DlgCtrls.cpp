/*
 * Keeps a row of child controls as records, creates their windows and works out where each one
 * goes. Add fills the list and CreateWindows makes the windows at 0, 0; a Layout method then finds
 * each window by its id under the same parent and queues a rectangle in the caller's batch. Sizes
 * are read from the records at each layout, so a changed size counts from the next one.
 */
#include "uikit/dialog_templates/DlgCtrls.h"

#include "atl/AtlModule.h"

#include <algorithm>

namespace {

// The halving truncates, so an odd height leaves the spare pixel below the centre: centreY 20 and
// height 15 give top 13 and bottom 28.
RECT Centred(int left, int right, int centreY, int height)
{
    const int top = centreY - height / 2;
    return {left, top, right, top + height};
}

}  // namespace

// Only the className pointer is stored, so the string must outlive CreateWindows.
void CDlgCtrls::Add(int id, SIZE size, const wchar_t* className, DWORD style)
{
    push_back(std::make_shared<CDlgCtrl>(CDlgCtrl{id, size, className, style}));
}

void CDlgCtrls::CreateWindows(HWND parent) const
{
    // For a child window the menu argument carries the control id, which the GetDlgItem calls
    // below depend on.
    for (const auto& ctrl : *this) {
        ::CreateWindowExW(0, ctrl->m_className, L"", ctrl->m_style, 0, 0, ctrl->m_size.cx, ctrl->m_size.cy, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(ctrl->m_id)),
                          ATL::_AtlBaseModule.GetModuleInstance(), nullptr);
    }
}

void CDlgCtrls::Show(HWND parent, int command) const
{
    for (const auto& ctrl : *this)
        ::ShowWindow(::GetDlgItem(parent, ctrl->m_id), command);
}

int CDlgCtrls::GetMaxHeight(int minimum) const
{
    int height = minimum;
    for (const auto& ctrl : *this)
        height = std::max<int>(height, ctrl->m_size.cy);
    return height;
}

int CDlgCtrls::GetTotalWidth(int gap) const
{
    // Without this an empty row would measure minus one gap.
    if (empty())
        return 0;
    int width = gap * (static_cast<int>(size()) - 1);
    for (const auto& ctrl : *this)
        width += ctrl->m_size.cx;
    return width;
}

void CDlgCtrls::LayoutTop(CWindowPosBatch& batch, HWND parent, POINT origin, int gap, int height) const
{
    int x = origin.x;
    for (const auto& ctrl : *this) {
        const int h = height != 0 ? height : ctrl->m_size.cy;
        CWindowPos::Add(batch, ::GetDlgItem(parent, ctrl->m_id), {x, origin.y, x + ctrl->m_size.cx, origin.y + h});
        x += ctrl->m_size.cx + gap;
    }
}

void CDlgCtrls::LayoutLeft(CWindowPosBatch& batch, HWND parent, POINT origin, int gap) const
{
    int x = origin.x;
    for (const auto& ctrl : *this) {
        CWindowPos::Add(batch, ::GetDlgItem(parent, ctrl->m_id),
                        Centred(x, x + ctrl->m_size.cx, origin.y, ctrl->m_size.cy));
        x += ctrl->m_size.cx + gap;
    }
}

void CDlgCtrls::LayoutRight(CWindowPosBatch& batch, HWND parent, POINT origin, int width, int gap) const
{
    int right = origin.x + width;
    for (auto at = rbegin(); at != rend(); ++at) {
        const CDlgCtrl& ctrl = **at;
        const int left = right - ctrl.m_size.cx;
        // With origin.x 0, width 100, gap 5 and three controls 40 wide, the last gets 60 to 100,
        // the middle 15 to 55, and the first would start at -30, so it becomes -30 to -30.
        const int end = left < origin.x ? left : right;
        CWindowPos::Add(batch, ::GetDlgItem(parent, ctrl.m_id), Centred(left, end, origin.y, ctrl.m_size.cy));
        right = left - gap;
    }
}

void CDlgCtrls::LayoutStretch(CWindowPosBatch& batch, HWND parent, POINT origin, int width, int gap) const
{
    if (empty())
        return;
    const int count = static_cast<int>(size());
    int sum = 0;
    for (const auto& ctrl : *this)
        sum += ctrl->m_size.cx;
    const int available = width - gap * (count - 1);
    std::vector<int> widths(size(), 0);
    int given = 0;
    for (int i = 0; i < count && sum > 0; ++i) {
        widths[i] = available * (*this)[i]->m_size.cx / sum;
        given += widths[i];
    }
    // Truncated shares leave fewer spare pixels than controls, so one pass from the right hands
    // them out. Preferred widths 20, 30 and 25 with 100 available give 26, 40 and 33; the last
    // becomes 34.
    for (int i = count - 1, rest = available - given; i >= 0 && rest > 0 && sum > 0; --i, --rest)
        ++widths[i];
    const bool fits = sum > 0 && available >= sum;
    int x = origin.x;
    for (int i = 0; i < count; ++i) {
        const CDlgCtrl& ctrl = *(*this)[i];
        CWindowPos::Add(batch, ::GetDlgItem(parent, ctrl.m_id),
                        Centred(x, fits ? x + widths[i] : x, origin.y, ctrl.m_size.cy));
        x += widths[i] + gap;
    }
}

int ScaleLayoutMetric(int distance, int designUnit, int unit)
{
    return designUnit ? static_cast<int>(static_cast<long long>(unit) * distance / designUnit) : distance;
}

std::vector<int> ScaleLayoutMetrics(const std::vector<int>& table, int unit)
{
    std::vector<int> scaled(table);
    if (scaled.empty())
        return scaled;
    scaled[0] = unit;
    // Divides by table[0], since scaled[0] already holds the new unit.
    for (size_t i = 1; i < table.size(); ++i)
        scaled[i] = ScaleLayoutMetric(table[i], table[0], unit);
    return scaled;
}

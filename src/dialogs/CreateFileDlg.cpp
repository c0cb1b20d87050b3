/*
 * Places the name dialog near the item it is for and keeps OK in step with the name. Placement
 * runs first in OnInitDialog; then the edit control is bound to m_name and OnNameChanged listens
 * to it, enabling OK while the name is not empty. PlaceWindow is plain arithmetic on rectangles,
 * apart from the window itself.
 */
#include "dialogs/CreateFileDlg.h"

#include "foundation/ResString.h"
#include "resources/strings/dialogs.h"
#include "uikit/windows/MonitorInfo.h"

namespace {

LONG Width(const RECT& rect)
{
    return rect.right - rect.left;
}

LONG Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

}  // namespace

POINT CCreateFileDlg::PlaceWindow(const RECT& anchor, const RECT& avoid, const RECT& workArea, SIZE size)
{
    LONG x = anchor.left + (Width(anchor) - size.cx) / 2;
    LONG y = anchor.top + (Height(anchor) - size.cy) / 2;
    // The rectangle to avoid changes only y. With its top at 50, its bottom at 70, a height of 100
    // and a work area from 0, y is first -50, then 70.
    if (!::IsRectEmpty(&avoid)) {
        y = avoid.top - size.cy;
        if (y < workArea.top)
            y = avoid.bottom;
    }
    if (y + size.cy > workArea.bottom)
        y = workArea.bottom - size.cy;
    // Tested after the bottom edge, so a window taller than the work area keeps its top visible;
    // the left edge wins over the right likewise.
    if (y < workArea.top)
        y = workArea.top;
    if (x + size.cx > workArea.right)
        x = workArea.right - size.cx;
    if (x < workArea.left)
        x = workArea.left;
    return {x, y};
}

LRESULT CCreateFileDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    MoveToPlace();
    if (m_folderMode)
        SetWindowText(CResString(IDS_CREATE_FOLDER_CAPTION).Get().c_str());
    m_nameEdit.Bind(GetDlgItem(kNameId), this, FieldAccessor<&CCreateFileDlg::m_name>());
    m_nameEdit.m_changed.Add(MakeMemfunListener(this, &CCreateFileDlg::OnNameChanged));
    m_nameEdit.ShowValue();
    // Sets the OK button for the proposed name, before the user has changed anything.
    OnNameChanged(nullptr, nullptr);
    m_nameEdit.SetFocus();
    m_nameEdit.SendMessage(EM_SETSEL, 0, -1);
    m_nameEdit.SendMessage(EM_SCROLLCARET);
    // FALSE because the focus was set here; TRUE would let the dialog manager move it to its
    // default control.
    return FALSE;
}

void CCreateFileDlg::OnNameChanged(void*, void*)
{
    ::EnableWindow(GetDlgItem(IDOK), !m_name.empty());
}

void CCreateFileDlg::MoveToPlace()
{
    RECT anchor = m_anchorRect;
    if (::IsRectEmpty(&anchor))
        ::GetWindowRect(::GetWindow(m_hWnd, GW_OWNER), &anchor);
    MONITORINFOEXW monitor{};
    RECT window{};
    // If either rectangle can't be had, the dialog stays where it was created.
    if (!GetMonitorInfoFromRect(anchor, MONITOR_DEFAULTTONEAREST, monitor) || !GetWindowRect(&window))
        return;
    const SIZE size{Width(window), Height(window)};
    const POINT at = PlaceWindow(anchor, m_avoidRect, monitor.rcWork, size);
    MoveWindow(at.x, at.y, size.cx, size.cy, FALSE);
}

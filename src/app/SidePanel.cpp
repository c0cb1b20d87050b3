/*
 * Holds the side tab in a window that keeps a strip free at its right edge. OnSize keeps the tab
 * off the strip and OnNcHitTest reports it as a right border, so the system itself does the
 * dragging. The new width reaches the frame's layout through OnSize and the settings through
 * SaveSetting.
 */
#include "app/SidePanel.h"

#include "app/SidePanelHost.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <algorithm>

namespace fvt {

CSidePanel::CSidePanel(ISidePanelHost& host) : m_host(host), m_sideTab(std::make_shared<CSideTab>(host))
{
}

LRESULT CSidePanel::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    if (result != -1)
        m_sideTab->Create(m_hWnd);
    return result;
}

LRESULT CSidePanel::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    RECT rect{};
    GetClientRect(&rect);
    // With a strip of 8, a panel 200 wide gives the tab 192. A panel narrower than the strip gives
    // it no width rather than a negative one.
    rect.right = std::max(rect.left, rect.right - m_splitterWidth);
    if (m_sideTab->IsWindow())
        m_sideTab->MoveWindow(&rect, TRUE);
    if (m_host.IsInitialOpenDone())
        m_host.RelayoutSidePanel();
    return 0;
}

LRESULT CSidePanel::OnSetFont(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (m_sideTab->IsWindow())
        m_sideTab->SendMessage(WM_SETFONT, wParam, LOWORD(lParam));
    return 0;
}

LRESULT CSidePanel::OnNcHitTest(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    if (!m_sideTab->IsWindow() || result != HTCLIENT)
        return result;
    RECT tab{};
    m_sideTab->GetWindowRect(&tab);
    // Screen coordinates are negative on a monitor left of the primary one, so the word is read as
    // signed.
    const int x = static_cast<short>(LOWORD(lParam));
    return x < tab.right ? HTCLIENT : HTRIGHT;
}

LRESULT CSidePanel::OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    CFolderView& folder = m_sideTab->GetFolderView();
    if (folder.IsWindow())
        folder.SetFocus();
    return DefWindowProc(message, wParam, lParam);
}

SIZE CSidePanel::GetWindowSize() const
{
    RECT rect{};
    if (!IsWindow() || !GetWindowRect(&rect))
        return SIZE{0, 0};
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void CSidePanel::ApplySetting()
{
    const SIZE size = GetWindowSize();
    SetWindowPos(nullptr, 0, 0, GetCurrentSetting().MainFrame.SidePanelWidth, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_sideTab->ApplySetting();
}

void CSidePanel::SaveSetting()
{
    GetCurrentSetting().MainFrame.SidePanelWidth = GetWindowSize().cx;
    m_sideTab->SaveSetting();
}

}  // namespace fvt

#include "app/MainFrame.h"
#include "resources/CommandIds.h"

#include "app/CommandBar.h"
#include "app/CommandRouter.h"
#include "app/DialogRunners.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"

#include <utility>

namespace fvt {

namespace {

// The owner of a modal dialog: the thread's active window (a loading dialog
// while a folder opens), else the frame.
HWND DialogOwner(HWND frame)
{
    const HWND active = ::GetActiveWindow();
    return active ? active : frame;
}

void FireLayoutChanged()
{
    if (CSettingManager* manager = CSettingManager::Get())
        manager->FireLayoutChanged(nullptr);
}

// Holds a flag at a value for its life, then puts the previous one back.
class CFlagScope
{
public:
    CFlagScope(bool& flag, bool value) : m_flag(flag), m_previous(std::exchange(flag, value)) {}
    ~CFlagScope() { m_flag = m_previous; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

}  // namespace

void CMainFrame::OnCommand(UINT notifyCode, int id, HWND control)
{
    const UINT commandId = static_cast<UINT>(id) & 0xFFFF;
    // A command may pump messages (a dialog) and meet another WM_COMMAND.
    const CFlagScope rightButton(m_rightButtonMenuCommand, notifyCode == 0 && !control && TakeRightButtonChoice());
    ICommandRouter* const router = ICommandRouter::Instance;
    if (router && router->Route(commandId))
        return;
    if (!RunFrameCommand(commandId))
        SetMsgHandled(FALSE);
}

// The popup keeps its record until it opens again: taken once, it cannot
// follow a later command from another menu.
bool CMainFrame::TakeRightButtonChoice()
{
    return m_commandBar && std::exchange(m_commandBar->GetPopupMenu()->m_rightButtonChosen, false);
}

bool CMainFrame::RunFrameCommand(UINT id)
{
    struct FrameCommand
    {
        UINT id;
        void (CMainFrame::*run)();
    };
    static constexpr FrameCommand kCommands[] = {
        {ID_VIEW_INFO, &CMainFrame::OnViewInfo},
        {ID_TOPMOST, &CMainFrame::OnTopMost},
        {ID_VIEW_SCROLL_BAR, &CMainFrame::OnViewScrollBar},
        {ID_KEEP_SEARCH_TEXT, &CMainFrame::OnKeepSearchText},
        {ID_REGEX_SEARCH, &CMainFrame::OnRegexSearch},
        {ID_FULLSCREEN, &CMainFrame::OnFullScreen},
        {ID_APP_ABOUT, &CMainFrame::OnAppAbout},
        {ID_APP_EXIT, &CMainFrame::OnAppExit},
    };
    for (const FrameCommand& command : kCommands) {
        if (command.id == id) {
            (this->*command.run)();
            return true;
        }
    }
    return false;
}

void CMainFrame::OnViewInfo()
{
    bool& showInfo = GetCurrentSetting().Layout.ShowInfo;
    showInfo = !showInfo;
    FireLayoutChanged();
}

void CMainFrame::OnTopMost()
{
    bool& topMost = GetCurrentSetting().MainFrame.TopMost;
    topMost = !topMost;
    ApplyTopMost();
}

void CMainFrame::OnViewScrollBar()
{
    bool& shown = GetCurrentSetting().Layout.ShowScrollBar;
    shown = !shown;
    // A shown scroll bar is a pinned one.
    m_autoHide.SetPinned(kScrollBar, shown);
    UpdateLayout(true);
    FireLayoutChanged();
}

void CMainFrame::OnKeepSearchText()
{
    bool& keep = GetCurrentSetting().Search.KeepText;
    keep = !keep;
}

void CMainFrame::OnRegexSearch()
{
    CSearchText& filter = GetCurrentSetting().InitialPath.SearchFilter;
    filter.SetFlags(filter.GetFlags() ^ SearchTextFlags::ESCAPE_REGEX);
}

void CMainFrame::OnFullScreen()
{
    SetFullScreen(!IsFullScreen());
}

void CMainFrame::OnAppAbout()
{
    if (const AboutDialogRunner& about = GetDialogRunners().about)
        about(DialogOwner(m_hWnd), GetCurrentSetting().Design.DlgFont);
}

void CMainFrame::OnAppExit()
{
    PostMessageW(WM_CLOSE, 0, 0);
}

LRESULT CMainFrame::OnPasswordRequest(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    auto* const declined = reinterpret_cast<LONG*>(wParam);
    const auto* const path = reinterpret_cast<const wchar_t*>(lParam);
    // Without a dialog the request counts as cancelled, so no worker waits.
    bool confirmed = false;
    std::wstring password;
    if (const PasswordDialogRunner& ask = GetDialogRunners().password; ask && path)
        confirmed = ask(DialogOwner(m_hWnd), path, password);
    if (declined)
        *declined = confirmed ? 0 : 1;
    // The cache opens one prompt at a time and copies the reply before the
    // next request can come. A cancelled prompt hands back no text, and the
    // previous reply is not kept.
    ::SecureZeroMemory(m_passwordReply.data(), m_passwordReply.size() * sizeof(wchar_t));
    m_passwordReply = confirmed ? std::move(password) : std::wstring();
    return reinterpret_cast<LRESULT>(m_passwordReply.c_str());
}

}  // namespace fvt

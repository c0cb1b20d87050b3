/*
 * Puts the caption buttons into the menu bar and passes their clicks on. m_frameActions must be
 * set before creation, because the WM_CREATE handler asks it for the full-screen state to pick an
 * icon; ApplySetting then subscribes the bar to the frame's events. Pin and full-screen clicks go
 * through the frame's callbacks, minimise and exit straight to the top-level window. An unset
 * callback makes its click do nothing.
 */
#include "app/CommandBar.h"

#include "app/DpiChange.h"
#include "atl/AtlException.h"
#include "foundation/EventListener.h"
#include "foundation/Tokens.h"
#include "resources/CommandIds.h"
#include "uikit/menus/BookmarkMenu.h"
#include "uikit/windows/WindowUtil.h"

#include <exception>

namespace fvt {

namespace {

constexpr const wchar_t* kBookmarkExtensions = L"lnk;url;txtlnk";
// Semicolon, space, ideographic space and tab.
constexpr const wchar_t* kExtensionSeparators = L"; \u3000\t";

}  // namespace

CCommandBar::CCommandBar() : m_bookmarkMenu(std::make_shared<CBookmarkMenu>())
{
    m_bookmarkMenu->m_extensions.clear();
    SplitExtensionList(m_bookmarkMenu->m_extensions, kBookmarkExtensions, kExtensionSeparators);
}

CCommandBar::~CCommandBar() = default;

HWND CCommandBar::CreateInFrame(HWND frame, HMENU menu, const CDpiPair& dpi)
{
    if (!Create(frame, ATL::CWindowW::rcDefault, nullptr, kStyle))
        return nullptr;
    if (menu)
        AttachMenu(menu);
    // Without the icons the menus show text only.
    m_popupMenu->LoadToolBarImages(kMenuImages, &dpi);
    return m_hWnd;
}

int CCommandBar::OnCreate(CREATESTRUCTW*)
{
    AddCaptionButton(kPin, kPinIcon, &CCommandBar::OnPinClick);
    AddCaptionButton(kMinimize, kMinimizeIcon, &CCommandBar::OnMinimizeClick);
    AddCaptionButton(kFullScreen, IsFrameFullScreen() ? kLeaveFullScreenIcon : kFullScreenIcon,
                     &CCommandBar::OnFullScreenClick);
    AddCaptionButton(kExit, kExitIcon, &CCommandBar::OnExitClick);
    RebuildClientButtons();
    // The base does its own creation work next.
    SetMsgHandled(FALSE);
    return 0;
}

void CCommandBar::AddCaptionButton(int slot, UINT icon, void (CCommandBar::*click)(void*, void*))
{
    auto button = std::make_shared<CClientButton>();
    button->m_hWnd = m_hWnd;
    button->m_bInvertOnLightText = true;
    button->m_imageId = MAKEINTRESOURCEW(icon);
    button->m_clickListeners.Add(MakeMemfunListener(this, click));
    m_captionButtons[slot] = std::move(button);
}

void CCommandBar::ApplySetting(CEventListenerList& dpiListeners, CEventListenerList& fullScreenListeners,
                               std::vector<CIsInputKey*>& inputKeys)
{
    // A second registration would make each change arrive twice and list the bar's keys twice.
    if (m_listening)
        return;
    m_listening = true;
    dpiListeners.Add(MakeMemfunListener(this, &CCommandBar::OnDpiChanged));
    fullScreenListeners.Add(MakeMemfunListener(this, &CCommandBar::OnFullScreenChanged));
    // The list holds a plain pointer, so the bar must stay alive as long as the list is used.
    inputKeys.push_back(this);
}

void CCommandBar::OnDpiChanged(void*, void* argument)
{
    // Without an argument there is no DPI to load the menu images for, but the button pictures are
    // dropped all the same.
    if (const auto* change = static_cast<const CDpiChange*>(argument)) {
        const CDpiPair dpi{change->m_dpiX, change->m_dpiY};
        m_popupMenu->LoadToolBarImages(kMenuImages, &dpi);
    }
    for (const auto& button : m_captionButtons) {
        if (button) {
            button->m_image.reset();
            button->Invalidate(true);
        }
    }
}

void CCommandBar::OnFullScreenChanged(void*, void*)
{
    OnFrameFullScreenChanged();
}

bool CCommandBar::IsInputKey(UINT key, UINT modifiers)
{
    return IsMenuBarInputKey(key, modifiers);
}

bool CCommandBar::IsFrameFullScreen() const
{
    // Calling an empty std::function throws, so an unset callback is tested first and counts as
    // not full screen.
    return m_frameActions.isFullScreen && m_frameActions.isFullScreen();
}

void CCommandBar::ShowBar() noexcept
{
    if (!m_frameActions.showMenuPanel)
        return;
    // The method is noexcept, so an exception leaving the callback would end the program; it goes
    // to the ATL handler instead.
    try {
        m_frameActions.showMenuPanel();
    } catch (...) {
        ATL::AtlHandleCaughtException(std::current_exception());
    }
}

HWND CCommandBar::GetFrame() const
{
    // Walks the parent chain to the top, so it also works when the bar sits in a panel inside the
    // frame.
    return ::GetAncestor(m_hWnd, GA_ROOT);
}

void CCommandBar::OnPinClick(void*, void*)
{
    if (m_frameActions.toggleMenuPanelPin)
        m_frameActions.toggleMenuPanelPin();
}

void CCommandBar::OnMinimizeClick(void*, void*)
{
    ::ShowWindow(GetFrame(), SW_MINIMIZE);
}

void CCommandBar::OnFullScreenClick(void*, void*)
{
    if (m_frameActions.toggleFullScreen)
        m_frameActions.toggleFullScreen();
}

// The command is posted, not sent, so the click handler returns before the frame acts on the exit.
void CCommandBar::OnExitClick(void*, void*)
{
    ::PostMessageW(GetFrame(), WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
}

}  // namespace fvt

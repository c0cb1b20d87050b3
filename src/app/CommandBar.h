#pragma once

#include "uikit/menus/CaptionButtonBar.h"
#include "uikit/windows/Dpi.h"
#include "uikit/windows/InputKey.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

class CBookmarkMenu;
class CEventListenerList;

namespace fvt {

// The main frame's menu bar: the main menu as drop-down buttons with the
// kit's popup menus, the caption buttons at its right end, the bookmark
// menu's model, and the keys that stay in the bar while it has the focus.
class CCommandBar : public qzr::CCaptionButtonBarImpl<CCommandBar>, public CIsInputKeyImpl<CCommandBar>
{
    using CBarBase = qzr::CCaptionButtonBarImpl<CCommandBar>;

public:
    // The toolbar resource whose commands give the menu items their icons.
    static constexpr UINT kMenuImages = IDR_COMMAND_TOOLBAR;
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_LIST
                                    | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE;

    BEGIN_MSG_MAP_EX(CCommandBar)
        MSG_WM_CREATE(OnCreate)
        CHAIN_COMMAND_BAR_MSG_MAPS(CBarBase)
    END_MSG_MAP()

    // The bookmark menu accepts "lnk", "url" and "txtlnk" files.
    CCommandBar();
    ~CCommandBar();
    CCommandBar(const CCommandBar&) = delete;
    CCommandBar& operator=(const CCommandBar&) = delete;

    // The bar in the frame with the menu's top-level items as its buttons and
    // the menu icons at the DPI; null when the window cannot be made.
    HWND CreateInFrame(HWND frame, HMENU menu, const CDpiPair& dpi);

    // The first call listens to the frame's DPI and full-screen changes and
    // adds the bar's keys to the frame's key sets; later calls do nothing.
    void ApplySetting(CEventListenerList& dpiListeners, CEventListenerList& fullScreenListeners,
                      std::vector<CIsInputKey*>& inputKeys);

    // The argument is the frame's CDpiChange.
    void OnDpiChanged(void* sender, void* argument);
    void OnFullScreenChanged(void* sender, void* argument);

    // Backspace, Enter, Alt, Esc, Home, End and the arrows with any
    // modifier; the character keys alone or with Shift.
    bool IsInputKey(UINT key, UINT modifiers) override;

    bool IsFrameFullScreen() const;
    void ShowBar() noexcept override;
    const std::shared_ptr<qzr::CPopupMenu>& GetPopupMenu() const { return m_popupMenu; }
    const CClientButtons& GetShownButtons() const { return m_clientButtons; }
    const std::shared_ptr<CClientButton>& GetCaptionButton(int slot) const { return m_captionButtons[slot]; }

    // What the caption buttons ask of the frame; the frame sets them before
    // it creates the bar. Minimising and exiting go to the bar's top-level
    // window directly.
    struct CFrameActions
    {
        std::function<bool()> isFullScreen;
        std::function<void()> toggleFullScreen;
        std::function<void()> toggleMenuPanelPin;
        // The bar takes the keyboard (F10, Alt, a menu's mnemonic): the
        // panel shows even when it is hidden at the top edge.
        std::function<void()> showMenuPanel;
    };
    CFrameActions m_frameActions;

    std::shared_ptr<CBookmarkMenu> m_bookmarkMenu;

private:
    int OnCreate(CREATESTRUCTW* create);
    void AddCaptionButton(int slot, UINT icon, void (CCommandBar::*click)(void*, void*));
    void OnPinClick(void*, void*);
    void OnMinimizeClick(void*, void*);
    void OnFullScreenClick(void*, void*);
    void OnExitClick(void*, void*);
    HWND GetFrame() const;

    bool m_listening = false;
};

}  // namespace fvt

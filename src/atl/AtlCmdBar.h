#pragma once

#include "atl/AtlCtrls.h"
#include "atl/AtlWin.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

// A message forwarded to a window's object: lParam is the MSG; TRUE when the
// object consumed it.
constexpr UINT WM_FORWARDMSG = 0x037F;

// What the menu bar answers: the bar's handle (asked of its top-level
// window), its menu, and a popup menu shown through it (lParam CBRPOPUPMENU).
enum : UINT
{
    CBRM_GETCMDBAR = WM_USER + 0x380,
    CBRM_GETMENU,
    CBRM_TRACKPOPUPMENU,
};

struct CBRPOPUPMENU
{
    int cbSize;
    HMENU hMenu;
    UINT uFlags;
    int x;
    int y;
    TPMPARAMS* lptpm;
};

// The rest of a menu bar's map: each of its maps goes on to the base's.
#define CHAIN_COMMAND_BAR_MSG_MAPS(theChainClass)                                                      \
    CHAIN_MSG_MAP(theChainClass)                                                                       \
    ALT_MSG_MAP(1)                                                                                     \
    CHAIN_MSG_MAP_ALT(theChainClass, 1)                                                                \
    ALT_MSG_MAP(2)                                                                                     \
    CHAIN_MSG_MAP_ALT(theChainClass, 2)                                                                \
    ALT_MSG_MAP(3)                                                                                     \
    CHAIN_MSG_MAP_ALT(theChainClass, 3)

namespace WTL {

// The data of the menu bar that does not depend on the derived class: the
// process-wide tracking state, the thread's message hook, and the per-bar
// state of menus and keyboard mode.
class CCommandBarCtrlBase : public CToolBarCtrlT<ATL::CWindowW>
{
public:
    // Registered messages of our own: the bar opens a button's menu later
    // (wParam index, lParam nonzero for the mouse); a top-level window
    // answers with its bar.
    static UINT GetAutoPopupMessage() noexcept;
    static UINT GetGetBarMessage() noexcept;

    bool IsMenuActive() const noexcept { return m_bMenuActive; }
    bool IsKeyboardMode() const noexcept { return m_bKeyboardMode; }
    HMENU GetMenu() const noexcept { return m_hMenu; }
    HFONT GetMenuFont() const noexcept { return m_fontMenu; }
    // The button lies beyond the bar's width: the toolbar hides it, the
    // rebar's chevron lists it.
    bool IsButtonClipped(int index) const noexcept;

    // Ends the keyboard mode: the focus goes back to the window that had it.
    void GiveFocusBack() noexcept { LeaveKeyboardMode(true); }

    // The last system key pressed on the thread while no menu was open;
    // releasing Alt or F10 starts the keyboard mode only when it is that
    // key, so the owner clears it after translating a shortcut key.
    UINT m_uSysKey = 0;

    // Set only while a bar tracks a menu, under the window-creation lock.
    static HHOOK s_hCreateHook;
    static CCommandBarCtrlBase* s_pCurrentBar;

protected:
    CCommandBarCtrlBase() = default;
    ~CCommandBarCtrlBase();

    // The bar's state from a menu's opening to its closing: holds the
    // window-creation lock, makes this the current bar with a WH_CBT hook,
    // and undoes all of it when it goes, also when tracking throws.
    class CTrackingScope
    {
    public:
        CTrackingScope(CCommandBarCtrlBase& bar, HOOKPROC createHook);
        ~CTrackingScope();
        CTrackingScope(const CTrackingScope&) = delete;
        CTrackingScope& operator=(const CTrackingScope&) = delete;

    private:
        CCommandBarCtrlBase& m_bar;
    };

    // The thread's WH_GETMESSAGE hook, shared and counted by its bars.
    bool AddMessageHook() noexcept;
    void RemoveMessageHook() noexcept;

    // One drop-down button per top-level item; the menu stays the caller's.
    void BuildButtons(HMENU menu);
    void PushMenuWindow(HWND window);
    void PopMenuWindow() noexcept;

    void ReadMenuSettings() noexcept;
    void ShowKeyboardCues(bool show) noexcept;
    bool IsButtonEnabledAt(int index) const noexcept;
    // The next enabled button from index in the direction of step, wrapping;
    // index itself when there is none.
    int StepButton(int index, int step) const noexcept;
    // The enabled button with the mnemonic, -1 for none.
    int FindMnemonic(wchar_t character) const noexcept;
    // Opens the clipped button's menu from the chevron's popup.
    void PopupFromChevron(int index) noexcept;
    // The bar takes the keyboard: an owner that hides it shows it now.
    virtual void ShowBar() noexcept {}
    void EnterKeyboardMode(int hotIndex) noexcept;
    void LeaveKeyboardMode(bool restoreFocus) noexcept;
    // Closes the open menu and has the bar open the button's menu next;
    // false when the open menu windows are not known.
    bool SwitchMenu(int index, bool keyboard) noexcept;
    // After tracking: the next menu, or back to the keyboard mode or idle.
    void EndPopup(int index, UINT result) noexcept;
    POINT GetForwardedPoint() const noexcept;

    // Map 3 (the thread's input, forwarded by the message hook).
    LRESULT OnHookMouseMove(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnHookMouseDown(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnHookSysKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnHookSysChar(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnHookKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled);

    // Map 1 (the top-level window).
    LRESULT OnParentMenuSelect(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnParentSysCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnParentMenuChar(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnParentActivate(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnParentHotItemChange(int, NMHDR* header, BOOL& handled);
    LRESULT OnParentCustomDraw(int, NMHDR* header, BOOL& handled);

    LRESULT OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled);

    std::vector<HWND> m_stackMenuWnd;  // the open menu windows, innermost last
    HMENU m_hMenu = nullptr;           // not owned
    HFONT m_fontMenu = nullptr;        // owned
    HWND m_hWndFocus = nullptr;        // had the focus before the keyboard mode
    const MSG* m_pForwardedMsg = nullptr;
    int m_nPopBtn = -1;      // the button whose menu is open
    int m_nNextPopBtn = -1;  // the button to open once the open menu has closed
    bool m_bNextPopKeyboard = false;
    int m_nChevronItem = -1;  // the chevron popup's item to open once it shows
    bool m_bSelectFirst = false;  // a menu opened from the keyboard selects its first item
    bool m_bMenuActive = false;
    bool m_bPopupItem = false;  // the selected item opens a sub-menu
    bool m_bContextMenu = false;
    bool m_bKeyboardMode = false;
    bool m_bUseKeyboardCues = true;  // mnemonics are underlined only in the keyboard mode
    bool m_bFlatMenus = false;
    bool m_bHookAdded = false;
};

// The menu bar: a toolbar whose buttons drop the top-level items of a menu
// down, through the derived class's DoTrackPopupMenu. It subclasses its
// top-level window (map 1) and sees the thread's input through the message
// hook (map 3). T supplies DoTrackPopupMenu, GetSystemSettings and the
// WH_CBT hook that tracks the open menu windows.
template <class T, class TBase = CCommandBarCtrlBase, class TWinTraits = ATL::CControlWinTraits>
class CCommandBarCtrlImpl : public ATL::CWindowImpl<T, TBase, TWinTraits>
{
public:
    using ATL::CWindowImpl<T, TBase, TWinTraits>::StartWindowProc;
    DECLARE_WND_SUPERCLASS(nullptr, TOOLBARCLASSNAMEW)

    BEGIN_MSG_MAP(CCommandBarCtrlImpl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_KILLFOCUS, this->OnKillFocus)
        MESSAGE_HANDLER(WM_FORWARDMSG, OnForwardMsg)
        MESSAGE_HANDLER(CBRM_GETMENU, OnGetMenu)
        MESSAGE_HANDLER(CBRM_TRACKPOPUPMENU, OnTrackPopupMenuMessage)
        MESSAGE_HANDLER(this->GetAutoPopupMessage(), OnAutoPopup)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(this->GetGetBarMessage(), OnParentGetBar)
        MESSAGE_HANDLER(CBRM_GETCMDBAR, OnParentGetBar)
        MESSAGE_HANDLER(WM_INITMENUPOPUP, OnParentInitMenuPopup)
        MESSAGE_HANDLER(WM_MENUSELECT, this->OnParentMenuSelect)
        MESSAGE_HANDLER(WM_SYSCOMMAND, this->OnParentSysCommand)
        MESSAGE_HANDLER(WM_MENUCHAR, this->OnParentMenuChar)
        MESSAGE_HANDLER(WM_ACTIVATE, this->OnParentActivate)
        MESSAGE_HANDLER(WM_SETTINGCHANGE, OnParentSettingChange)
        NOTIFY_CODE_HANDLER(TBN_DROPDOWN, OnParentDropDown)
        NOTIFY_CODE_HANDLER(TBN_HOTITEMCHANGE, this->OnParentHotItemChange)
        NOTIFY_CODE_HANDLER(NM_CUSTOMDRAW, this->OnParentCustomDraw)
    ALT_MSG_MAP(2)
    ALT_MSG_MAP(3)
        MESSAGE_HANDLER(WM_MOUSEMOVE, this->OnHookMouseMove)
        MESSAGE_RANGE_HANDLER(WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, this->OnHookMouseDown)
        MESSAGE_RANGE_HANDLER(WM_NCLBUTTONDOWN, WM_NCMBUTTONDBLCLK, this->OnHookMouseDown)
        MESSAGE_HANDLER(WM_SYSKEYDOWN, this->OnHookSysKeyDown)
        MESSAGE_HANDLER(WM_SYSCHAR, this->OnHookSysChar)
        MESSAGE_HANDLER(WM_KEYDOWN, this->OnHookKeyDown)
    END_MSG_MAP()

    CCommandBarCtrlImpl() = default;

    // The comctl32 toolbar class must be registered before the superclass copies it.
    HWND Create(HWND parent, const RECT& rect = ATL::CWindowW::rcDefault, const wchar_t* windowName = nullptr,
                DWORD style = 0, DWORD exStyle = 0, ATL::_U_MENUorID menuOrId = static_cast<HMENU>(nullptr),
                void* createParam = nullptr) noexcept
    {
        const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
        if (!::InitCommonControlsEx(&controls))
            return nullptr;
        return ATL::CWindowImpl<T, TBase, TWinTraits>::Create(parent, rect, windowName, style, exStyle, menuOrId,
                                                              createParam);
    }

    BOOL AttachMenu(HMENU menu)
    {
        this->BuildButtons(menu);
        return TRUE;
    }

    // A context menu; with TPM_RETURNCMD the chosen command. Nothing while a
    // menu of the bar is open.
    UINT TrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* params = nullptr)
    {
        if (this->m_bMenuActive)
            return 0;
        this->m_bContextMenu = true;
        try {
            const UINT result = static_cast<T*>(this)->DoTrackPopupMenu(menu, flags, x, y, params);
            this->m_bContextMenu = false;
            return result;
        } catch (...) {
            this->m_bContextMenu = false;
            throw;
        }
    }

protected:
    // Drops the button's menu below it.
    void DoPopupMenu(int index, bool animate)
    {
        const HMENU subMenu = ::GetSubMenu(this->m_hMenu, index);
        if (!subMenu || this->m_bMenuActive || !this->IsButtonEnabledAt(index))
            return;
        this->ShowBar();
        if (this->IsButtonClipped(index)) {
            this->PopupFromChevron(index);
            return;
        }
        RECT rect{};
        this->GetItemRect(index, &rect);
        ::MapWindowPoints(this->m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        this->m_nPopBtn = index;
        this->m_nNextPopBtn = -1;
        this->m_bSelectFirst = !animate;
        this->SetHotItem(index);
        this->PressButton(index, TRUE);
        TPMPARAMS params{sizeof params, rect};
        const UINT flags = TPM_LEFTBUTTON | TPM_VERTICAL | TPM_LEFTALIGN | TPM_TOPALIGN
                           | (animate ? TPM_VERPOSANIMATION : TPM_NOANIMATION);
        UINT result = 0;
        try {
            result = static_cast<T*>(this)->DoTrackPopupMenu(subMenu, flags, rect.left, rect.bottom, &params);
        } catch (...) {
            this->m_nNextPopBtn = -1;
            this->EndPopup(index, 0);
            throw;
        }
        this->EndPopup(index, result);
    }

    ATL::CContainedWindow m_wndParent{this, 1};

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (this->DefWindowProc() == -1)
            return -1;
        this->ModifyStyle(0, TBSTYLE_LIST | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | CCS_NODIVIDER, SWP_FRAMECHANGED);
        this->SetButtonStructSize();
        static_cast<T*>(this)->GetSystemSettings();
        if (!m_wndParent.SubclassWindow(::GetAncestor(this->m_hWnd, GA_ROOT)))
            return -1;
        this->m_bHookAdded = this->AddMessageHook();
        return this->m_bHookAdded ? 0 : -1;
    }

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (this->m_bHookAdded)
            this->RemoveMessageHook();
        m_wndParent.UnsubclassWindow(TRUE);
        handled = FALSE;
        return 0;
    }

    LRESULT OnForwardMsg(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        const MSG* outer = this->m_pForwardedMsg;
        this->m_pForwardedMsg = msg;
        LRESULT result = 0;
        const BOOL consumed =
            static_cast<T*>(this)->ProcessWindowMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam, result, 3);
        this->m_pForwardedMsg = outer;
        return consumed;
    }

    LRESULT OnGetMenu(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(this->m_hMenu); }

    LRESULT OnTrackPopupMenuMessage(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        const auto* popup = reinterpret_cast<const CBRPOPUPMENU*>(lParam);
        if (!popup || popup->cbSize != sizeof(CBRPOPUPMENU))
            return 0;
        return TrackPopupMenu(popup->hMenu, popup->uFlags, popup->x, popup->y, popup->lptpm);
    }

    LRESULT OnAutoPopup(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        DoPopupMenu(static_cast<int>(wParam), lParam != 0);
        return 0;
    }

    LRESULT OnParentGetBar(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(this->m_hWnd); }

    // The frame updates the items before the popup menu reads them; the
    // top menu's index 0 names the open button.
    LRESULT OnParentInitMenuPopup(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        if (!this->m_bMenuActive || HIWORD(lParam)) {
            handled = FALSE;
            return 0;
        }
        if (LOWORD(lParam) == 0 && !this->m_bContextMenu && this->m_nPopBtn >= 0)
            lParam = MAKELPARAM(this->m_nPopBtn, HIWORD(lParam));
        return m_wndParent.DefWindowProc(message, wParam, lParam);
    }

    LRESULT OnParentSettingChange(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (wParam == SPI_SETNONCLIENTMETRICS || wParam == SPI_SETKEYBOARDCUES || wParam == SPI_SETFLATMENU)
            static_cast<T*>(this)->GetSystemSettings();
        handled = FALSE;
        return 0;
    }

    LRESULT OnParentDropDown(int, NMHDR* header, BOOL& handled)
    {
        if (header->hwndFrom != this->m_hWnd) {
            handled = FALSE;
            return 0;
        }
        const int index = this->CommandToIndex(reinterpret_cast<NMTOOLBARW*>(header)->iItem);
        DoPopupMenu(index, true);
        return TBDDRET_DEFAULT;
    }
};

}  // namespace WTL

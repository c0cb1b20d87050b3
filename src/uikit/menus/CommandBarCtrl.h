#pragma once

#include "atl/AtlCmdBar.h"
#include "atl/AtlCrack.h"
#include "uikit/drawing/FontUtil.h"
#include "uikit/menus/PopupMenu.h"

#include <windows.h>

#include <memory>

namespace qzr {

using CCommandBarWinTraits = ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>;

// Whether the window's class is the popup menu's.
bool IsPopupMenuWindow(HWND window);

// The kit's menu bar: the platform's menu bar with every menu shown by the
// kit's popup menu, in the font the owner gives with WM_SETFONT (the system
// menu font without one). It consumes SC_KEYMENU at the top-level window and
// skips auto-repeated system keys while its owner asks for it.
template <class T>
class CCommandBarCtrlImpl : public WTL::CCommandBarCtrlImpl<T, WTL::CCommandBarCtrlBase, CCommandBarWinTraits>
{
    using CBase = WTL::CCommandBarCtrlImpl<T, WTL::CCommandBarCtrlBase, CCommandBarWinTraits>;

public:
    BEGIN_MSG_MAP_EX(CCommandBarCtrlImpl)
        MSG_WM_SETFONT(OnSetFont)
        CHAIN_MSG_MAP(CBase)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnParentSysCommand)
        MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnParentWindowPosChanged)
        CHAIN_MSG_MAP_ALT(CBase, 1)
    ALT_MSG_MAP(2)
        CHAIN_MSG_MAP_ALT(CBase, 2)
    ALT_MSG_MAP(3)
        MESSAGE_HANDLER(WM_SYSKEYDOWN, OnHookSysKeyDown)
        CHAIN_MSG_MAP_ALT(CBase, 3)
    END_MSG_MAP()

    ~CCommandBarCtrlImpl() { m_popupMenu.reset(); }

    // From creation and system setting changes: the menu font, then the
    // base's keyboard-cue and flat-menu modes.
    void GetSystemSettings()
    {
        m_bInGetSystemSettings = true;
        try {
            UpdateMenuFont();
            this->ReadMenuSettings();
        } catch (...) {
            m_bInGetSystemSettings = false;
            throw;
        }
        m_bInGetSystemSettings = false;
    }

    // Rebuilds the bar only when the font's LOGFONT differs from the bar's.
    void UpdateMenuFont()
    {
        LOGFONTW wanted{};
        if (!GetMenuLogFont(m_hFont, wanted))
            return;
        LOGFONTW current{};
        if (this->m_fontMenu)
            ::GetObjectW(this->m_fontMenu, sizeof current, &current);
        if (IsSameLogFont(wanted, current))
            return;
        const HFONT font = ::CreateFontIndirectW(&wanted);
        if (!font)
            return;
        if (this->m_fontMenu)
            ::DeleteObject(this->m_fontMenu);
        this->m_fontMenu = font;
        this->SetFont(font, TRUE);
        if (this->m_hMenu) {
            this->AttachMenu(this->m_hMenu);
            return;
        }
        // Without buttons the bar's height follows the font through a string.
        this->AddStrings(L"NS\0");
        this->AutoSize();
    }

    // The popup menu shows the menu, owned by the top-level window, for as
    // long as the window-creation lock, this bar as the current one and the
    // WH_CBT hook are held; an exception undoes all of them.
    UINT DoTrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* params)
    {
        HWND owner = this->m_hWnd;
        while (const HWND parent = ::GetParent(owner))
            owner = parent;
        m_popupMenu->m_owner = owner;
        m_popupMenu->SetFont(m_hFont);
        UINT result = 0;
        {
            typename CBase::CTrackingScope tracking(*this, CreateHookProc);
            result = m_popupMenu->TrackPopupMenu(menu, flags | TPM_RIGHTBUTTON, x, y, params);
        }
        this->UpdateWindow();
        ::UpdateWindow(owner);
        return result;
    }

    // Tracks the popup menu's windows on the stack of open menu windows.
    static LRESULT CALLBACK CreateHookProc(int code, WPARAM wParam, LPARAM lParam)
    {
        WTL::CCommandBarCtrlBase* bar = WTL::CCommandBarCtrlBase::s_pCurrentBar;
        if (bar && (code == HCBT_CREATEWND || code == HCBT_DESTROYWND)) {
            try {
                if (IsPopupMenuWindow(reinterpret_cast<HWND>(wParam)))
                    static_cast<CCommandBarCtrlImpl*>(bar)->OnMenuWindow(reinterpret_cast<HWND>(wParam),
                                                                         code == HCBT_CREATEWND);
            } catch (...) {
                ATL::AtlHandleCaughtException(std::current_exception());
            }
        }
        return ::CallNextHookEx(WTL::CCommandBarCtrlBase::s_hCreateHook, code, wParam, lParam);
    }

    bool m_bSkipSysKeyRepeat = false;  // set by the owner after a shortcut key
    bool m_bInGetSystemSettings = false;

protected:
    std::shared_ptr<CPopupMenu> m_popupMenu = std::make_shared<CPopupMenu>();
    HFONT m_hFont = nullptr;  // the owner's, not owned; null: the system menu font

private:
    void OnMenuWindow(HWND window, bool created)
    {
        if (created)
            this->PushMenuWindow(window);
        else
            this->PopMenuWindow();
    }

    void OnSetFont(HFONT font, BOOL redraw)
    {
        if (m_bInGetSystemSettings) {
            CBase::DefWindowProc(WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
            return;
        }
        m_hFont = font;
        m_popupMenu->SetFont(font);
        GetSystemSettings();
    }

    LRESULT OnParentSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        const LRESULT result = CBase::OnParentSysCommand(message, wParam, lParam, handled);
        handled = handled || wParam == SC_KEYMENU;
        return result;
    }

    // A window manager moves and sizes a window on Alt and a drag (Linux
    // desktops under Wine) and keeps the drag from the program, which saw
    // the Alt alone: its release must not take the keyboard to the menus,
    // where the next shortcut (F11) went unheard.
    LRESULT OnParentWindowPosChanged(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        constexpr UINT kStill = SWP_NOMOVE | SWP_NOSIZE;
        if (this->m_uSysKey == VK_MENU && (pos->flags & kStill) != kStill)
            this->m_uSysKey = 0;
        handled = FALSE;
        return 0;
    }

    LRESULT OnHookSysKeyDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        if (m_bSkipSysKeyRepeat && (lParam & (1 << 30)))
            return 0;
        m_bSkipSysKeyRepeat = false;
        return CBase::OnHookSysKeyDown(message, wParam, lParam, handled);
    }
};

}  // namespace qzr

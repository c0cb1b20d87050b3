#pragma once

#include "atl/AtlWin.h"
#include "foundation/ResString.h"
#include "settings_dialog/DoModalImpl.h"

#include <windows.h>
#include <imm.h>

#include <utility>
#include <vector>

// The key-capture window of the shortcut-key editor: a small topmost popup
// that waits for a key with its modifiers (GetKeyState at the press). Every
// key but Shift, Ctrl and Alt alone is taken, Escape and Alt+F4 included;
// only the mouse cancels (a click into it or its close button). The input
// method is off while it lives.
class CAccelTypeDlg
    : public ATL::CWindowImpl<CAccelTypeDlg, ATL::CWindowW, ATL::CWinTraits<0x80C80000, 0x88>>,
      public CDoModalImpl<CAccelTypeDlg>
{
public:
    static constexpr int kMarginLeft = 50;
    static constexpr int kMarginTop = 40;
    static constexpr int kMarginRight = 50;
    static constexpr int kMarginBottom = 60;

    DECLARE_WND_CLASS_EX(nullptr, CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE)

    // At (0, 0), 640 x 480 until WM_CREATE sizes it to its text.
    HWND CreateModalWindow(HWND owner);
    // A key pressed anywhere in the thread while the capture runs.
    void OnKeyDown(UINT key);

    // The captured key, as in CAccel.
    BYTE m_fVirt = 0;
    WORD m_key = 0;

    BEGIN_MSG_MAP(CAccelTypeDlg)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_CLOSE, OnCancelRequest)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnCancelRequest)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        MESSAGE_HANDLER(WM_GETFONT, OnGetFont)
        COMMAND_ID_HANDLER(IDOK, OnEnd)
        COMMAND_ID_HANDLER(IDCANCEL, OnEnd)
    END_MSG_MAP()

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCancelRequest(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetFont(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetFont(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(m_font); }
    LRESULT OnEnd(WORD, WORD id, HWND, BOOL&);

    // Associates no input context with the window, remembering the one it
    // had; a window already switched off is left alone.
    void SwitchOffInputMethod(HWND window);
    // Every switched-off window gets its context back, before it goes.
    void RestoreInputMethods();
    // Client size from the display text in the font, then centred on the owner.
    void FitToText();

    HFONT m_font = nullptr;
    CResString m_text;
    std::vector<std::pair<HWND, HIMC>> m_switchedOff;
};

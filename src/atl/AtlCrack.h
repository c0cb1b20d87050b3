#pragma once

#include "atl/AtlMsgMap.h"

// A message map whose handlers take unpacked arguments ("cracked") and mark a
// message as not handled with SetMsgHandled(FALSE), so that the next entry or
// chained map sees it. The flag is saved before and restored after each
// message, so a message sent while a handler runs does not disturb it.
#define BEGIN_MSG_MAP_EX(theClass)                                                                     \
public:                                                                                                \
    BOOL m_bMsgHandled = FALSE;                                                                        \
    BOOL IsMsgHandled() const { return m_bMsgHandled; }                                                \
    void SetMsgHandled(BOOL handled) { m_bMsgHandled = handled; }                                      \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,    \
                              DWORD dwMsgMapID = 0)                                                    \
    {                                                                                                  \
        const BOOL oldMsgHandled = m_bMsgHandled;                                                      \
        const BOOL ret = _ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);       \
        m_bMsgHandled = oldMsgHandled;                                                                 \
        return ret;                                                                                    \
    }                                                                                                  \
    _ATL_MSG_MAP_FUNCTION(_ProcessWindowMessage, )

#define _ATL_CRACKED(msg, call, answer)                                                                \
    if (uMsg == (msg)) {                                                                               \
        SetMsgHandled(TRUE);                                                                           \
        call;                                                                                          \
        lResult = (answer);                                                                            \
        if (IsMsgHandled())                                                                            \
            return TRUE;                                                                               \
    }

// int OnCreate(CREATESTRUCTW* create): 0 to go on, -1 to fail the creation
#define MSG_WM_CREATE(func)                                                                            \
    if (uMsg == WM_CREATE) {                                                                           \
        SetMsgHandled(TRUE);                                                                           \
        lResult = static_cast<LRESULT>(func(reinterpret_cast<CREATESTRUCTW*>(lParam)));                \
        if (IsMsgHandled())                                                                            \
            return TRUE;                                                                               \
    }

// void OnDestroy()
#define MSG_WM_DESTROY(func) _ATL_CRACKED(WM_DESTROY, func(), 0)

// void OnTimer(UINT_PTR id)
#define MSG_WM_TIMER(func) _ATL_CRACKED(WM_TIMER, func(static_cast<UINT_PTR>(wParam)), 0)

// void OnSize(UINT type, SIZE size)
#define MSG_WM_SIZE(func)                                                                              \
    _ATL_CRACKED(WM_SIZE, func(static_cast<UINT>(wParam), SIZE{LOWORD(lParam), HIWORD(lParam)}), 0)

// void OnSetFont(HFONT font, BOOL redraw)
#define MSG_WM_SETFONT(func)                                                                           \
    _ATL_CRACKED(WM_SETFONT, func(reinterpret_cast<HFONT>(wParam), static_cast<BOOL>(LOWORD(lParam))), 0)


// The handler's return value is the message's answer.
#define _ATL_CRACKED_RESULT(msg, expr)                                                                 \
    if (uMsg == (msg)) {                                                                               \
        SetMsgHandled(TRUE);                                                                           \
        lResult = static_cast<LRESULT>(expr);                                                          \
        if (IsMsgHandled())                                                                            \
            return TRUE;                                                                               \
    }

// BOOL OnInitDialog(HWND focus, LPARAM initParam): FALSE when the handler set the focus
#define MSG_WM_INITDIALOG(func)                                                                        \
    _ATL_CRACKED_RESULT(WM_INITDIALOG, func(reinterpret_cast<HWND>(wParam), lParam))

// void OnPaint(HDC dc): dc is null unless the sender passed one
#define MSG_WM_PAINT(func) _ATL_CRACKED(WM_PAINT, func(reinterpret_cast<HDC>(wParam)), 0)

// HBRUSH OnCtlColorStatic(HDC dc, HWND control)
#define MSG_WM_CTLCOLORSTATIC(func)                                                                    \
    _ATL_CRACKED_RESULT(WM_CTLCOLORSTATIC,                                                             \
                        reinterpret_cast<LRESULT>(func(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))))

// void OnDpiChanged(UINT dpiX, UINT dpiY, RECT* suggested)
#define MSG_WM_DPICHANGED(func)                                                                        \
    _ATL_CRACKED(WM_DPICHANGED, func(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<RECT*>(lParam)), 0)

// void OnCommand(UINT notifyCode, int id, HWND control)
#define MSG_WM_COMMAND(func)                                                                           \
    _ATL_CRACKED(WM_COMMAND, func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam)), 0)

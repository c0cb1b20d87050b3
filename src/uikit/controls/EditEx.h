#pragma once

#include "atl/AtlCtrls.h"
#include "atl/AtlWin.h"
#include "foundation/EventListener.h"
#include "imaging/Img.h"

#include <windows.h>

#include <memory>

// An edit whose key strokes other objects see first and may swallow, with
// an optional picture shown while it is empty and unfocused.
class CEditEx : public ATL::CWindowImpl<CEditEx, WTL::CEditW, ATL::CControlWinTraits>
{
public:
    // What the key listeners get; a listener sets handled to swallow the key.
    struct CKeyEvent
    {
        bool handled = false;
        WORD key = 0;          // virtual key (key-down) or character
        UINT repeatCount = 0;  // low word of lParam
        UINT keyFlags = 0;     // high word of lParam
    };

    virtual void DrawCue(HDC dc);
    virtual void OnKeyDown(CKeyEvent& event);
    virtual void OnChar(CKeyEvent& event);

    std::shared_ptr<CImg> m_cue;
    CEventListenerList m_keyDownListeners;
    CEventListenerList m_charListeners;

    BEGIN_MSG_MAP(CEditEx)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKey)
        MESSAGE_HANDLER(WM_CHAR, OnKey)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
    END_MSG_MAP()

private:
    LRESULT OnKey(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL&);
};

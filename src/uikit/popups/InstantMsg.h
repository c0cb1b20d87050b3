#pragma once

#include "uikit/messages/Msg.h"
#include "uikit/popups/LayeredWindow.h"
#include "uikit/timers/SingleTimer.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <functional>
#include <memory>
#include <string>

// A message sink that never waits: Show puts the text into a click-through
// popup centred on the owner, holds it, dissolves it and hides it, and
// answers IDOK at once, so every question counts as yes
// (ConfirmTerminatePrinting as no).
class CInstantMsg
    : public CLayeredWindowImpl<CInstantMsg, ATL::CWindowW, ATL::CWinTraits<WS_POPUP, WS_EX_LAYERED | WS_EX_TRANSPARENT>>,
      public CMsg,
      public CSingleTimerImpl<CInstantMsg, 100, 1>
{
    using CLayeredBase =
        CLayeredWindowImpl<CInstantMsg, ATL::CWindowW, ATL::CWinTraits<WS_POPUP, WS_EX_LAYERED | WS_EX_TRANSPARENT>>;
    using CTimerBase = CSingleTimerImpl<CInstantMsg, 100, 1>;

public:
    static constexpr UINT kTickElapse = 33;

    DECLARE_WND_CLASS_EX(nullptr, 0, COLOR_BTNFACE)

    BEGIN_MSG_MAP(CInstantMsg)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        MESSAGE_HANDLER(WM_GETFONT, OnGetFont)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        CHAIN_MSG_MAP(CTimerBase)
        CHAIN_MSG_MAP(CLayeredBase)
    END_MSG_MAP()

    CInstantMsg();

    // Ignores the type; always IDOK.
    int Show(const std::wstring& text, UINT type) override;
    // The text shown last.
    const std::wstring& GetText() const { return m_text; }

    void Layout() override {}
    void Draw(HDC dc, bool newSurface) override;
    // How much of the notice the fade has left: 255 shown whole, 0 gone.
    BYTE GetOpacity() const { return m_opacity; }

    HWND m_owner = nullptr;
    SIZE m_size{};  // below 1 either way: half the owner's size
    UINT m_holdTime = 2000;
    UINT m_fadeTime = 1000;
    Gdiplus::ARGB m_textColor;
    std::shared_ptr<Gdiplus::Brush> m_background;
    // The clock of the hold and fade; tests set their own.
    std::function<DWORD()> m_clock = [] { return ::GetTickCount(); };

private:
    void Place();
    void PaintText(Gdiplus::Graphics& graphics, const RECT& client);
    void OnTick();

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnGetFont(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(m_font); }
    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled);

    std::wstring m_text;
    bool m_destroyed = false;
    DWORD m_startTime = 0;
    BYTE m_opacity = 255;
    HFONT m_font = nullptr;  // not owned
    std::shared_ptr<Gdiplus::Font> m_gdiplusFont;
};

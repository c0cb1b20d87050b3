/*
 * Shows a text in a layered popup without blocking the caller, then fades it out by timer. Show
 * stores the text, restores full opacity, places the window and starts the tick. OnTick measures
 * the time since Show, waits out the hold, then lowers the opacity and redraws until it hides the
 * window and stops the timer. Redraws go through the base's Update, which calls Draw, and Draw
 * thins the finished picture to m_opacity.
 */
#include "uikit/popups/InstantMsg.h"

#include "uikit/drawing/ColorUtil.h"
#include "uikit/drawing/FontUtil.h"
#include "uikit/popups/Dissolve.h"

CInstantMsg::CInstantMsg()
    : m_textColor(SysColorToArgb(COLOR_BTNTEXT)),
      m_background(std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(SysColorToArgb(COLOR_BTNFACE))))
{
}

int CInstantMsg::Show(const std::wstring& text, UINT)
{
    if (m_destroyed)
        return IDOK;
    // The window is made on first use, so m_owner must be set before the first Show to become its
    // owner.
    if (!m_hWnd && !Create(m_owner, rcDefault, nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TRANSPARENT))
        return IDOK;
    bool changed = false;
    if (text != m_text) {
        m_text = text;
        changed = true;
    }
    // The same text shown again during a fade still needs a redraw, because the picture on screen
    // is already thinned.
    if (m_opacity != 255) {
        m_opacity = 255;
        changed = true;
    }
    Place();
    if (!(GetStyle() & WS_VISIBLE)) {
        ShowWindow(SW_SHOWNA);
        Update();
    } else if (changed) {
        Update();
    }
    // Restarted on each call, so a repeated message gets its full hold time again.
    m_startTime = m_clock();
    StartTimer(kTickElapse);
    return IDOK;
}

void CInstantMsg::Place()
{
    RECT reference{};
    if (m_owner) {
        ::GetWindowRect(m_owner, &reference);
    } else {
        reference.left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
        reference.top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
        reference.right = reference.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
        reference.bottom = reference.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    }
    const int width = reference.right - reference.left;
    const int height = reference.bottom - reference.top;
    const SIZE size = m_size.cx >= 1 && m_size.cy >= 1 ? m_size : SIZE{width / 2, height / 2};
    RECT rect{reference.left + (width - size.cx) / 2, reference.top + (height - size.cy) / 2, 0, 0};
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    RECT current{};
    GetWindowRect(&current);
    if (!::EqualRect(&rect, &current))
        MoveWindow(&rect, TRUE);
}

void CInstantMsg::OnTick()
{
    // Unsigned subtraction stays right when the tick count wraps to zero after Show.
    const DWORD elapsed = m_clock() - m_startTime;
    if (elapsed < m_holdTime)
        return;
    if (elapsed - m_holdTime < m_fadeTime) {
        // With a hold of 2000 and a fade of 1000, 2250 ms after Show gives left = 0.75 and opacity
        // 191. A fade time of 0 fails the test above, so it never becomes the divisor.
        const double left = 1.0 - static_cast<double>(elapsed - m_holdTime) / m_fadeTime;
        m_opacity = static_cast<BYTE>(left * 255.0);
        Update();
        return;
    }
    ShowWindow(SW_HIDE);
    StopTimer();
}

void CInstantMsg::Draw(HDC dc, bool)
{
    RECT client{};
    GetClientRect(&client);
    Gdiplus::Graphics graphics(dc);
    // Copied, not laid over the last picture, whose pixels the fade cleared.
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    graphics.FillRectangle(m_background.get(), static_cast<INT>(client.left), client.top, client.right - client.left,
                           client.bottom - client.top);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    // Built on the first Draw and kept for the later ones, since a fade redraws many times.
    // Without a font from WM_SETFONT the icon title font is used.
    if (!m_gdiplusFont) {
        const HDC windowDc = GetDC();
        if (m_font) {
            m_gdiplusFont = std::make_shared<Gdiplus::Font>(windowDc, m_font);
        } else {
            LOGFONTW logFont{};
            GetIconTitleLogFont(logFont);
            m_gdiplusFont = std::make_shared<Gdiplus::Font>(windowDc, &logFont);
        }
        ReleaseDC(windowDc);
    }
    if (!m_text.empty())
        PaintText(graphics, client);
    // Dissolve works on the surface's bits directly, so GDI+ has to finish its drawing first, or
    // late output could land on cleared pixels.
    graphics.Flush(Gdiplus::FlushIntentionSync);
    if (GetSurface())
        Dissolve(*GetSurface(), m_opacity);
}

void CInstantMsg::PaintText(Gdiplus::Graphics& graphics, const RECT& client)
{
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(m_textColor)};
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(client.left), static_cast<Gdiplus::REAL>(client.top),
                                static_cast<Gdiplus::REAL>(client.right - client.left),
                                static_cast<Gdiplus::REAL>(client.bottom - client.top));
    graphics.DrawString(m_text.c_str(), static_cast<INT>(m_text.size()), m_gdiplusFont.get(), layout, &format, &brush);
}

LRESULT CInstantMsg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    m_destroyed = true;
    // Left unhandled so that the chained timer and layered maps get WM_DESTROY too.
    handled = FALSE;
    return 0;
}

LRESULT CInstantMsg::OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    m_font = reinterpret_cast<HFONT>(wParam);
    // Dropped so that the next Draw builds it again from the new handle.
    m_gdiplusFont.reset();
    if (GetStyle() & WS_VISIBLE)
        Update();
    return 0;
}

LRESULT CInstantMsg::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != 1) {
        handled = FALSE;
        return 0;
    }
    OnTick();
    return 0;
}

/*
 * Carries a new DPI through the frame. A DPI message is packed into a CDpiChange, and OnDpiChanged
 * stores it in m_dpi before anything else, since ApplyFont reads the DPI from there. Cursors,
 * fonts, listeners and icons follow, then the window takes its new rectangle, and the layout runs
 * last, on the new sizes.
 */
#include "app/MainFrame.h"

#include "foundation/ErrorGuard.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <algorithm>

namespace fvt {

namespace {

const CDpi& DpiMetrics()
{
    const CDpi* metrics = CDpi::Get();
    if (!metrics)
        ThrowInternalError(L"the DPI metrics are not measured");
    return *metrics;
}

}  // namespace

void CMainFrame::UpdateCursors(CDpiPair dpi)
{
    const SIZE size = DpiMetrics().ScaleSize(dpi);
    m_cursors.Load(std::min(size.cx, size.cy));
}

void CMainFrame::ApplyFont()
{
    // The bars hold m_font until SendFontToBars hands them the new one, so the font deleted here
    // is the one before it. One retired font stays alive between calls.
    if (m_oldFont && m_oldFont != m_font)
        ::DeleteObject(m_oldFont);
    m_oldFont = m_font;
    m_font = nullptr;
    GetCurrentSetting().Design.Font.CreateFontForDpi(m_font, m_dpi.y);
    m_textMetric = TEXTMETRICW{};
    if (const HDC screen = ::GetDC(nullptr)) {
        // Without a created font the metrics are those of the stock GUI font.
        const HGDIOBJ previous = ::SelectObject(screen, m_font ? m_font : ::GetStockObject(DEFAULT_GUI_FONT));
        ::GetTextMetricsW(screen, &m_textMetric);
        ::SelectObject(screen, previous);
        ::ReleaseDC(nullptr, screen);
    }
    SendFontToBars();
}

void CMainFrame::SendFontToBars()
{
    for (const size_t bar : {kSideBar, kScrollBar, kPlayBar}) {
        if (const HWND window = GetBarWindow(bar))
            ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    }
}

void CMainFrame::OnDpiChangedMessage(UINT dpiX, UINT dpiY, RECT* suggested)
{
    CDpiChange change;
    change.m_dpiX = static_cast<INT32>(dpiX);
    change.m_dpiY = static_cast<INT32>(dpiY);
    // Without a suggested rectangle the window stays where it is.
    if (suggested)
        change.m_suggested = *suggested;
    else
        GetWindowRect(&change.m_suggested);
    OnDpiChanged(change);
}

void CMainFrame::OnDpiChanged(const CDpiChange& change)
{
    m_dpi = {change.m_dpiX, change.m_dpiY};
    UpdateCursors(m_dpi);
    ApplyFont();
    m_dpiListeners.Fire(this, const_cast<CDpiChange*>(&change));
    DpiMetrics().SetWindowIcons(m_hWnd, kResourceId, &m_dpi);
    const RECT& rect = change.m_suggested;
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateLayout(true);
}

}  // namespace fvt

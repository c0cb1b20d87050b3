/*
 * Replaces a dialog's DLGPROC with its own and finds its object again through a window property.
 * ChangeDpi sends WM_DPICHANGED synchronously; Procedure passes it to the dialog's procedure first
 * and calls Scale only when that answers FALSE, and m_scaled carries the outcome back to
 * ChangeDpi. After a first Scale, Procedure answers WM_GETFONT itself with the scaled font.
 */
#include "support/DialogDpiManager.h"

namespace fvt_test {

namespace {

constexpr wchar_t kProperty[] = L"FotivaTestDialogDpiManager";

}  // namespace

// The property must be set before the procedure is swapped, because Procedure takes its object
// from there at every message.
CDialogDpiManager::CDialogDpiManager(HWND dialog, int dpi)
    : m_dialog(dialog), m_procedure(reinterpret_cast<DLGPROC>(::GetWindowLongPtrW(dialog, DWLP_DLGPROC))), m_dpi(dpi)
{
    ::SetPropW(dialog, kProperty, this);
    ::SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&Procedure));
}

CDialogDpiManager::~CDialogDpiManager()
{
    // The procedure goes back before the property is removed, so no message reaches Procedure
    // without its object.
    if (::IsWindow(m_dialog)) {
        ::SetWindowLongPtrW(m_dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(m_procedure));
        ::RemovePropW(m_dialog, kProperty);
    }
    if (m_font)
        ::DeleteObject(m_font);
}

bool CDialogDpiManager::ChangeDpi(int dpi)
{
    RECT suggested{};
    ::GetWindowRect(m_dialog, &suggested);
    // The top left corner stays and the size scales: a width of 400 at 96 DPI becomes 600 at 144.
    suggested.right = suggested.left + ::MulDiv(suggested.right - suggested.left, dpi, m_dpi);
    suggested.bottom = suggested.top + ::MulDiv(suggested.bottom - suggested.top, dpi, m_dpi);
    const WPARAM pair = MAKEWPARAM(dpi, dpi);
    m_scaled = false;
    ::SendMessageW(m_dialog, WM_DPICHANGED, pair, reinterpret_cast<LPARAM>(&suggested));
    return m_scaled;
}

INT_PTR CALLBACK CDialogDpiManager::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CDialogDpiManager*>(::GetPropW(dialog, kProperty));
    if (message == WM_GETFONT && self->m_font) {
        ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(self->m_font));
        return TRUE;
    }
    const INT_PTR answer = self->m_procedure(dialog, message, wParam, lParam);
    // The dialog's procedure may have destroyed the window while handling the message, so it is
    // checked again before scaling.
    if (message == WM_DPICHANGED && !answer && ::IsWindow(dialog))
        self->Scale(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    return answer;
}

void CDialogDpiManager::Scale(int dpi, const RECT& suggested)
{
    LOGFONTW logFont{};
    // This passes through Procedure, so from the second change on it yields m_font, whose height
    // belongs to m_dpi. A height of -12 at 96 DPI becomes -18 at 144.
    const auto current = reinterpret_cast<HFONT>(::SendMessageW(m_dialog, WM_GETFONT, 0, 0));
    ::GetObjectW(current ? static_cast<HGDIOBJ>(current) : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont),
                 &logFont);
    logFont.lfHeight = ::MulDiv(logFont.lfHeight, dpi, m_dpi);
    const HFONT font = ::CreateFontIndirectW(&logFont);
    for (HWND child = ::GetWindow(m_dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&rect), 2);
        ::SetWindowPos(child, nullptr, ::MulDiv(rect.left, dpi, m_dpi), ::MulDiv(rect.top, dpi, m_dpi),
                       ::MulDiv(rect.right - rect.left, dpi, m_dpi), ::MulDiv(rect.bottom - rect.top, dpi, m_dpi),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    ::SetWindowPos(m_dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The previous font goes only after every child has been given the new one.
    if (m_font)
        ::DeleteObject(m_font);
    m_font = font;
    // Changed last, since all the scaling above divides by the old DPI.
    m_dpi = dpi;
    m_scaled = true;
}

}  // namespace fvt_test

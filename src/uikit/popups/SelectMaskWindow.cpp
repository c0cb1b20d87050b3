/*
 * Draws a selection band as a translucent layered popup over its owner's client area. SetRect and
 * Show record their value and call Reposition, which clips the band to the client area, moves the
 * window and settles its visibility. Redraw paints a fresh surface, called from WM_SIZE when the
 * size changes and from Reposition when the frame widths alone do.
 */
#include "uikit/popups/SelectMaskWindow.h"

#include "imaging/Dib.h"
#include "uikit/popups/LayeredSurface.h"

#include <algorithm>

RECT CalcSelectMaskFrame(const RECT& selection, const RECT& client, int frameWidth)
{
    // With a frame width of 3, a selection reaching 2 past the client edge keeps 3 - 2 = 1, one
    // reaching 5 past keeps 0, and one ending inside keeps all 3.
    const auto cut = [frameWidth](LONG overshoot) { return std::max<LONG>(0, frameWidth - std::max<LONG>(0, overshoot)); };
    return {cut(client.left - selection.left), cut(client.top - selection.top), cut(selection.right - client.right),
            cut(selection.bottom - client.bottom)};
}

void PaintSelectMask(CDib& dib, COLORREF color, BYTE interiorAlpha, BYTE frameAlpha, const RECT& frame)
{
    const int width = dib.GetWidth();
    const int height = std::abs(dib.GetHeight());
    // COLORREF holds red in its low byte, while the pixels take it above green and blue, hence the
    // repacking.
    dib.FillRect32({0, 0, width, height}, (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
    dib.SetAlphaFrame(interiorAlpha, frameAlpha, frame.left, frame.top, frame.right, frame.bottom);
    // Comes last because premultiplying needs the alpha values set just above.
    dib.BlendRect({0, 0, width, height});
}

void CSelectMaskWindow::CreateOverlay(std::shared_ptr<CSelectMaskWindow>& holder, HWND owner)
{
    if (holder)
        return;
    holder = std::make_shared<CSelectMaskWindow>();
    holder->m_owner = owner;
    holder->Create(owner, rcDefault, nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT);
}

void CSelectMaskWindow::SetRect(const RECT& selection)
{
    m_selection = selection;
    Reposition();
}

void CSelectMaskWindow::Show(bool show)
{
    m_shown = show;
    Reposition();
}

// An empty band hides the window rather than sizing it to nothing, and an
// unchanged one leaves it alone: under Wine every new size of a layered
// window makes a new surface, a round trip to the X server.
void CSelectMaskWindow::Reposition()
{
    if (!m_hWnd)
        return;
    RECT client{};
    ::GetClientRect(m_owner, &client);
    // Measured on the unclipped selection, so a side beyond the client area loses its frame
    // instead of showing one along the owner's border.
    const RECT frame = CalcSelectMaskFrame(m_selection, client, m_frameWidth);
    RECT rect{};
    ::IntersectRect(&rect, &m_selection, &client);
    if (::IsRectEmpty(&rect)) {
        SetVisible(false);
        return;
    }
    ::MapWindowPoints(m_owner, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    RECT placed{};
    GetWindowRect(&placed);
    const bool reframed = !::EqualRect(&frame, &m_frame);
    // Stored before SetWindowPos, which sends WM_SIZE from within the call when the size changes;
    // Redraw then paints with the new widths.
    m_frame = frame;
    if (!::EqualRect(&rect, &placed))
        SetWindowPos(nullptr, &rect, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOREDRAW);
    const bool resized = rect.right - rect.left != placed.right - placed.left ||
                         rect.bottom - rect.top != placed.bottom - placed.top;
    // A changed size has already been redrawn through OnSize, and a mere move keeps its picture.
    if (reframed && !resized)
        Redraw();
    SetVisible(m_shown);
}

void CSelectMaskWindow::SetVisible(bool show)
{
    if (show != (IsWindowVisible() != FALSE))
        ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

LRESULT CSelectMaskWindow::OnSize(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (wParam != SIZE_MINIMIZED)
        Redraw();
    return 0;
}

void CSelectMaskWindow::Redraw()
{
    if (!m_hWnd)
        return;
    RECT rect{};
    GetWindowRect(&rect);
    const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
    if (size.cx <= 0 || size.cy <= 0)
        return;
    CDibSection surface;
    if (!surface.Create32(size.cx, size.cy))
        return;
    PaintSelectMask(surface, ::GetSysColor(COLOR_HIGHLIGHT), static_cast<BYTE>(m_interiorAlpha),
                    static_cast<BYTE>(m_frameAlpha), m_frame);
    // The surface is already painted, so the callback has nothing left to draw.
    PushLayeredSurface(m_hWnd, rect, surface, 255, [](HDC) {});
}

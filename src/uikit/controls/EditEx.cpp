/*
 * Offers key-down and character messages to listener lists before the edit acts on them, and draws
 * a picture over the empty, unfocused edit once its own painting is done.
 */
#include "uikit/controls/EditEx.h"

#include "imaging/ImgGdiplus.h"

#include <objidl.h>
#include <gdiplus.h>

void CEditEx::OnKeyDown(CKeyEvent& event)
{
    m_keyDownListeners.Fire(this, &event);
}

void CEditEx::OnChar(CKeyEvent& event)
{
    m_charListeners.Fire(this, &event);
}

LRESULT CEditEx::OnKey(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    CKeyEvent event;
    event.key = LOWORD(wParam);
    event.repeatCount = LOWORD(lParam);
    event.keyFlags = HIWORD(lParam);
    if (message == WM_KEYDOWN)
        OnKeyDown(event);
    else
        OnChar(event);
    // Left false, the message goes on to the edit's own procedure; true ends it here.
    handled = event.handled;
    return 0;
}

LRESULT CEditEx::OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The edit validates the window as it paints, so the region to clip the
    // cue to is taken first.
    HRGN region = ::CreateRectRgn(0, 0, 1, 1);
    // On an error or an empty update region the handle becomes null, and selecting null removes
    // the clipping, so the cue is drawn whole.
    if (region && ::GetUpdateRgn(m_hWnd, region, FALSE) <= NULLREGION) {
        ::DeleteObject(region);
        region = nullptr;
    }
    DefWindowProc(message, wParam, lParam);
    if (const HDC dc = GetDC()) {
        ::SelectClipRgn(dc, region);
        DrawCue(dc);
        ReleaseDC(dc);
    }
    if (region)
        ::DeleteObject(region);
    return 0;
}

void CEditEx::DrawCue(HDC dc)
{
    if (!m_cue || ::GetFocus() == m_hWnd || GetWindowTextLength() != 0)
        return;
    RECT client{};
    GetClientRect(&client);
    // A cue taller than the edit is not shown.
    if (m_cue->m_h > client.bottom - client.top)
        return;
    const auto bitmap = CreateGdiplusBitmap(*m_cue);
    if (!bitmap)
        return;
    // One margin serves both axes: a cue 12 high in an edit 20 high is drawn 4 from the left and 4
    // from the top.
    const int margin = (client.bottom - client.top - m_cue->m_h) / 2;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(bitmap.get(), margin, margin, m_cue->m_w, m_cue->m_h);
}

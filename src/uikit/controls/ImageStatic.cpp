/*
 * Paints the whole static itself: the parent's brush fills the client area, then the picture
 * chosen by the enabled state goes where the style bits place it.
 */
#include "uikit/controls/ImageStatic.h"

#include "uikit/drawing/ResourceImage.h"

void CImageStatic::LoadImage(LPCWSTR id, LPCWSTR type, int slot)
{
    LoadResourceImageSlot(m_images, id, type, slot);
}

LRESULT CImageStatic::OnEnable(UINT, WPARAM, LPARAM, BOOL&)
{
    Invalidate(TRUE);
    return 0;
}

LRESULT CImageStatic::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PAINTSTRUCT paint;
    // BeginPaint validates the window even when nothing is drawn; without it WM_PAINT would keep
    // coming.
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    const HWND parent = GetParent();
    if (dc && parent)
        Paint(dc, parent);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

void CImageStatic::Paint(HDC dc, HWND parent)
{
    RECT client{};
    GetClientRect(&client);
    const auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd)));
    if (brush)
        ::FillRect(dc, &client, brush);
    const DWORD style = GetStyle();
    // A disabled control with an empty slot 1 shows slot 0 unchanged.
    Gdiplus::Image* image = (style & WS_DISABLED) && m_images[1] ? m_images[1].get() : m_images[0].get();
    if (!image)
        return;
    const int width = static_cast<int>(image->GetWidth());
    const int height = static_cast<int>(image->GetHeight());
    // In a client 100 wide, a picture 30 wide starts at 35 centred, at 70 right-aligned and at 0
    // otherwise.
    int x = 0;
    if (style & SS_CENTER)
        x = client.left + (client.right - client.left - width) / 2;
    else if (style & SS_RIGHT)
        x = client.right - width;
    const int y = (style & SS_CENTERIMAGE) ? client.top + (client.bottom - client.top - height) / 2 : 0;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, Gdiplus::Rect(x, y, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
}

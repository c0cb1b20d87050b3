/*
 * Draws a picture centred on a push button by answering the custom-draw notifications that come
 * back from its parent. The prepaint answer asks for a postpaint call, and that call does the
 * drawing. The style recorded at subclassing decides later whether losing the focus strips the
 * default-button border.
 */
#include "uikit/controls/ImageButton.h"

#include "uikit/drawing/ResourceImage.h"

namespace {

BOOL CALLBACK DrawImageState(HDC dc, LPARAM data, WPARAM, int, int)
{
    // DrawStateW has moved the origin to the picture's place, so 0, 0 is its corner here.
    auto* image = reinterpret_cast<Gdiplus::Image*>(data);
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, 0, 0, image->GetWidth(), image->GetHeight());
    return TRUE;
}

void DrawAt(HDC dc, Gdiplus::Image* image, int x, int y, int width, int height)
{
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, Gdiplus::Rect(x, y, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
}

}  // namespace

BOOL CImageButton::SubclassWindow(HWND button)
{
    const BOOL subclassed = CWindowImpl::SubclassWindow(button);
    m_style = m_hWnd ? GetStyle() : 0;
    return subclassed;
}

void CImageButton::LoadStateImage(LPCWSTR id, LPCWSTR type, int slot)
{
    LoadResourceImageSlot(m_images, id, type, slot);
}

void CImageButton::LoadImages(UINT id, LPCWSTR type)
{
    LoadStateImage(MAKEINTRESOURCEW(id), type, 0);
    LoadStateImage(MAKEINTRESOURCEW(id + 1), type, 1);
}

LRESULT CImageButton::OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    // Other notifications carry other structures, so only hdr may be read until the code has been
    // checked.
    const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
    if (draw->hdr.code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        if (draw->dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYPOSTPAINT;
        if (draw->dwDrawStage == CDDS_POSTPAINT) {
            DrawImage(*draw);
            return 0;
        }
    }
    handled = FALSE;
    return 0;
}

void CImageButton::DrawImage(const NMCUSTOMDRAW& draw) const
{
    Gdiplus::Image* normal = m_images[0].get();
    if (!normal)
        return;
    const int width = static_cast<int>(normal->GetWidth());
    const int height = static_cast<int>(normal->GetHeight());
    const RECT& rc = draw.rc;
    // A picture 32 wide in a rectangle from 0 to 100 starts at 34; one wider than the rectangle
    // hangs over both sides alike.
    const int x = rc.left + (rc.right - rc.left - width) / 2;
    const int y = rc.top + (rc.bottom - rc.top - height) / 2;
    if (!(draw.uItemState & CDIS_DISABLED)) {
        DrawAt(draw.hdc, normal, x, y, width, height);
        return;
    }
    if (m_images[1]) {
        // Slot 1 is drawn at slot 0's size: a larger disabled picture is cut off, not shrunk.
        DrawAt(draw.hdc, m_images[1].get(), x, y, width, height);
        return;
    }
    ::DrawStateW(draw.hdc, nullptr, DrawImageState, reinterpret_cast<LPARAM>(normal), 0, x, y, width, height,
                 DST_COMPLEX | DSS_DISABLED);
}

LRESULT CImageButton::OnEnable(UINT, WPARAM, LPARAM, BOOL&)
{
    Invalidate(TRUE);
    return 0;
}

LRESULT CImageButton::OnKillFocus(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    DefWindowProc(message, wParam, lParam);
    // Only a button that was not a default button when subclassed gives the style up; one that was
    // keeps it without focus.
    if (!(m_style & BS_DEFPUSHBUTTON) && (GetStyle() & BS_DEFPUSHBUTTON)) {
        ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() & ~BS_DEFPUSHBUTTON));
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
    if (!(m_style & BS_DEFPUSHBUTTON))
        Invalidate(TRUE);
    return 0;
}

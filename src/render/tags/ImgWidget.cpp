/*
 * Paints a widget's picture with GDI+ and shows it through the device. BeginPaint readies the
 * pixels and returns a canvas over them; DrawPicture gets the texture from the picture when it is
 * needed.
 */
#include "render/tags/ImgWidget.h"

#include "imaging/Img.h"
#include "imaging/ImgGdiplus.h"

#include <algorithm>

namespace fvt {

CImgCanvas::CImgCanvas(CImg& image) : m_bitmap(CreateGdiplusBitmap(image))
{
    if (!m_bitmap)
        return;
    m_graphics = std::make_unique<Gdiplus::Graphics>(m_bitmap.get());
    if (m_graphics->GetLastStatus() != Gdiplus::Ok) {
        // GetGraphics is then null, the same as for a picture without a bitmap, so callers have
        // one case to test.
        m_graphics.reset();
        return;
    }
    m_graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    m_graphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
}

std::unique_ptr<CImgCanvas> CImgWidget::BeginPaint(const RECT& rect)
{
    const int width = std::max<LONG>(0, rect.right - rect.left);
    const int height = std::max<LONG>(0, rect.bottom - rect.top);
    // False means the old picture was kept, so its pixels are cleared by hand.
    if (!m_picture.Resize(width, height))
        std::fill(m_picture.GetImage()->m_bits.begin(), m_picture.GetImage()->m_bits.end(), BYTE(0));
    m_picture.ReleaseTexture();
    return std::make_unique<CImgCanvas>(*m_picture.GetImage());
}

void CImgWidget::DrawPicture(const dx::DeviceHandle& device)
{
    if (!HasPicture())
        return;
    const dx::CTexture& texture = m_picture.GetTexture(device);
    if (!texture.IsEmpty())
        texture.DrawEx(device, m_rect, 0xFFFFFFFF, dx::FLIP_NONE);
}

}  // namespace fvt

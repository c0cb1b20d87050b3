#include "render/fonts/BitmapFontChar.h"

#include "imaging/Img.h"
#include "imaging/ImgGdiplus.h"
#include "imaging/ImgPixelOps.h"
#include "render/fonts/ScreenFont.h"
#include "uikit/drawing/FontSetting.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cmath>

namespace {

struct CCharMetrics
{
    TEXTMETRICW text = {};
    ABCFLOAT abc = {};
};

// Wine reports no float ABC widths for some fonts; the integer ones, or the
// advance, still give the probe image room for the character.
ABCFLOAT FallbackAbc(HDC dc, wchar_t ch)
{
    ABC abc = {};
    if (GetCharABCWidthsW(dc, ch, ch, &abc))
        return {static_cast<float>(abc.abcA), static_cast<float>(abc.abcB), static_cast<float>(abc.abcC)};
    SIZE extent = {};
    if (GetTextExtentPoint32W(dc, &ch, 1, &extent))
        return {0, static_cast<float>(extent.cx), 0};
    return {};
}

// GDI's view of the font: the cell height and the character's ABC widths.
CCharMetrics MeasureChar(const LOGFONTW& logFont, wchar_t ch)
{
    CCharMetrics metrics;
    HFONT font = CreateFontIndirectW(&logFont);
    HDC dc = GetDC(nullptr);
    if (font && dc) {
        HGDIOBJ old = SelectObject(dc, font);
        if (!GetTextMetricsW(dc, &metrics.text))
            metrics.text = {};
        if (!GetCharABCWidthsFloatW(dc, ch, ch, &metrics.abc))
            metrics.abc = FallbackAbc(dc, ch);
        SelectObject(dc, old);
    }
    if (dc)
        ReleaseDC(nullptr, dc);
    if (font)
        DeleteObject(font);
    return metrics;
}

Gdiplus::Color OpaqueColor(COLORREF color)
{
    return Gdiplus::Color(255, GetRValue(color), GetGValue(color), GetBValue(color));
}

std::shared_ptr<CImg> NewImage(int width, int height)
{
    auto image = std::make_shared<CImg>(ImgFormat::RGBA32, width, height);
    image->AllocBits();
    return image;
}

// The character with its top left layout corner at (x, y). The layout box
// has no size: GDI+ then neither wraps nor clips, whereas Wine draws nothing
// at all in a box narrower than its padded measure of the character (and
// the ABC widths are narrower than that).
void DrawChar(CImg& image, wchar_t ch, const Gdiplus::Font& font, const Gdiplus::Brush& brush, float x, float y)
{
    const std::shared_ptr<Gdiplus::Bitmap> bitmap = CreateGdiplusBitmap(image);
    if (!bitmap)
        return;
    Gdiplus::Graphics graphics(bitmap.get());
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsNoClip);
    graphics.DrawString(&ch, 1, &font, Gdiplus::RectF(x, y, 0, 0), &format, &brush);
}

// The probe must hold the whole ink wherever GDI+ puts it: its measure
// includes the padding before the character, the ABC widths do not.
int ProbeWidth(wchar_t ch, const Gdiplus::Font& font, int abcWidth)
{
    const std::shared_ptr<Gdiplus::Bitmap> bitmap = CreateGdiplusBitmap(*NewImage(1, 1));
    Gdiplus::Graphics graphics(bitmap.get());
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsNoClip);
    Gdiplus::RectF bounds;
    if (graphics.MeasureString(&ch, 1, &font, Gdiplus::PointF(0, 0), &format, &bounds) != Gdiplus::Ok)
        return abcWidth;
    return std::max(abcWidth, static_cast<int>(std::ceil(bounds.X + bounds.Width)));
}

}  // namespace

int GetBitmapFontMargin(int haloWidth, double haloBlur, int dpi)
{
    const int e = 2 * MulDiv(haloWidth, dpi, 96);
    const double sigma = dpi * haloBlur / 96 * 2;
    return static_cast<int>(std::ceil(sigma)) + (e - 1) / 2;
}

std::shared_ptr<CBitmapFontChar> CreateBitmapFontChar(const CBitmapFontStyle& style, wchar_t ch, int dpi)
{
    if (!style.m_font)
        return nullptr;
    LOGFONTW logFont;
    style.m_font->GetLogFont(logFont, 2 * MulDiv(style.m_font->GetSize(), dpi, 96));
    const CCharMetrics metrics = MeasureChar(logFont, ch);
    const std::shared_ptr<Gdiplus::Font> font = CreateScreenFont(logFont);
    if (!font)
        return nullptr;
    const Gdiplus::SolidBrush haloBrush(OpaqueColor(style.m_haloColor));
    const Gdiplus::SolidBrush textBrush(OpaqueColor(style.m_color));

    const int e = 2 * MulDiv(style.m_haloWidth, dpi, 96);
    const double sigma = dpi * style.m_haloBlur / 96 * 2;
    const int m = GetBitmapFontMargin(style.m_haloWidth, style.m_haloBlur, dpi);
    const int a = static_cast<int>(std::ceil(metrics.abc.abcfA));
    const int b = static_cast<int>(std::ceil(metrics.abc.abcfB));
    const int c = static_cast<int>(std::ceil(metrics.abc.abcfC));
    const int height = metrics.text.tmHeight + 2 * m;
    if (height <= 0)
        return nullptr;

    // A first drawing finds where the ink really starts and how wide it is.
    const auto probe = NewImage(std::max(ProbeWidth(ch, *font, a + b + c) + 2 * m, 1), height);
    DrawChar(*probe, ch, *font, haloBrush, 0, 0);
    const WICRect ink = probe->GetOpaqueBounds();

    const int width = ink.Width + 2 * m;
    const auto shape = NewImage(width, height);
    const float x = static_cast<float>(m - ink.X);
    const float y = static_cast<float>(m);
    DrawChar(*shape, ch, *font, haloBrush, x, y);

    // No halo width means the bare shape, only blurred, whatever the filter
    // would make of an empty window.
    CImg dilated(ImgFormat::RGBA32, width, height);
    if (e > 0)
        MaxFilterChannel(dilated, *shape, e);
    const auto glyph = NewImage(width, height);
    GaussianBlurChannel(*glyph, e > 0 ? dilated : *shape, sigma);
    for (size_t i = 0; i < glyph->m_bits.size(); i += 4) {
        glyph->m_bits[i] = GetBValue(style.m_haloColor);
        glyph->m_bits[i + 1] = GetGValue(style.m_haloColor);
        glyph->m_bits[i + 2] = GetRValue(style.m_haloColor);
    }
    DrawChar(*glyph, ch, *font, textBrush, x, y);

    auto result = std::make_shared<CBitmapFontChar>();
    result->m_image = std::make_shared<CImg>(ImgFormat::RGBA32, width / 2, height / 2);
    ShrinkImgByArea(*result->m_image, *glyph, width / 2, height / 2);
    result->m_spacingBefore = ink.X / 2 + MulDiv(style.m_spacingBefore, dpi, 96);
    result->m_spacingAfter = c / 2 + MulDiv(style.m_spacingAfter, dpi, 96);
    return result;
}

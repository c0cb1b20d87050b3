/*
 * Caches glyph images by character and lays text out on one line from their widths and spacings.
 * AddGlyph wraps an image and passes it to Insert, which keeps the heights equal; Measure and
 * DrawString look characters up through Find and advance by the same rule, so DrawAligned can
 * place text from its measured size.
 */
#include "render/fonts/BitmapFont.h"

#include "imaging/Img.h"
#include "render/dx/DxException.h"
#include "resources/strings/render.h"

#include <utility>

namespace dx {

namespace {

// For low 10, high 110 and extent 40, align 1 gives 70, 2 gives 40 and other values give 10.
int AlignedStart(int low, int high, int extent, int align)
{
    switch (align) {
    case 1:
        return high - extent;
    case 2:
        return low + (high - low - extent) / 2;
    default:
        return low;
    }
}

}  // namespace

void CBitmapFont::Clear()
{
    // Height 0 means not yet set, so the next glyph inserted decides it anew.
    m_height = 0;
    m_chars.clear();
}

void CBitmapFont::AddGlyph(wchar_t ch, std::shared_ptr<CImg> image, int spacingBefore, int spacingAfter)
{
    auto glyph = std::make_shared<CBitmapFontChar>();
    glyph->m_texture.SetImage(std::move(image));
    glyph->m_spacingBefore = spacingBefore;
    glyph->m_spacingAfter = spacingAfter;
    Insert(ch, std::move(glyph));
}

void CBitmapFont::Insert(wchar_t ch, std::shared_ptr<CBitmapFontChar> glyph)
{
    const std::wstring name(1, ch);
    // A glyph without an image cannot be drawn at the cache's height either.
    const CImg* image = glyph ? glyph->m_texture.GetImage().get() : nullptr;
    // Checked before anything is stored, so a rejected glyph leaves the cache as it was. Replacing
    // the only glyph still needs the old height.
    if (!image || (m_height != 0 && image->m_h != m_height))
        throw CException(IDS_D3D_BITMAP_FONT_HEIGHT_DIFFERS, name);
    m_height = image->m_h;
    m_chars[ch] = std::move(glyph);
}

const std::shared_ptr<CBitmapFontChar>& CBitmapFont::Find(wchar_t ch) const
{
    const auto found = m_chars.find(ch);
    if (found == m_chars.end())
        throw CException(IDS_D3D_CHAR_NOT_IN_BITMAP_FONT, std::wstring(1, ch));
    return found->second;
}

SIZE CBitmapFont::Measure(const std::wstring& text) const
{
    // Two glyphs 10 wide with spacing 1 before and 2 after measure 10 + 2 + 1 + 10 = 23. Empty
    // text has width 0 but the cache's full height.
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const CBitmapFontChar& glyph = *Find(text[i]);
        if (i > 0)
            width += glyph.m_spacingBefore;
        width += glyph.m_texture.GetImage()->m_w;
        if (i + 1 < text.size())
            width += glyph.m_spacingAfter;
    }
    return {width, m_height};
}

void CBitmapFont::DrawString(const DeviceHandle& device, const std::wstring& text, int x, int y, D3DCOLOR color)
{
    for (size_t i = 0; i < text.size(); ++i) {
        CBitmapFontChar& glyph = *Find(text[i]);
        if (i > 0)
            x += glyph.m_spacingBefore;
        const CImg& image = *glyph.m_texture.GetImage();
        const CTexture& texture = glyph.m_texture.GetTexture(device);
        // An empty texture is skipped, yet x still advances below, so the following glyphs keep
        // their places.
        if (!texture.IsEmpty())
            texture.DrawEx(device, {x, y, x + image.m_w, y + image.m_h}, color, FLIP_NONE);
        x += image.m_w + glyph.m_spacingAfter;
    }
}

void CBitmapFont::DrawAligned(const DeviceHandle& device, const std::wstring& text, const RECT& rect, int alignX,
                              int alignY, D3DCOLOR color)
{
    const SIZE size = Measure(text);
    // Text exactly as large as the rectangle still fits.
    if (rect.right - rect.left < size.cx || rect.bottom - rect.top < size.cy)
        return;
    DrawString(device, text, AlignedStart(rect.left, rect.right, size.cx, alignX),
               AlignedStart(rect.top, rect.bottom, size.cy, alignY), color);
}

}  // namespace dx

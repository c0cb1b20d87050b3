#pragma once

#include "render/dx/DxDevice.h"
#include "render/textures/ImgTexture.h"

#include <windows.h>
#include <d3d9.h>

#include <map>
#include <memory>
#include <string>

class CImg;

namespace dx {

// One cached glyph: its image, uploaded on the first draw, and the spacing
// around it.
struct CBitmapFontChar
{
    CImgTexture m_texture;
    int m_spacingBefore = 0;
    int m_spacingAfter = 0;
};

// Characters rendered once into images and drawn as textured quads, one per
// character. Every glyph of a cache has the same height.
class CBitmapFont
{
public:
    void Clear();
    // IDS_D3D_BITMAP_FONT_HEIGHT_DIFFERS naming the character when the image's
    // height is not the cache's.
    void AddGlyph(wchar_t ch, std::shared_ptr<CImg> image, int spacingBefore, int spacingAfter);
    void Insert(wchar_t ch, std::shared_ptr<CBitmapFontChar> glyph);
    // IDS_D3D_CHAR_NOT_IN_BITMAP_FONT naming the character when it is not
    // cached.
    const std::shared_ptr<CBitmapFontChar>& Find(wchar_t ch) const;

    int GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_chars.empty(); }
    // The width from the first glyph's image to the last one's, so without
    // the outer spacings.
    SIZE Measure(const std::wstring& text) const;

    // Glyph by glyph from the start point; a missing character raises
    // IDS_D3D_CHAR_NOT_IN_BITMAP_FONT after the glyphs before it are drawn.
    void DrawString(const DeviceHandle& device, const std::wstring& text, int x, int y, D3DCOLOR color);
    // Alignment 0 left/top, 1 right/bottom, 2 centred, others as 0. Nothing
    // is drawn when the text does not fit; it is measured before drawing.
    void DrawAligned(const DeviceHandle& device, const std::wstring& text, const RECT& rect, int alignX, int alignY,
                     D3DCOLOR color);

private:
    int m_height = 0;
    std::map<wchar_t, std::shared_ptr<CBitmapFontChar>> m_chars;
};

}  // namespace dx

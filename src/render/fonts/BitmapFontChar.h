#pragma once

#include <windows.h>

#include <memory>

class CImg;
class CSimpleFontSetting;

// How a cached glyph looks. Sizes are pixels at 96 DPI.
struct CBitmapFontStyle
{
    const CSimpleFontSetting* m_font = nullptr;  // borrowed from the settings
    COLORREF m_color = 0xFFFFFF;
    COLORREF m_haloColor = 0;
    int m_haloWidth = 0;
    double m_haloBlur = 1.0;
    int m_spacingBefore = 0;
    int m_spacingAfter = 0;
};

// One rendered character: an RGBA32 image and the spacing around it.
struct CBitmapFontChar
{
    int m_spacingBefore = 0;
    int m_spacingAfter = 0;
    std::shared_ptr<CImg> m_image;
};

// The margin around the ink, at double size, for a halo of width and blur
// given at 96 DPI.
int GetBitmapFontMargin(int haloWidth, double haloBlur, int dpi);

// The character drawn at twice the size with its halo, then halved; every
// character of one style and DPI has the same height. Empty when the style
// has no font or GDI+ cannot make it.
std::shared_ptr<CBitmapFontChar> CreateBitmapFontChar(const CBitmapFontStyle& style, wchar_t ch, int dpi);

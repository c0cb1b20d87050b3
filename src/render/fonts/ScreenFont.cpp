/*
 * Makes a GDI+ font from a LOGFONT, using the screen's device context only while the font is
 * built.
 */
#include "render/fonts/ScreenFont.h"

std::shared_ptr<Gdiplus::Font> CreateScreenFont(const LOGFONTW& logFont)
{
    const HDC dc = GetDC(nullptr);
    if (!dc)
        return nullptr;
    auto font = std::make_shared<Gdiplus::Font>(dc, &logFont);
    ReleaseDC(nullptr, dc);
    if (font->GetLastStatus() != Gdiplus::Ok || !font->IsAvailable())
        return nullptr;
    return font;
}

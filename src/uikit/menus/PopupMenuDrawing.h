#pragma once

#include <windows.h>
#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>

// GDI+ drawing of the popup menu's parts.

// Width of the text on one line with the mnemonic underlined, raised to a
// whole pixel; 0 for an empty text or a failure.
int MeasureTextWidth(const Gdiplus::Font* font, const std::wstring& text);
SIZE MeasureTextSize(const Gdiplus::Font* font, const std::wstring& text);

// A 1-pixel frame inside the rectangle.
void FrameRectangle(Gdiplus::Graphics& graphics, const Gdiplus::Brush& brush, const RECT& rect);
// A tick on a 25-unit grid scaled to the box height, centred in the box.
void DrawCheckMark(Gdiplus::Graphics& graphics, const Gdiplus::Brush& brush, const RECT& box);
// A dot 6/25 of the box height across, centred in the box.
void DrawRadioDot(Gdiplus::Graphics& graphics, const Gdiplus::Brush& brush, const RECT& box);
// The translucent box laid over a check mark.
void FillCheckBox(Gdiplus::Graphics& graphics, const RECT& box);

enum ImageListImageFlags : UINT
{
    kImageGrey = 4,
    kImageFaded = 8,
};
// The image centred in the rectangle at its own size, in grey levels or
// faded by the flags.
void DrawImageListImage(Gdiplus::Graphics& graphics, HIMAGELIST list, int index, UINT flags, const RECT& rect);
// The image on a transparent 32-bit ARGB bitmap of its size.
std::shared_ptr<Gdiplus::Bitmap> CopyImageListImage(HIMAGELIST list, int index);

#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>

class CDibSection;

// Image lists made from resources of the program module; the caller owns
// the list. Null on failure.

// Images of imageWidth from an RT_BITMAP strip, masked by maskColor; a
// 32-bit bitmap keeps its alpha.
HIMAGELIST CreateImageListFromBitmap(const wchar_t* name, int imageWidth, COLORREF maskColor);
// A picture resource decoded by WIC (IDS_RESOURCE_DATA_MISSING when it is
// missing); null unless it decodes to 32 bits per pixel.
HIMAGELIST CreateImageListFromImage(const wchar_t* name, const wchar_t* type, int imageWidth, int growCount);
// The themed check box unchecked, checked and mixed (the first min(count,
// 3)); null when the window has no "BUTTON" theme.
HIMAGELIST CreateCheckBoxImageList(HWND window, int count, int imageWidth, int imageHeight, int growCount);

// One image of the list drawn with its alpha onto a cleared 32-bit surface
// of the list's icon size.
std::shared_ptr<CDibSection> RenderImageListImage(HIMAGELIST list, int index);

// biBitCount of an RT_BITMAP resource of the program module (0 when missing).
int GetBitmapResourceBitCount(const wchar_t* name);
bool IsBitmapResource32(const wchar_t* name);

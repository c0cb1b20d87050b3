#pragma once

#include "imaging/Dib.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

// GDI+ bitmaps from GDI material. Neither throws: a failure gives an empty
// pointer.

// 32-bit and 8-bit DIBs are wrapped, not copied: the DIB must stay alive and
// keep its size while the bitmap is used. Other bit counts are read by GDI+.
std::shared_ptr<Gdiplus::Bitmap> CreateGdiplusBitmapFromDib(const CDib& dib);

// An icon resource of the program as a 32-bit ARGB bitmap of exactly
// width x height.
std::shared_ptr<Gdiplus::Bitmap> LoadIconBitmap(LPCWSTR name, int width, int height);

#pragma once

#include "imaging/Img.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>

// GDI+ objects over image buffers. Failures of GDI+ stay in the objects' last
// status; only CreateGdiplusBitmap (and what calls it) throws,
// IDS_UNSUPPORTED_IMAGE_FORMAT for the CMYK formats.

// A bitmap over the image's own pixels: drawing through a graphics on it
// writes into the buffer, which must outlive the bitmap. Empty for an image
// of width or height 0 or one without its pixels.
std::shared_ptr<Gdiplus::Bitmap> CreateGdiplusBitmap(CImg& image);

std::shared_ptr<Gdiplus::TextureBrush> CreateTextureBrush(CImg& image, Gdiplus::WrapMode wrap, float opacity);
std::shared_ptr<Gdiplus::TextureBrush> CreateTextureBrush(CImg& image, Gdiplus::WrapMode wrap);

// Attributes that scale alpha by the opacity; empty for an opacity of 1 or
// more, which needs none.
std::shared_ptr<Gdiplus::ImageAttributes> CreateOpacityAttributes(float opacity);

// The whole image scaled into the rectangle; nothing for an empty image or
// an opacity of 0 or less.
void DrawImg(Gdiplus::Graphics& graphics, const CImg& image, int x, int y, int width, int height, float opacity);
void DrawImgAlpha(Gdiplus::Graphics& graphics, const CImg& image, const RECT& rect, float opacity);
void DrawImgAt(Gdiplus::Graphics& graphics, const CImg& image, int x, int y, float opacity);
void DrawImgToDC(HDC dc, const CImg& image, int x, int y, int width, int height, float opacity,
                 Gdiplus::InterpolationMode mode);
void DrawImgToDCAt(HDC dc, const CImg& image, int x, int y, float opacity, Gdiplus::InterpolationMode mode);

// Replaces image by one read from the stream: E_FAIL when no object could
// be made, E_NOTIMPL when GDI+ could not read it (image then holds the
// failed object), S_OK otherwise.
HRESULT LoadGdiplusImage(std::shared_ptr<Gdiplus::Image>& image, IStream* stream);
// The same after reading the file into memory, or copying a resource of the
// program; a stream that cannot be opened returns its HRESULT.
HRESULT LoadGdiplusImageFromFile(std::shared_ptr<Gdiplus::Image>& image, const std::wstring& path);
HRESULT LoadGdiplusImageFromResource(std::shared_ptr<Gdiplus::Image>& image, LPCWSTR name, LPCWSTR type);

#pragma once

#include "imaging/Img.h"

#include <wincodec.h>

// Filters that read the alpha channel of source (RGBA32 byte 3, CMYKA40 byte
// 4, the grey of Monochrome; IDS_INVALID_IMAGE_CHANNEL_INDEX for the formats
// without one, IDS_UNSUPPORTED_IMAGE_FORMAT for Binary) and write the alpha
// channel of dest, which takes the source's format and size. dest's other
// channels keep what they held.

// Square maximum filter; an even size reaches one pixel further right and
// down than left and up.
void MaxFilterChannel(CImg& dest, const CImg& source, int size);

// Separable Gaussian blur; a sigma of 0 or below copies the channel.
void GaussianBlurChannel(CImg& dest, const CImg& source, double sigma);

// Area-averaging reduction of every channel in 8.8 fixed point. dest gets
// the new size, a resolution scaled with it and the source's own colour
// context object.
void ShrinkImgByArea(CImg& dest, const CImg& source, int width, int height);

// Scaling through the WIC bitmap scaler (IDS_WIC_FAILED_CREATE_BITMAP_SCALER /
// IDS_WIC_FAILED_INITIALIZE_BITMAP_SCALER); dest gets a resolution scaled with
// the size and a copy of the colour context.
void ResizeImg(CImg& dest, const CImg& source, int width, int height, WICBitmapInterpolationMode mode);

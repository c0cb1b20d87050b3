#pragma once

#include "atl/AtlComPtr.h"
#include "foundation/Exception.h"
#include "imaging/Img.h"
#include "support/ThrownId.h"

#include <wincodec.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fvt_test {

// Pixels of a fixture in a WIC pixel format, rows top first.
struct CRawPixels
{
    UINT width = 0;
    UINT height = 0;
    GUID format = {};
    UINT stride = 0;
    std::vector<BYTE> bytes;
    std::vector<WICColor> palette;  // for indexed formats
};

// A file of the container format made by WIC's own encoder.
std::string EncodeImage(const GUID& container, const CRawPixels& pixels);

// A stream over a copy of the bytes.
ATL::CComPtr<IStream> MemoryStream(const std::string& bytes);

// 0xAARRGGBB of pixel (x, y) of an RGBA32 image.
uint32_t PixelAt(const CImg& img, int x, int y);

}  // namespace fvt_test

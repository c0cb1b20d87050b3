#pragma once

#include "atl/AtlComPtr.h"
#include "foundation/Exception.h"
#include "imaging/Img.h"
#include "imaging/WicSources.h"
#include "support/ThrownId.h"

#include <wincodec.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fvt_test {

// 0xAARRGGBB colours the pixel checks name.
namespace colors {
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
}  // namespace colors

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

// A raw source over a copy of the pixels, held by owner; the returned object
// takes the fields a test sets besides.
ATL::CComObject<wic::CRawSource>* RawSource(const CRawPixels& pixels, ATL::CComPtr<IWICBitmapSource>& owner);

// A file of the container format made by WIC's own encoder.
std::string EncodeImage(const GUID& container, const CRawPixels& pixels);

// A stream over a copy of the bytes.
ATL::CComPtr<IStream> MemoryStream(const std::string& bytes);
// One read of at most count bytes from the stream's position; a failed read
// fails the test.
std::string ReadBytes(IStream* stream, ULONG count);

// What IStream::CopyTo of up to 100 bytes from the stream's position hands
// to a new memory stream: the counts it reports and the bytes it holds.
struct CCopied
{
    ULONGLONG read = 0;
    ULONGLONG written = 0;
    std::string bytes;
};
CCopied CopyToMemory(IStream* stream);

// 0xAARRGGBB of pixel (x, y) of an RGBA32 image.
uint32_t PixelAt(const CImg& img, int x, int y);

}  // namespace fvt_test

#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace fvt_test {

// How a test JPEG is compressed; the defaults are libjpeg's own.
struct CJpegSettings
{
    int width = 16;
    int height = 16;
    int components = 3;  // 1 grey, 3 RGB, 4 CMYK (with the Adobe marker instead of JFIF)
    int quality = 75;
    bool progressive = false;
    int densityUnit = 0;  // JFIF: 0 aspect ratio only, 1 dots per inch, 2 per centimetre
    int densityX = 1;
    int densityY = 1;
};

// Sample c (a component) of pixel (x, y).
using JpegSampleAt = std::function<BYTE(int x, int y, int c)>;

// A JPEG from libjpeg's compressor, so tests make their fixtures without
// the decoders under test.
std::string WriteJpeg(const CJpegSettings& settings, const JpegSampleAt& sampleAt);

}  // namespace fvt_test

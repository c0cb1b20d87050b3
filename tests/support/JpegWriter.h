#pragma once

#include <windows.h>

#include <functional>
#include <string>

struct jpeg_decompress_struct;

namespace fvt_test {

// How a test JPEG is compressed; the defaults are libjpeg's own.
struct CJpegSettings
{
    int width = 16;
    int height = 16;
    int components = 3;  // 1 grey, 3 RGB, 4 CMYK (with the Adobe marker instead of JFIF)
    int quality = 75;
    bool progressive = false;
    bool fullChroma = false;  // 4:4:4 colour instead of libjpeg's 4:2:0
    int densityUnit = 0;  // JFIF: 0 aspect ratio only, 1 dots per inch, 2 per centimetre
    int densityX = 1;
    int densityY = 1;
    std::string exif;        // an APP1 "Exif" block from its TIFF header on; none when empty
    std::string iccProfile;  // written as APP2 chunks; none when empty
};

// Sample c (a component) of pixel (x, y).
using JpegSampleAt = std::function<BYTE(int x, int y, int c)>;

// A JPEG from libjpeg's compressor, so tests make their fixtures without
// the decoders under test.
std::string WriteJpeg(const CJpegSettings& settings, const JpegSampleAt& sampleAt);

// libjpeg's own decode of a JPEG at 1/scaleDenom (slow integer DCT): RGB,
// grey or CMYK samples, row after row. beforeStart, when given, sees the
// decompression once its output size is known.
struct CDecodedJpeg
{
    int width = 0;
    int height = 0;
    int components = 0;
    std::string samples;
};
CDecodedJpeg DecodeJpeg(const std::string& jpeg, int scaleDenom, void (*beforeStart)(jpeg_decompress_struct*) = nullptr);

// The EXIF block of one IFD entry: tag 274 (orientation) of the value, in
// Intel or Motorola byte order.
std::string ExifWithOrientation(int orientation, bool bigEndian = false);
// The same block with a second IFD whose tags 513 and 514 point at the
// thumbnail JPEG, which follows it; none when thumbnail is empty.
std::string ExifWithThumbnail(int orientation, const std::string& thumbnail, bool bigEndian = false);
// An EXIF block whose EXIF IFD holds tag 40961 (ColorSpace) of the value and,
// unless interopIndex is empty, an interoperability IFD whose index (tag 1)
// is that text of three letters ("R98" sRGB, "R03" Adobe RGB).
std::string ExifWithColorSpace(int colorSpace, const std::string& interopIndex, bool bigEndian = false);

}  // namespace fvt_test

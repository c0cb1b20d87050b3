#pragma once

#include "support/JpegWriter.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Files for the decoder tests, written byte by byte (PNG chunks, GIF blocks)
// or by libjpeg's compressor, so each test shows the structure it needs.
namespace fvt_test {

std::string BigEndian32(uint32_t value);

// A PNG of the given chunks (type and data), signature and CRCs added.
struct CPngChunk
{
    std::string type;
    std::string data;
};
std::string PngFile(const std::vector<CPngChunk>& chunks);
CPngChunk Ihdr(uint32_t width, uint32_t height, int bitDepth, int colorType);
// Rows of raw samples (without filter bytes), compressed into IDAT data.
std::string CompressRows(const std::vector<std::string>& rows);
// A still PNG of one kind: header, optional extra chunks, then the rows.
std::string StillPng(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::vector<std::string>& rows,
                     const std::vector<CPngChunk>& extra = {});

// One frame of an animated RGBA PNG: a solid rectangle.
struct CApngFrame
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t argb = 0;
    uint16_t delayNum = 1;
    uint16_t delayDen = 10;
    uint8_t dispose = 0;
    uint8_t blend = 0;
};
// With defaultArgb set, the default image is a solid image outside the
// animation (no frame control before it); otherwise frame 0 is the default
// image and must cover the canvas.
std::string AnimatedPng(uint32_t width, uint32_t height, const std::vector<CApngFrame>& frames, uint32_t plays,
                        const uint32_t* defaultArgb = nullptr);

// A little-endian TIFF of directories one grey pixel each, width × height
// as stated, chained in order. The last one's next offset points back at
// directory loopTo (none when negative); with exifToItself the first one's
// EXIF tag names the first directory itself.
struct CTiffChain
{
    int directories = 1;
    int loopTo = -1;
    bool exifToItself = false;
    uint32_t width = 1;
    uint32_t height = 1;
};
std::string TiffFile(const CTiffChain& chain);
// Any layout of such directories: directory 0 is the first page; each names
// the one after it on its chain and its sub-directories by index, through
// its EXIF tag when it has one, its sub-image tag when more.
struct CTiffDirectory
{
    int next = -1;
    std::vector<int> subDirectories;
};
std::string TiffDirectories(const std::vector<CTiffDirectory>& directories, uint32_t width = 1, uint32_t height = 1);

// GIF blocks, appended in call order.
class CGifBuilder
{
public:
    // A two-colour global table (black, white) unless colorTable is false.
    CGifBuilder& Header(uint16_t width, uint16_t height, uint8_t background = 0, uint8_t aspect = 0,
                        bool colorTable = true, const char* signature = "GIF89a");
    CGifBuilder& Application(const std::string& identifier, const std::vector<std::string>& subBlocks);
    CGifBuilder& Netscape(uint16_t loops);
    CGifBuilder& Comment(const std::string& text);
    CGifBuilder& GraphicControl(uint8_t disposal, uint16_t delay);
    // A 1 × 1 image of colour 0 in a frame of the given rectangle.
    CGifBuilder& Image(uint16_t left, uint16_t top, uint16_t width, uint16_t height, bool localTable = false);
    CGifBuilder& Trailer();
    CGifBuilder& Raw(const std::string& bytes);

    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The decoder tests' JPEGs: quality 95 at 72 dots per inch unless a test
// says otherwise.
struct CJpegOptions : CJpegSettings
{
    CJpegOptions()
    {
        quality = 95;
        densityUnit = 1;
        densityX = 72;
        densityY = 72;
    }
};

// A progressive JPEG of the size, the rest as above.
inline CJpegOptions ProgressiveOptions(int width, int height, int components = 3, bool fullChroma = false)
{
    CJpegOptions options;
    options.width = width;
    options.height = height;
    options.components = components;
    options.fullChroma = fullChroma;
    options.progressive = true;
    return options;
}

}  // namespace fvt_test

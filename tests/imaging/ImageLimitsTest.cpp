#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"
#include "resources/strings/app.h"
#include "resources/strings/imaging.h"

#include "imaging/DecoderOrder.h"
#include "imaging/ImageDecoderLibPng.h"
#include "imaging/ImageLimits.h"
#include "imaging/ImageStream.h"
#include "imaging/Img.h"
#include "imaging/PngChunks.h"
#include "imaging/TiffDirectories.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace fvt_test;

std::string OnePixelRows()
{
    return CompressRows({std::string(4, '\xFF')});
}

// A real JPEG whose frame header then claims width x height.
std::string JpegClaiming(uint16_t width, uint16_t height)
{
    std::string bytes = WriteJpeg(CJpegOptions{}, [](int x, int y, int c) { return BYTE((x * 5 + y * 9 + c) & 0xFF); });
    const size_t frame = bytes.find("\xFF\xC0", 0, 2);
    if (frame != std::string::npos)
        bytes.replace(frame + 5, 4, std::string{char(height >> 8), char(height & 0xFF), char(width >> 8), char(width & 0xFF)});
    return bytes;
}

// A PNG whose text chunk, after the header chunk, says it holds length
// bytes.
std::string PngWithTextOf(uint32_t length)
{
    std::string png = PngFile({Ihdr(1, 1, 8, 6), {"tEXt", "Comment"}, {"IDAT", OnePixelRows()}, {"IEND", ""}});
    return png.replace(8 + 25, 4, BigEndian32(length));
}

// Pages each with its own sub-directories, more than a file may hold in
// all though the pages are not too many.
std::string TiffOfManySubDirectories()
{
    const int pages = 64;
    const int perPage = int(kMaxTiffDirectories) / pages;
    std::vector<CTiffDirectory> directories(static_cast<size_t>(pages * (1 + perPage)));
    for (int page = 0; page < pages; ++page) {
        CTiffDirectory& directory = directories[static_cast<size_t>(page)];
        directory.next = page + 1 < pages ? page + 1 : -1;
        for (int i = 0; i < perPage; ++i)
            directory.subDirectories.push_back(pages + page * perPage + i);
    }
    return TiffDirectories(directories);
}

// Pages whose sub-directories all lead, 256 ways at each step, down one
// ladder of sub-directories: walked once per way, the ladder would cost
// each page 256 to the fourth walks.
std::string TiffSharingOneLadder()
{
    const int pages = 1024;
    const int rungs = 4;
    std::vector<CTiffDirectory> directories(static_cast<size_t>(pages + rungs));
    for (int i = 0; i < pages + rungs; ++i) {
        CTiffDirectory& directory = directories[static_cast<size_t>(i)];
        directory.next = i + 1 < pages ? i + 1 : -1;
        if (i + 1 < pages + rungs)
            directory.subDirectories.assign(256, std::max(i + 1, pages));
    }
    return TiffDirectories(directories);
}

// A BMP file and info header stating width × height, and no pixels.
std::string BmpClaiming(int32_t width, int32_t height)
{
    const auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    return "BM" + le32(54) + le32(0) + le32(54) + le32(40) + le32(static_cast<uint32_t>(width)) +
           le32(static_cast<uint32_t>(height)) + std::string("\x01\0\x20\0", 4) + std::string(24, '\0');
}

}  // namespace

// Counts and sizes a header declares are checked against the file and a
// sane maximum before any decoder allocates for them; real files pass.
TEST(ImageLimitsTest, HeadersThatLieFailTheOpen)
{
    const struct
    {
        const char* name;
        std::string bytes;
        UINT error;
    } cases[] = {
        {"png size", PngFile({Ihdr(30000, 30000, 8, 6), {"IDAT", OnePixelRows()}, {"IEND", ""}}),
         IDS_IMAGE_SIZE_BEYOND_FILE},
        {"png beyond the maximum",
         PngFile({Ihdr(16385, 16385, 8, 6),
                  {"tEXt", "Comment" + std::string(20000, '\0')},
                  {"IDAT", OnePixelRows()},
                  {"IEND", ""}}),
         IDS_IMAGE_TOO_LARGE},
        {"jpeg size", JpegClaiming(60000, 60000), IDS_IMAGE_SIZE_BEYOND_FILE},
        {"gif logical screen", CGifBuilder().Header(65535, 65535).Image(0, 0, 1, 1).Trailer().Bytes(),
         IDS_IMAGE_TOO_LARGE},
        {"gif frame size",
         CGifBuilder().Header(4, 4).Image(0, 0, 1, 1).Comment("x").Image(0, 0, 30000, 30000).Trailer().Bytes(),
         IDS_IMAGE_SIZE_BEYOND_FILE},
        {"real gif",
         CGifBuilder().Header(4, 4).Netscape(0).GraphicControl(1, 5).Image(0, 0, 1, 1, true).Trailer().Bytes(), 0},
        {"apng frame count",
         PngFile({Ihdr(1, 1, 8, 6),
                  {"acTL", BigEndian32(2000000) + BigEndian32(0)},
                  {"fcTL", BigEndian32(0) + BigEndian32(1) + BigEndian32(1) + BigEndian32(0) + BigEndian32(0)
                               + std::string("\0\x01\0\x0A\0\0", 6)},
                  {"IDAT", OnePixelRows()},
                  {"IEND", ""}}),
         IDS_FRAME_COUNT_BEYOND_FILE},
        {"tiff directory pointing at itself", TiffFile({1, 0}), IDS_TIFF_DIRECTORY_LOOP},
        {"tiff chain back to its first", TiffFile({3, 0}), IDS_TIFF_DIRECTORY_LOOP},
        {"tiff exif directory pointing at its parent", TiffFile({1, -1, true}), IDS_TIFF_DIRECTORY_LOOP},
        {"tiff sub-directory leading back to the one above it", TiffDirectories({{-1, {1}}, {-1, {2}}, {-1, {1}}}),
         IDS_TIFF_DIRECTORY_LOOP},
        {"tiff of more directories than any reader walks", TiffOfManySubDirectories(), IDS_TIFF_TOO_MANY_DIRECTORIES},
        {"tiff of more pages than the platform's reader survives", TiffFile({int(kMaxTiffPages) + 1}),
         IDS_TIFF_TOO_MANY_PAGES},
        {"tiff size", TiffFile({1, -1, false, 100000, 100000}), IDS_IMAGE_TOO_LARGE},
        {"png text longer than the file", PngWithTextOf(0x7FFFFFFF), IDS_PNG_CHUNK_BEYOND_FILE},
        {"bmp size", BmpClaiming(100000, -100000), IDS_IMAGE_TOO_LARGE},
        {"real tiff of three pages", TiffFile({3}), 0},
        {"tiff of as many pages as the platform's reader survives", TiffFile({int(kMaxTiffPages)}), 0},
        {"tiff pages sharing one exif directory", TiffDirectories({{1, {2}}, {-1, {2}}, {}}), 0},
        {"tiff pages sharing one ladder of sub-directories", TiffSharingOneLadder(), 0},
        {"real png", WritePng({SolidFrame(2000, 1000, 0xFF204060)}), 0},
        {"real jpeg", JpegClaiming(16, 16), 0},
        {"real animation", AnimatedPng(4, 4, {{0, 0, 4, 4, 0xFF00FF00}, {0, 0, 4, 4, 0xFF0000FF}}, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ATL::CComPtr<IStream> stream = MemoryStream(c.bytes);
        std::shared_ptr<CImageDecoder> decoder;
        EXPECT_EQ(ThrownId([&] { decoder = OpenImageDecoder(L"file", stream, nullptr); }), c.error);
        EXPECT_EQ(decoder != nullptr, c.error == 0);
    }
}

// A file cut inside a chunk after its image data (a download cut short of
// its end) holds every pixel: it is shown. Cut before the image data, it is
// still refused; cut inside the image data, the decoder shows what came.
TEST(ImageLimitsTest, APngCutAfterItsImageDataShowsEveryPixel)
{
    const std::string rows = "\x10\x20\x30\x40\x50\x60";
    const std::string image = PngFile({Ihdr(2, 1, 8, 2), {"IDAT", CompressRows({rows})}});
    const std::string text = PngFile({{"tEXt", "Comment\0a text after the picture"}}).substr(8);
    const std::string end = PngFile({{"IEND", ""}}).substr(8);
    const struct
    {
        const char* name;
        std::string bytes;
        UINT error;
    } cases[] = {
        {"text cut", image + text.substr(0, 20), 0},
        {"text cut before its end", image + text.substr(0, text.size() - 2) + end, 0},
        {"end cut", image + end.substr(0, 9), 0},
        {"end without its CRC", image + end.substr(0, 8), 0},
        {"text cut before the image data", PngWithTextOf(4096), IDS_PNG_CHUNK_BEYOND_FILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ATL::CComPtr<IStream> stream = MemoryStream(c.bytes);
        std::shared_ptr<CImageDecoder> decoder;
        ASSERT_EQ(ThrownId([&] { decoder = OpenImageDecoder(L"cut.png", stream, nullptr); }), c.error);
        if (c.error != 0)
            continue;
        ATL::CComPtr<IWICBitmapSource> frame;
        ASSERT_EQ(ThrownId([&] { decoder->GetFrame(0, 0, &frame); }), 0u);
        BYTE pixels[6] = {};
        ASSERT_HRESULT_SUCCEEDED(frame->CopyPixels(nullptr, 6, 6, pixels));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(pixels), 6), "\x30\x20\x10\x60\x50\x40");
    }
}

TEST(ImageLimitsTest, ImageBuffersStopAtTheMaximum)
{
    CImg tooLarge(ImgFormat::RGBA32, 20000, 20000);
    EXPECT_EQ(ThrownId([&] { tooLarge.AllocBits(); }), IDS_IMAGE_TOO_LARGE);
    EXPECT_TRUE(tooLarge.m_bits.empty());
    EXPECT_EQ(ThrownId([] { CheckImageBytes(32768, 32768, 1); }), 0u);
    EXPECT_EQ(ThrownId([] { CheckImageBytes(-IDS_SLIDESHOW_FINISHED, 30000, 1); }), IDS_IMAGE_TOO_LARGE);
    EXPECT_EQ(ThrownId([] { CheckImageBytes(INT64_MAX, INT64_MAX, 4); }), IDS_IMAGE_TOO_LARGE);
    EXPECT_EQ(ThrownId([] { CheckImageFitsFile(INT64_MAX, 2, 10); }), IDS_IMAGE_SIZE_BEYOND_FILE);
    // A JPEG decoded at 1/8 needs an eighth of each side.
    EXPECT_EQ(ThrownId([] { CheckReducedImageBytes(60000, 60000, 3); }), 0u);
    EXPECT_EQ(ThrownId([] { CheckReducedImageBytes(60000, 60000, 0); }), IDS_IMAGE_TOO_LARGE);
    EXPECT_EQ(ThrownId([] { CheckFrameCountFitsFile(3, 54, 162); }), 0u);
    EXPECT_EQ(ThrownId([] { CheckFrameCountFitsFile(4, 54, 162); }), IDS_FRAME_COUNT_BEYOND_FILE);
}

// After a frame failed, libpng cannot read on: every later frame gives the
// same error rather than reading from a broken state.
TEST(ImageLimitsTest, AFailedAnimationFrameFailsEveryLaterOne)
{
    const CApngFrame green{0, 0, 4, 4, 0xFF00FF00};
    const CApngFrame blue{0, 0, 4, 4, 0xFF0000FF};
    std::string bytes = AnimatedPng(4, 4, {green, blue, green, blue}, 0);
    // A wrong checksum in the data of frame 2 (the second frame data chunk).
    const size_t second = bytes.find("fdAT", bytes.find("fdAT") + 4);
    ASSERT_NE(second, std::string::npos);
    bytes[second + 8] = static_cast<char>(bytes[second + 8] ^ 0x55);
    CImageDecoderLibPng decoder;
    decoder.CreateFromStream(L"broken.png", MemoryStream(bytes), nullptr);
    ASSERT_EQ(decoder.GetFrameCount(), 4u);
    for (const UINT index : {0u, 1u}) {
        ATL::CComPtr<IWICBitmapSource> frame;
        EXPECT_EQ(ThrownId([&] { decoder.GetFrame(index, 0, &frame); }), 0u);
        EXPECT_TRUE(frame);
    }
    for (const UINT index : {2u, 3u, 2u}) {
        SCOPED_TRACE(index);
        ATL::CComPtr<IWICBitmapSource> frame;
        EXPECT_EQ(ThrownId([&] { decoder.GetFrame(index, 0, &frame); }), IDS_LIBPNG_ERROR);
    }
}

// A text that inflates past the bound would be read whole by the platform's
// PNG decoder: libpng reads such a file, skips the text and shows the
// pixels. A file whose texts are small stays with the platform's decoder.
TEST(ImageLimitsTest, APngWhoseTextInflatesPastTheBoundIsReadWithoutIt)
{
    const std::string zeros(static_cast<size_t>(kMaxMetadataBytes) + 1, '\0');
    uLongf packedSize = compressBound(static_cast<uLong>(zeros.size()));
    std::string packed(packedSize, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uLong>(zeros.size()), 9),
              Z_OK);
    packed.resize(packedSize);
    const std::string rows = "\x10\x20\x30\x40\x50\x60";
    const struct
    {
        const char* name;
        CPngChunk text;
        bool skipped;
    } cases[] = {
        {"zTXt", {"zTXt", std::string("Comment\0\0", 9) + packed}, true},
        {"iTXt compressed", {"iTXt", std::string("Comment\0\x01\0\0\0", 12) + packed}, true},
        {"iCCP", {"iCCP", std::string("Profile\0\0", 9) + packed}, true},
        {"small zTXt", {"zTXt", std::string("Comment\0\0", 9) + packed.substr(0, 32)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ATL::CComPtr<IStream> stream = MemoryStream(StillPng(2, 1, 8, 2, {rows}, {c.text}));
        EXPECT_EQ(CheckPngChunks(stream), c.skipped);
        std::shared_ptr<CImageDecoder> decoder;
        ASSERT_EQ(ThrownId([&] { decoder = OpenImageDecoder(L"file.png", stream, nullptr); }), 0u);
        EXPECT_EQ(dynamic_cast<CImageDecoderLibPng*>(decoder.get()) != nullptr, c.skipped);
        ATL::CComPtr<IWICBitmapSource> frame;
        ASSERT_EQ(ThrownId([&] { decoder->GetFrame(0, 0, &frame); }), 0u);
        WICPixelFormatGUID format = {};
        ASSERT_HRESULT_SUCCEEDED(frame->GetPixelFormat(&format));
        EXPECT_TRUE(IsEqualGUID(format, GUID_WICPixelFormat24bppBGR));
        BYTE pixels[6] = {};
        ASSERT_HRESULT_SUCCEEDED(frame->CopyPixels(nullptr, 6, 6, pixels));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(pixels) + 3, 3), "\x60\x50\x40");
    }
}

/*
 * Runs small PNG and APNG files, built chunk by chunk in memory, through CImageDecoderLibPng. A
 * test opens a stream with CreateFromStream, asks for frames by index, and compares their bytes,
 * metadata or thrown error ids with known values. Frames are decoded on demand and in file order,
 * so several tests vary which frame is asked for first and when Finalize is called. The decoder
 * must also leave a stream it refuses where it found it.
 */
#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "foundation/Terminable.h"
#include "imaging/ImageDecoderLibPng.h"
#include "imaging/ImageStream.h"
#include "imaging/WicMetadataQuery.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::AnimatedPng;
using fvt_test::CApngFrame;
using fvt_test::ThrownId;
using fvt_test::MemoryStream;
using fvt_test::StillPng;

// Reports cancellation from the very first query, so an operation that checks it at all must stop.
class CCancelled : public CTerminable
{
public:
    bool IsTerminated() const override { return true; }
};

// The pixel bytes of a whole frame.
std::vector<BYTE> FrameBytes(IWICBitmapSource* source, UINT& stride)
{
    UINT width = 0, height = 0;
    EXPECT_HRESULT_SUCCEEDED(source->GetSize(&width, &height));
    WICPixelFormatGUID format = {};
    EXPECT_HRESULT_SUCCEEDED(source->GetPixelFormat(&format));
    // Only two formats are told apart from the rest, and any other is taken to have four bytes a
    // pixel. A test that brings in a format of another width has to extend this, or the stride
    // will be wrong.
    const UINT bytesPerPixel = IsEqualGUID(format, GUID_WICPixelFormat8bppGray) ? 1
                               : IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) ? 3 : 4;
    stride = width * bytesPerPixel;
    std::vector<BYTE> bytes(static_cast<size_t>(stride) * height);
    // A null rectangle means the whole frame. The stride has no padding, so the buffer is exactly
    // stride * height bytes.
    EXPECT_HRESULT_SUCCEEDED(source->CopyPixels(nullptr, stride, static_cast<UINT>(bytes.size()), bytes.data()));
    return bytes;
}

// Each call starts from an empty pointer, and a failed GetFrame leaves by exception, so callers
// wrap this in ThrownId to check the error.
ATL::CComPtr<IWICBitmapSource> Frame(CImageDecoder& decoder, UINT index)
{
    ATL::CComPtr<IWICBitmapSource> frame;
    decoder.GetFrame(index, 0, &frame);
    return frame;
}

// Reads the first four bytes as a little-endian number, so a BGRA pixel becomes 0xAARRGGBB: bytes
// 00 00 FF FF give 0xFFFF0000, opaque red. The frame must have four bytes a pixel. Alpha is
// widened to unsigned before the shift, as 0xFF << 24 does not fit an int.
uint32_t FirstPixel(IWICBitmapSource* frame)
{
    UINT stride = 0;
    const std::vector<BYTE> bytes = FrameBytes(frame, stride);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

struct ColorTypeCase
{
    const char* name;
    int bitDepth;
    // The number from the PNG header: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
    int colorType;
    std::string row;  // one row of 2 pixels
    // Chunks the row needs in order to be understood, such as the palette and its transparency.
    std::vector<fvt_test::CPngChunk> extra;
    GUID format;
    std::vector<BYTE> firstPixel;  // as decoded
};

TEST(ImageDecoderLibPng, DecodesEachColorTypeAndDepthToAWicFormat)
{
    // Two entries, 10 20 30 and 40 50 60. The palette rows start with index 1, so the first pixel
    // is the second entry, 60 50 40 in BGR order.
    const fvt_test::CPngChunk palette = {"PLTE", std::string("\x10\x20\x30\x40\x50\x60", 6)};
    // Samples of 16 bits keep their high byte, so AB CD becomes AB, and a set 1-bit sample becomes
    // FF. In the transparent palette the second alpha value, 40, belongs to index 1. In the last
    // case grey 5 is the transparent colour, so the first pixel gets alpha 0.
    const std::vector<ColorTypeCase> cases = {
        {"grey 1-bit", 1, 0, std::string("\x80", 1), {}, GUID_WICPixelFormat8bppGray, {0xFF}},
        {"grey 8-bit", 8, 0, std::string("\x7F\x00", 2), {}, GUID_WICPixelFormat8bppGray, {0x7F}},
        {"grey 16-bit", 16, 0, std::string("\xAB\xCD\x00\x00", 4), {}, GUID_WICPixelFormat8bppGray, {0xAB}},
        {"RGB 8-bit", 8, 2, std::string("\x11\x22\x33\0\0\0", 6), {}, GUID_WICPixelFormat24bppBGR, {0x33, 0x22, 0x11}},
        {"RGBA 16-bit", 16, 6, std::string("\x11\x00\x22\x00\x33\x00\x80\x00", 8) + std::string(8, '\0'), {},
         GUID_WICPixelFormat32bppBGRA, {0x33, 0x22, 0x11, 0x80}},
        {"palette", 8, 3, std::string("\x01\x00", 2), {palette}, GUID_WICPixelFormat24bppBGR, {0x60, 0x50, 0x40}},
        {"palette with transparency", 8, 3, std::string("\x01\x00", 2),
         {palette, {"tRNS", std::string("\xFF\x40", 2)}}, GUID_WICPixelFormat32bppBGRA, {0x60, 0x50, 0x40, 0x40}},
        {"grey with alpha", 8, 4, std::string("\x50\x90\0\0", 4), {}, GUID_WICPixelFormat32bppBGRA,
         {0x50, 0x50, 0x50, 0x90}},
        // Expanded, it would be grey with alpha, which has no WIC format.
        {"grey with a transparent colour", 8, 0, std::string("\x05\x07", 2),
         {{"tRNS", std::string("\x00\x05", 2)}}, GUID_WICPixelFormat32bppBGRA, {0x05, 0x05, 0x05, 0x00}},
    };
    for (const ColorTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = StillPng(2, 1, c.bitDepth, c.colorType, {c.row}, c.extra);
        CImageDecoderLibPng decoder;
        decoder.CreateFromStream(L"", MemoryStream(file), nullptr);
        EXPECT_EQ(decoder.GetFrameCount(), 1u);
        ATL::CComPtr<IWICBitmapSource> frame = Frame(decoder, 0);
        WICPixelFormatGUID format = {};
        ASSERT_HRESULT_SUCCEEDED(frame->GetPixelFormat(&format));
        EXPECT_TRUE(IsEqualGUID(format, c.format));
        UINT stride = 0;
        const std::vector<BYTE> bytes = FrameBytes(frame, stride);
        EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + c.firstPixel.size()), c.firstPixel);
    }
}

TEST(ImageDecoderLibPng, RefusesWhatItCannotOpenAndRestoresTheStream)
{
    const std::string still = StillPng(1, 1, 8, 0, {std::string(1, '\0')});
    struct Case
    {
        const char* name;
        std::string bytes;
        bool animatedOnly;
        UINT id;
    };
    // The error tells how far opening got. Five bytes are fewer than the 8-byte signature, so
    // reading fails before anything can be compared. Twenty bytes hold the signature and part of
    // the header chunk, so the failure comes from libpng.
    const Case cases[] = {
        {"a still PNG in animated-only mode", still, true, IDS_WIC_FAILED_CREATE_DECODER_STREAM},
        {"not a PNG", "GIF89a and more bytes", false, IDS_WIC_FAILED_CREATE_DECODER_STREAM},
        {"five bytes", "\x89PNG\r", false, IDS_FAILED_READ_STREAM},
        {"a cut header", still.substr(0, 20), false, IDS_LIBPNG_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image starts at byte 3, so the decoder has to work from the current position and not
        // from the start of the stream. After the failure it must be back at 3, where another
        // decoder could try.
        ATL::CComPtr<IStream> stream = MemoryStream("xyz" + c.bytes);
        SeekStream(stream, 3, STREAM_SEEK_SET);
        CImageDecoderLibPng decoder;
        // The mode is set before opening, because it decides whether CreateFromStream accepts a
        // still image.
        decoder.SetAnimatedOnly(c.animatedOnly);
        EXPECT_EQ(ThrownId([&] { decoder.CreateFromStream(L"", stream, nullptr); }), c.id);
        EXPECT_EQ(GetStreamPosition(stream), 3u);
    }
}

TEST(ImageDecoderLibPng, CancelledReadEndsWithTheCancellation)
{
    const std::string still = StillPng(1, 1, 8, 0, {std::string(1, '\0')});
    CCancelled cancelled;
    CImageDecoderLibPng decoder;
    EXPECT_EQ(ThrownId([&] { decoder.CreateFromStream(L"", MemoryStream(still), &cancelled); }),
              IDS_TERMINATED_BY_USER);
}

// The first five values of a frame are left, top, width, height and colour as 0xAARRGGBB, and the
// next two are the delay as a fraction of a second. The second and third frames are smaller than
// the 4 by 4 canvas, which lets the tests tell a raw frame from a composed one.
std::vector<CApngFrame> ThreeFrames()
{
    return {{0, 0, 4, 4, 0xFFFF0000, 1, 10}, {1, 1, 2, 2, 0xFF00FF00, 1, 30, 1, 1}, {0, 2, 4, 2, 0x800000FF, 7, 0, 2, 1}};
}

TEST(ImageDecoderLibPng, DecodesEveryFrameOfAnAnimationUncomposed)
{
    const std::string file = AnimatedPng(4, 4, ThreeFrames(), 5);
    CImageDecoderLibPng decoder;
    decoder.SetAnimatedOnly(true);
    decoder.CreateFromStream(L"", MemoryStream(file), nullptr);
    ASSERT_EQ(decoder.GetFrameCount(), 3u);
    // Asking for the last frame first decodes those before it.
    ATL::CComPtr<IWICBitmapSource> last = Frame(decoder, 2);
    UINT width = 0, height = 0;
    ASSERT_HRESULT_SUCCEEDED(last->GetSize(&width, &height));
    EXPECT_EQ(width, 4u);
    // The frame has its own height of 2 and not the canvas height of 4, and its half-transparent
    // blue is not blended with the frames below.
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(FirstPixel(last), 0x800000FFu);
    // Going back after the last frame must work too, so frames already passed have to stay
    // available.
    EXPECT_EQ(FirstPixel(Frame(decoder, 0)), 0xFFFF0000u);
    ATL::CComPtr<IWICBitmapSource> second = Frame(decoder, 1);
    ASSERT_HRESULT_SUCCEEDED(second->GetSize(&width, &height));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(FirstPixel(second), 0xFF00FF00u);
    EXPECT_EQ(ThrownId([&] { Frame(decoder, 3); }), IDS_WIC_FAILED_GET_FRAME);

    // Frames and readers outlive the decoder's data.
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    // The reader is taken before Finalize and queried after it, as the frame in last is.
    GetFrameMetadataReader(decoder, 2, reader);
    decoder.Finalize();
    EXPECT_EQ(FirstPixel(last), 0x800000FFu);
    PROPVARIANT value;
    PropVariantInit(&value);
    // Starts at 0, so the 2 below can only come from the third frame's top position.
    USHORT top = 0;
    EXPECT_TRUE(wic::QueryUShort(reader, value, L"/imgdesc/Top", top, 0, 0xFFFF));
    EXPECT_EQ(top, 2);
    PropVariantClear(&value);
}

TEST(ImageDecoderLibPng, FinalizeAfterAnyNumberOfFramesReadsToTheEnd)
{
    const std::string file = AnimatedPng(4, 4, ThreeFrames(), 0);
    // Covers Finalize with no frame read, after the first, after the second and after the last. An
    // id of 0 means that nothing was thrown.
    for (UINT read = 0; read <= 3; ++read) {
        SCOPED_TRACE(read);
        CImageDecoderLibPng decoder;
        decoder.CreateFromStream(L"", MemoryStream(file), nullptr);
        if (read > 0)
            Frame(decoder, read - 1);
        EXPECT_EQ(ThrownId([&] { decoder.Finalize(); }), 0u);
        // After Finalize the count is 1, although the animation has three frames.
        EXPECT_EQ(decoder.GetFrameCount(), 1u);
    }
}

TEST(ImageDecoderLibPng, LeavesOutADefaultImageThatIsNotAFrame)
{
    // An opaque white image that the file carries outside its animation. If it were taken for a
    // frame, the count would be 4 and frame 0 would be white and not red.
    const uint32_t hidden = 0xFFFFFFFF;
    const std::string file = AnimatedPng(4, 4, ThreeFrames(), 0, &hidden);
    CImageDecoderLibPng decoder;
    decoder.SetAnimatedOnly(true);
    decoder.CreateFromStream(L"", MemoryStream(file), nullptr);
    ASSERT_EQ(decoder.GetFrameCount(), 3u);
    EXPECT_EQ(FirstPixel(Frame(decoder, 0)), 0xFFFF0000u);
    EXPECT_EQ(FirstPixel(Frame(decoder, 1)), 0xFF00FF00u);
    EXPECT_EQ(FirstPixel(Frame(decoder, 2)), 0x800000FFu);
}

TEST(ImageDecoderLibPng, TruncatedAnimationFailsWithTheLibpngError)
{
    const std::string file = AnimatedPng(4, 4, ThreeFrames(), 0);
    // The end chunk takes 12 bytes, so the cut also removes 28 bytes before it. Opening and the
    // first frame still work, and the error appears only when the last frame is asked for.
    const std::string cut = file.substr(0, file.size() - 40);
    CImageDecoderLibPng decoder;
    decoder.CreateFromStream(L"", MemoryStream(cut), nullptr);
    Frame(decoder, 0);
    EXPECT_EQ(ThrownId([&] { Frame(decoder, 2); }), IDS_LIBPNG_ERROR);
}

TEST(ImageDecoderLibPng, ReportsResolutionAndAnimationInItsReaders)
{
    // 3780 pixels per metre in both directions, with the final byte 1 naming the metre as unit:
    // 3780 * 0.0254 = 96.012 dpi.
    const fvt_test::CPngChunk phys = {"pHYs", fvt_test::BigEndian32(3780) + fvt_test::BigEndian32(3780) + '\x01'};
    CImageDecoderLibPng decoder;
    decoder.CreateFromStream(L"", MemoryStream(StillPng(1, 1, 8, 0, {std::string(1, '\0')}, {phys})), nullptr);
    double dpiX = 0, dpiY = 0;
    ASSERT_HRESULT_SUCCEEDED(Frame(decoder, 0)->GetResolution(&dpiX, &dpiY));
    EXPECT_NEAR(dpiX, 96.012, 1e-9);

    // The same decoder object is opened a second time, so nothing of the still image may show in
    // the results that follow.
    decoder.CreateFromStream(L"", MemoryStream(AnimatedPng(4, 4, ThreeFrames(), 5)), nullptr);
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    GetImageMetadataReader(decoder, reader);
    PROPVARIANT value;
    PropVariantInit(&value);
    USHORT number = 0;
    EXPECT_TRUE(wic::QueryUShort(reader, value, L"/acTL/NumFrames", number, 0, 0xFFFF));
    EXPECT_EQ(number, 3);
    EXPECT_TRUE(wic::QueryUShort(reader, value, L"/acTL/NumPlays", number, 0, 0xFFFF));
    EXPECT_EQ(number, 5);
    GetFrameMetadataReader(decoder, 1, reader);
    // The second frame's delay is 1/30 of a second, or 3.33 hundredths, and is reported as the
    // whole number 3.
    EXPECT_TRUE(wic::QueryUShort(reader, value, L"/grctlext/Delay", number, 0, 0xFFFF));
    EXPECT_EQ(number, 3);
    EXPECT_TRUE(wic::QueryUShort(reader, value, L"/imgdesc/Left", number, 0, 0xFFFF));
    EXPECT_EQ(number, 1);
    PropVariantClear(&value);
    // Frames are numbered 0 to 2, so 3 is the first index out of range.
    EXPECT_EQ(ThrownId([&] { GetFrameMetadataReader(decoder, 3, reader); }), IDS_WIC_FAILED_GET_FRAME_METADATA_READER);
    ATL::CComPtr<IWICBitmapSource> thumbnail;
    EXPECT_EQ(ThrownId([&] { decoder.GetThumbnail(0, &thumbnail); }), IDS_WIC_FAILED_GET_FRAME_THUMBNAIL);
}

TEST(ImageDecoderLibPng, ColorContextComesFromTheSrgbChunk)
{
    CImageDecoderLibPng decoder;
    decoder.CreateFromStream(L"", MemoryStream(StillPng(1, 1, 8, 0, {std::string(1, '\0')}, {{"sRGB", std::string(1, '\0')}})),
                             nullptr);
    ATL::CComPtr<IWICColorContext> context;
    decoder.GetColorContext(0, &context);
    ASSERT_TRUE(context);
    UINT space = 0;
    ASSERT_HRESULT_SUCCEEDED(context->GetExifColorSpace(&space));
    // In EXIF the colour space value 1 means sRGB.
    EXPECT_EQ(space, 1u);
    // A still image has only frame 0. The failed call must also leave the pointer empty and not
    // holding the context of the earlier call.
    EXPECT_EQ(ThrownId([&] { decoder.GetColorContext(1, &context); }), IDS_WIC_FAILED_GET_FRAME_COLOR_PROFILE);
    EXPECT_FALSE(context);
}

}  // namespace

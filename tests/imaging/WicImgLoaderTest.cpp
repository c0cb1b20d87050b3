/*
 * Checks how an encoded stream or a single frame becomes an image: choosing a pixel format from
 * those the caller accepts, converting to it, applying the EXIF orientation, and carrying over the
 * resolution. Load starts from a stream and LoadFrame from a ready bitmap source, while
 * ChooseFormat shows the choice alone. Most inputs are built in memory with known pixels, so the
 * expected values follow from the bytes written. A loader is set up through its members, which
 * must be assigned before the load call.
 */
#include "imaging/WicImgLoader.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "ImagingTestUtil.h"
#include "foundation/Terminable.h"
#include "imaging/WicFactory.h"
#include "imaging/Dib.h"
#include "imaging/IjgSource.h"
#include "imaging/WicSources.h"
#include "support/DocumentedFlipRotator.h"
#include "support/JpegWriter.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ATL::CComPtr;
using fvt_test::ThrownId;
using fvt_test::PixelAt;

// A 3 x 2 picture whose every pixel differs, so any flip or turn shows.
const uint32_t kPicture[6] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006};

// The PNG is lossless, so the loaded pixels can be compared with kPicture exactly.
std::string PicturePng()
{
    fvt_test::CPngFrame frame;
    frame.width = 3;
    frame.height = 2;
    frame.pixels.assign(std::begin(kPicture), std::end(kPicture));
    return fvt_test::WritePng({frame});
}

// The stored point shown at (x, y) for an EXIF orientation (w x h stored).
POINT StoredPoint(int orientation, int x, int y, int w, int h)
{
    // Works backwards, from shown to stored, so a test can walk the result and look up what
    // belongs there. With orientation 6 and 3 x 2 stored pixels, shown (0, 0) comes from stored
    // (0, 1), the bottom left, which is a clockwise quarter turn. Orientations 5 to 8 swap the
    // axes, so there x runs up to h - 1 and y up to w - 1.
    switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {y, h - 1 - x};
    case 7: return {w - 1 - y, h - 1 - x};
    case 8: return {w - 1 - y, x};
    default: return {x, y};
    }
}

// The 3 and 2 are the stored size of kPicture, not the shown size, which is 2 x 3 for a turned
// picture.
uint32_t ShownPixel(int orientation, int x, int y)
{
    const POINT stored = StoredPoint(orientation, x, y, 3, 2);
    return kPicture[stored.y * 3 + stored.x];
}

TEST(WicImgLoader, OrientsTheFrameWhileCopying)
{
    const std::string png = PicturePng();
    // 0 and 9 lie outside the EXIF range of 1 to 8 and must be treated like 1, unturned.
    for (int orientation = 0; orientation <= 9; ++orientation) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        wic::CImgLoader loader;
        // Accepted formats are a bit mask, and bit 0 stands for RGBA32.
        loader.m_formats = 1;
        loader.m_orientation = orientation;
        auto img = loader.Load(fvt_test::MemoryStream(png));
        ASSERT_EQ(img->m_format, ImgFormat::RGBA32);
        const bool turned = orientation >= 5 && orientation <= 8;
        ASSERT_EQ(img->m_w, turned ? 2 : 3);
        ASSERT_EQ(img->m_h, turned ? 3 : 2);
        for (int y = 0; y < img->m_h; ++y)
            for (int x = 0; x < img->m_w; ++x)
                EXPECT_EQ(PixelAt(*img, x, y), ShownPixel(orientation, x, y)) << "pixel " << x << "," << y;
    }
}

// Windows' flip/rotator reads, for every band asked of it, the rows of its
// source that the band's pixels come from: whole columns for a quarter turn.
// A JPEG source decodes again from the top whenever it is asked to go back
// up, yet a photograph in any orientation is decoded once, at full size and
// at an eighth, and shown as stored.
TEST(WicImgLoader, AJpegIsDecodedOnceWhateverTheFlipRotatorReads)
{
    fvt_test::CJpegSettings settings;
    // Tall once turned: its rows span many bands of the copy, at an eighth too.
    settings.width = 2048;
    settings.height = 256;
    // The value depends on the column, the row and the channel, so a swapped axis or a shifted
    // band shows up as wrong pixels.
    const std::string jpeg = fvt_test::WriteJpeg(settings, [](int x, int y, int c) {
        return static_cast<BYTE>((x * 7 + y * 13 + c * 85) ^ (x >> 3));
    });
    const CDocumentedFlipRotators documented;
    for (const UINT shift : {0u, 3u}) {
        // The reference is decoded at the same scale as the source under test: 2048 x 256 for
        // shift 0 and 256 x 32 for shift 3. Comparing with the decoder's own output instead of the
        // pattern keeps the JPEG loss out of the result.
        const fvt_test::CDecodedJpeg stored = fvt_test::DecodeJpeg(jpeg, 1 << shift);
        for (int orientation = 2; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << "1/" << (1 << shift) << ", orientation " << orientation);
            CComPtr<IWICBitmapSource> source;
            wic::CreateIjgSource(fvt_test::MemoryStream(jpeg), shift, source);
            wic::CImgLoader loader;
            loader.m_formats = ImgFormatBit(ImgFormat::RGBA32);
            loader.m_orientation = orientation;
            // The counter is static and keeps growing over all sources, so only the difference
            // means something. It is read after the source is created, which limits the check to
            // decodes made by the load.
            const LONG before = wic::CIjgSource::GetDecodeCount();
            const auto img = loader.LoadFrame(source, nullptr, nullptr);
            EXPECT_EQ(wic::CIjgSource::GetDecodeCount() - before, 1);
            const bool turned = orientation >= 5;
            ASSERT_EQ(img->m_w, turned ? stored.height : stored.width);
            ASSERT_EQ(img->m_h, turned ? stored.width : stored.height);
            // Mismatches are counted and checked once, since a full-size image has 524288 pixels
            // and a failure for each would flood the log.
            int wrong = 0;
            for (int y = 0; y < img->m_h; ++y) {
                for (int x = 0; x < img->m_w; ++x) {
                    const POINT p = StoredPoint(orientation, x, y, stored.width, stored.height);
                    // The reference rows are packed, three bytes per pixel without padding.
                    const size_t at = (static_cast<size_t>(p.y) * stored.width + p.x) * 3;
                    // The step through BYTE keeps a sample above 127 from being sign-extended into
                    // the other channels if samples are plain chars.
                    const auto rgb = [&](int c) { return static_cast<uint32_t>(static_cast<BYTE>(stored.samples[at + c])); };
                    wrong += PixelAt(*img, x, y) != (0xFF000000u | rgb(0) << 16 | rgb(1) << 8 | rgb(2));
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(WicImgLoader, OrientationTransformTable)
{
    // The values are WICBitmapTransformOptions: 1, 2 and 3 are turns by 90, 180 and 270 degrees, 8
    // is a horizontal and 16 a vertical flip. The mirrored quarter turns combine two of them, so
    // orientation 5 is 8 + 3 = 11 and orientation 7 is 8 + 1 = 9.
    const int expected[] = {0, 0, 8, 2, 16, 11, 1, 9, 3, 0};
    for (int orientation = 0; orientation <= 9; ++orientation)
        EXPECT_EQ(wic::OrientationToTransform(orientation), expected[orientation]) << orientation;
}

fvt_test::CRawPixels Pixels(const GUID& format, UINT width, UINT height, UINT bytesPerPixel)
{
    fvt_test::CRawPixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.format = format;
    // Rows are rounded up to a multiple of 4 bytes: two 3-byte pixels take 6 and get 8. The bytes
    // start at 0, so callers set only the pixels they care about.
    pixels.stride = (width * bytesPerPixel + 3) & ~3u;
    pixels.bytes.assign(static_cast<size_t>(pixels.stride) * height, 0);
    return pixels;
}

// Real files made by WIC's encoders, loaded into RGBA32.
TEST(WicImgLoader, LoadsRealFilesIntoRgba)
{
    auto bgr = Pixels(GUID_WICPixelFormat24bppBGR, 2, 2, 3);
    // Only the top row is filled. The bytes are blue first, so 10 20 30 is expected as 0xFF302010.
    const BYTE bgrBytes[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    std::memcpy(bgr.bytes.data(), bgrBytes, 6);

    auto indexed = Pixels(GUID_WICPixelFormat8bppIndexed, 2, 2, 1);
    indexed.palette = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
    indexed.bytes[0] = 1;
    indexed.bytes[1] = 2;
    // Byte 4 is the start of the second row, because a row of two 1-byte pixels is padded to four.
    indexed.bytes[4] = 3;

    auto bits = Pixels(GUID_WICPixelFormat1bppIndexed, 2, 2, 1);
    bits.palette = {0xFF000000, 0xFFFFFFFF};
    // One bit per pixel with the leftmost in the highest bit: 0x40 is index 0 and then index 1.
    bits.bytes[0] = 0x40;  // black, white

    auto cmyk = Pixels(GUID_WICPixelFormat32bppCMYK, 2, 2, 4);
    const BYTE cmykBytes[] = {0, 0, 0, 0, 0, 255, 255, 0};  // white, red
    std::memcpy(cmyk.bytes.data(), cmykBytes, sizeof(cmykBytes));

    struct Case
    {
        const char* name;
        GUID container;
        const fvt_test::CRawPixels* pixels;
        uint32_t topLeft;
        uint32_t topRight;
        int tolerance;
    };
    const Case cases[] = {
        {"bmp", GUID_ContainerFormatBmp, &bgr, 0xFF302010, 0xFF605040, 0},
        {"tiff", GUID_ContainerFormatTiff, &bgr, 0xFF302010, 0xFF605040, 0},
        {"gif", GUID_ContainerFormatGif, &indexed, 0xFF445566, 0xFF778899, 0},
        {"png", GUID_ContainerFormatPng, &indexed, 0xFF445566, 0xFF778899, 0},
        {"1-bit bmp", GUID_ContainerFormatBmp, &bits, 0xFF000000, 0xFFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These containers keep the pixels exactly, so the colours below are compared without a
        // tolerance.
        const std::string file = fvt_test::EncodeImage(c.container, *c.pixels);
        wic::CImgLoader loader;
        loader.m_formats = 1;
        auto img = loader.Load(fvt_test::MemoryStream(file));
        ASSERT_EQ(img->m_format, ImgFormat::RGBA32);
        ASSERT_EQ(img->m_w, 2);
        EXPECT_EQ(PixelAt(*img, 0, 0), c.topLeft);
        EXPECT_EQ(PixelAt(*img, 1, 0), c.topRight);
    }
}

TEST(WicImgLoader, LoadsJpegWithinTolerance)
{
    auto bgr = Pixels(GUID_WICPixelFormat24bppBGR, 8, 8, 3);
    // Eight 3-byte pixels make 24 bytes, already a multiple of 4, so stepping by 3 through the
    // buffer stays aligned to pixels in every row.
    for (size_t i = 0; i < bgr.bytes.size(); i += 3) {
        bgr.bytes[i] = 0x20;
        bgr.bytes[i + 1] = 0x80;
        bgr.bytes[i + 2] = 0xC0;
    }
    const std::string jpeg = fvt_test::EncodeImage(GUID_ContainerFormatJpeg, bgr);
    wic::CImgLoader loader;
    loader.m_formats = 1;
    auto img = loader.Load(fvt_test::MemoryStream(jpeg));
    ASSERT_EQ(img->m_w, 8);
    const uint32_t pixel = PixelAt(*img, 4, 4);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    // JPEG is lossy even for a single colour, so a small deviation is accepted, but alpha must be
    // exactly opaque.
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0xC0, 6);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 0x80, 6);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 0x20, 6);
}

// A CMYK JPEG comes out opaque RGBA: the decoder gives CMYK pixels and the
// loader converts them.
TEST(WicImgLoader, LoadsCmykJpeg)
{
    fvt_test::CJpegSettings cmyk;
    cmyk.width = cmyk.height = 8;
    cmyk.components = 4;
    cmyk.quality = 100;
    // A grey of black ink only.
    const std::string jpeg = fvt_test::WriteJpeg(cmyk, [](int, int, int c) -> BYTE { return c == 3 ? 0x80 : 0; });
    // First makes sure that the system decoder delivers CMYK for this file. If it converted to RGB
    // on its own, the loader's conversion would not be exercised.
    CComPtr<IWICBitmapDecoder> decoder;
    ASSERT_EQ(wic::GetImagingFactory()->CreateDecoderFromStream(fvt_test::MemoryStream(jpeg), nullptr,
                                                                 WICDecodeMetadataCacheOnDemand, &decoder),
              S_OK);
    CComPtr<IWICBitmapFrameDecode> frame;
    ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
    GUID format = {};
    frame->GetPixelFormat(&format);
    ASSERT_TRUE(IsEqualGUID(format, GUID_WICPixelFormat32bppCMYK));

    wic::CImgLoader loader;
    loader.m_formats = 1;
    auto img = loader.Load(fvt_test::MemoryStream(jpeg));
    ASSERT_EQ(img->m_format, ImgFormat::RGBA32);
    ASSERT_EQ(img->m_w, 8);
    const uint32_t pixel = PixelAt(*img, 3, 3);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    const int red = (pixel >> 16) & 0xFF;
    const int green = (pixel >> 8) & 0xFF;
    const int blue = pixel & 0xFF;
    // Black ink alone must give a neutral grey. Only the balance of the channels is checked, not
    // how dark the grey is.
    EXPECT_NEAR(red, green, 4);
    EXPECT_NEAR(green, blue, 4);

    // When the caller accepts nothing but CMYK, the inks stay as they are.
    loader.m_formats = ImgFormatBit(ImgFormat::CMYK32);
    auto kept = loader.Load(fvt_test::MemoryStream(jpeg));
    EXPECT_EQ(kept->m_format, ImgFormat::CMYK32);
}

TEST(WicImgLoader, UndecodableStreamIs53975)
{
    wic::CImgLoader loader;
    EXPECT_EQ(ThrownId([&] { loader.Load(fvt_test::MemoryStream("not an image at all")); }),
              IDS_WIC_FAILED_CREATE_DECODER_STREAM);
}

// A raw frame of the given format, 2 x 1 pixels.
CComPtr<IWICBitmapSource> RawFrame(const GUID& format, const std::vector<WICColor>& palette = {})
{
    // One row of 16 bytes is enough for two pixels of the widest format used here, 5 bytes each.
    // For an indexed format the second pixel has index 255, beyond the short palettes below, so
    // those frames are used for choosing a format and not for loading.
    std::vector<BYTE> bits(16, 0xFF);
    bits[0] = 0;  // the first pixel's first byte
    CComPtr<IWICBitmapSource> owner;
    fvt_test::RawSource({2, 1, format, 16, bits, palette}, owner);
    return owner;
}

// A 1-bit indexed frame with a black and white palette.
CComPtr<IWICBitmapSource> BitsFrame()
{
    CComPtr<IWICBitmapSource> owner;
    auto* source = wic::CreateDibSource(owner);
    source->m_dib = std::make_shared<CDib>();
    // CreateBits takes no arguments, so the header with the size, 1 bit per pixel and 2 colours
    // has to exist first.
    EXPECT_TRUE(source->m_dib->CreateInfoHeader(2, 1, 1, 2, BI_RGB));
    EXPECT_TRUE(source->m_dib->CreateBits());
    source->m_dib->ClearBits();
    // GetColorTable gives read-only access, hence the cast. RGBQUAD stores blue first and its last
    // byte is reserved, not alpha, so the 0 there does not make white transparent.
    RGBQUAD* table = const_cast<RGBQUAD*>(source->m_dib->GetColorTable());
    table[1] = RGBQUAD{255, 255, 255, 0};
    return owner;
}

TEST(WicImgLoader, ChoosesTheFormatByColourClassAndMask)
{
    using F = ImgFormat;
    const std::vector<WICColor> grey = {0xFF000000, 0xFF808080};
    const std::vector<WICColor> colour = {0xFF000000, 0xFF00FF00};
    const std::vector<WICColor> translucent = {0x80000000, 0xFFFFFFFF};
    // The wrapped image has to outlive the loop, because the cases point at bitsSource.
    CImg bits(F::BINARY, 2, 1);
    bits.AllocBits();
    wic::CImgSource bitsSource(bits);
    struct Case
    {
        const char* name;
        CComPtr<IWICBitmapSource> frame;
        int mask;
        int expected;  // an ImgFormat, or -1 for error IDS_WIC_UNKNOWN_FORMAT
    };
    // The mask bits are 1 RGBA32, 2 RGB24, 4 CMYKA40, 8 CMYK32, 16 MONOCHROME and 32 BINARY. The
    // choice loses as little as it can: a frame with alpha prefers alpha formats, even over its
    // own ink class, so CMYKA with mask 11 (1 + 2 + 8) gives RGBA32 and not CMYK32. A frame
    // without alpha avoids an alpha format where it can, so BGR with mask 12 gives CMYK32. Indexed
    // frames are classed by their palette: grey, coloured or translucent. An empty mask or an
    // unlisted frame format is an error.
    const Case cases[] = {
        {"bgra all", RawFrame(GUID_WICPixelFormat32bppBGRA), 63, int(F::RGBA32)},
        {"bgra no rgba", RawFrame(GUID_WICPixelFormat32bppBGRA), 62, int(F::CMYKA40)},
        {"bgra no alpha formats", RawFrame(GUID_WICPixelFormat32bppBGRA), 58, int(F::RGB24)},
        {"bgra grey only", RawFrame(GUID_WICPixelFormat32bppBGRA), 16, int(F::MONOCHROME)},
        {"bgra nothing", RawFrame(GUID_WICPixelFormat32bppBGRA), 0, -1},
        {"bgr all", RawFrame(GUID_WICPixelFormat24bppBGR), 63, int(F::RGB24)},
        {"bgr rgba", RawFrame(GUID_WICPixelFormat24bppBGR), 1, int(F::RGBA32)},
        {"bgr cmyk", RawFrame(GUID_WICPixelFormat24bppBGR), 12, int(F::CMYK32)},
        {"bgr bits", RawFrame(GUID_WICPixelFormat24bppBGR), 32, int(F::BINARY)},
        {"grey all", RawFrame(GUID_WICPixelFormat8bppGray), 63, int(F::MONOCHROME)},
        {"grey rgb", RawFrame(GUID_WICPixelFormat8bppGray), 3, int(F::RGB24)},
        {"grey cmyk", RawFrame(GUID_WICPixelFormat8bppGray), 12, int(F::CMYK32)},
        {"bits all", &bitsSource, 63, int(F::BINARY)},
        {"bits no binary", &bitsSource, 31, int(F::MONOCHROME)},
        {"cmyk all", RawFrame(GUID_WICPixelFormat32bppCMYK), 63, int(F::CMYK32)},
        {"cmyk rgb", RawFrame(GUID_WICPixelFormat32bppCMYK), 3, int(F::RGB24)},
        {"cmyk alpha only", RawFrame(GUID_WICPixelFormat32bppCMYK), 5, int(F::CMYKA40)},
        {"cmyka all", RawFrame(GUID_WICPixelFormat40bppCMYKAlpha), 63, int(F::CMYKA40)},
        {"cmyka rgba first", RawFrame(GUID_WICPixelFormat40bppCMYKAlpha), 11, int(F::RGBA32)},
        {"indexed grey", RawFrame(GUID_WICPixelFormat8bppIndexed, grey), 63, int(F::MONOCHROME)},
        {"indexed colour", RawFrame(GUID_WICPixelFormat8bppIndexed, colour), 63, int(F::RGB24)},
        {"indexed alpha", RawFrame(GUID_WICPixelFormat8bppIndexed, translucent), 63, int(F::RGBA32)},
        {"indexed bits", BitsFrame(), 63, int(F::BINARY)},
        {"indexed bits rgba", BitsFrame(), 1, int(F::RGBA32)},
        {"unknown", RawFrame(GUID_WICPixelFormat32bppRGBA), 63, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wic::CImgLoader loader;
        loader.m_formats = c.mask;
        ImgFormat chosen = F::RGBA32;
        // ThrownId returns only the error id, 0 if nothing was thrown, so the chosen format leaves
        // the lambda through the captured variable.
        const UINT id = ThrownId([&] { chosen = loader.ChooseFormat(c.frame, nullptr); });
        if (c.expected < 0)
            EXPECT_EQ(id, IDS_WIC_UNKNOWN_FORMAT);
        else
            EXPECT_EQ(int(chosen), c.expected);
    }
}

TEST(WicImgLoader, IndexedFrameWithItsOwnProfileIsColour)
{
    CComPtr<IWICColorContext> context;
    ASSERT_EQ(wic::GetImagingFactory()->CreateColorContext(&context), S_OK);
    wic::CImgLoader loader;
    // The same grey palette without a profile gives MONOCHROME in the table above. With a profile
    // the frame counts as colour, so the choice moves to RGB24.
    EXPECT_EQ(loader.ChooseFormat(RawFrame(GUID_WICPixelFormat8bppIndexed, {0xFF000000, 0xFF808080}), context),
              ImgFormat::RGB24);
}

TEST(WicImgLoader, FillsEveryAcceptedFormatTheLoadTasksUse)
{
    struct Case
    {
        const char* name;
        CComPtr<IWICBitmapSource> frame;
        int mask;
        ImgFormat expected;
    };
    CImg bits(ImgFormat::BINARY, 2, 1);
    bits.AllocBits();
    bits.m_bits[0] = 0x40;
    wic::CImgSource bitsSource(bits);
    // Goes beyond the choice of a format: the pixels are really converted and copied, including
    // adding and dropping the alpha byte of CMYK and expanding 1-bit frames.
    const Case cases[] = {
        {"bgr", RawFrame(GUID_WICPixelFormat24bppBGR), 1, ImgFormat::RGBA32},
        {"grey", RawFrame(GUID_WICPixelFormat8bppGray), 1, ImgFormat::RGBA32},
        {"cmyka", RawFrame(GUID_WICPixelFormat40bppCMYKAlpha), 8, ImgFormat::CMYK32},
        {"cmyk", RawFrame(GUID_WICPixelFormat32bppCMYK), 4, ImgFormat::CMYKA40},
        {"bits", &bitsSource, 63, ImgFormat::BINARY},
        {"indexed bits", BitsFrame(), 1, ImgFormat::RGBA32},
        {"indexed bits as bits", BitsFrame(), 63, ImgFormat::BINARY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wic::CImgLoader loader;
        loader.m_formats = c.mask;
        std::shared_ptr<CImg> img;
        HRESULT hr = S_OK;
        // The HRESULT is printed on failure, as the id alone does not tell which system call
        // refused.
        ASSERT_EQ(ThrownId([&] { img = loader.LoadFrame(c.frame, nullptr, nullptr); }, &hr), 0u) << std::hex << hr;
        EXPECT_EQ(img->m_format, c.expected);
        EXPECT_EQ(img->m_w, 2);
        EXPECT_EQ(img->m_h, 1);
    }
}

TEST(WicImgLoader, CmykAsRgbaIsOpaque)
{
    auto frame = RawFrame(GUID_WICPixelFormat32bppCMYK);
    wic::CImgLoader loader;
    loader.m_formats = 1;
    auto img = loader.LoadFrame(frame, nullptr, nullptr);
    // CMYK has no alpha to take over, so the loader must supply 255 whatever the ink values are.
    EXPECT_EQ(PixelAt(*img, 0, 0) >> 24, 0xFFu);
    EXPECT_EQ(PixelAt(*img, 1, 0) >> 24, 0xFFu);
}

// Reports cancellation from the very first query, so a load that asks even once has to stop.
class CLoaderCancelled : public CTerminable
{
public:
    bool IsTerminated() const override { return true; }
};

TEST(WicImgLoader, CancellationStopsBeforeTheFirstRow)
{
    // The frame is a single row high, so the loader must ask about cancellation even for the
    // shortest copy.
    auto frame = RawFrame(GUID_WICPixelFormat32bppBGRA);
    wic::CImgLoader loader;
    CLoaderCancelled cancelled;
    EXPECT_EQ(ThrownId([&] { loader.LoadFrame(frame, nullptr, &cancelled); }), IDS_TERMINATED_BY_USER);
}

TEST(WicImgLoader, KeepsResolution)
{
    CComPtr<IWICBitmapSource> owner;
    auto* raw = fvt_test::RawSource({1, 1, GUID_WICPixelFormat32bppBGRA, 4, std::vector<BYTE>(4, 0), {}}, owner);
    // The two resolutions differ so that swapped axes would show. They are set through the plain
    // pointer while owner holds the source.
    raw->m_dpiX = 72;
    raw->m_dpiY = 300;
    wic::CImgLoader loader;
    auto img = loader.LoadFrame(owner, nullptr, nullptr);
    EXPECT_EQ(img->m_dpiX, 72);
    EXPECT_EQ(img->m_dpiY, 300);
    EXPECT_FALSE(img->m_cc);
}

}  // namespace

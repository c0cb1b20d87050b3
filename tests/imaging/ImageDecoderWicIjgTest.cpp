/*
 * Runs CImageDecoderWicIjg on JPEG and GIF files built in memory and checks pixels, sizes,
 * metadata, colour contexts, thumbnails and failed opens. In most tests a builder writes the
 * bytes, MemoryStream wraps them, CreateFromStream opens them and the getters are then asked.
 * GetWicDecoderCount is static and so shared by all decoders, which is why tests compare it with a
 * value taken beforehand. The last test goes through OpenImageDecoder instead and looks at which
 * decoder class it picks.
 */
#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"
#include "resources/strings/imaging.h"

#include "imaging/DecoderOrder.h"
#include "imaging/ImageDecoderLibPng.h"
#include "imaging/ImageDecoderWicIjg.h"
#include "imaging/ColorProfile.h"
#include "imaging/ImageStream.h"
#include "imaging/WicImgLoader.h"
#include "imaging/ImgInfo.h"
#include "imaging/WicMetadataQuery.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using fvt_test::ThrownId;
using fvt_test::CGifBuilder;
using fvt_test::CJpegOptions;
using fvt_test::WriteJpeg;
using fvt_test::MemoryStream;

// Mid grey everywhere, for tests that look at sizes and frame counts and compare no pixel values.
BYTE Flat(int, int, int)
{
    return 128;
}

UINT Width(IWICBitmapSource* source)
{
    UINT width = 0, height = 0;
    EXPECT_HRESULT_SUCCEEDED(source->GetSize(&width, &height));
    return width;
}

TEST(ImageDecoderWicIjg, JpegPixelsComeFromLibjpegAtAnyScale)
{
    CJpegOptions options;
    options.width = 80;
    options.height = 40;
    CImageDecoderWicIjg decoder;
    decoder.CreateFromStream(L"", MemoryStream(WriteJpeg(options, &Flat)), nullptr);
    EXPECT_TRUE(decoder.IsJpeg());
    EXPECT_EQ(decoder.GetMaxScaleShift(), 3);
    EXPECT_EQ(decoder.GetFrameCount(), 1u);
    for (UINT shift = 0; shift <= 3; ++shift) {
        ATL::CComPtr<IWICBitmapSource> frame;
        decoder.GetFrame(0, shift, &frame);
        // The shifts 0 to 3 give widths of 80, 40, 20 and 10. Since 80 is a multiple of 8,
        // rounding plays no part here.
        EXPECT_EQ(Width(frame), 80u >> shift);
    }
}

// Pseudo-random but repeatable: the sum stays well within int at the sizes used here (y = 299 adds
// about 31 million), the unsigned product wraps modulo 2^32, and its top byte is the sample. The
// same position gives the same value on each call, so separate decodes can be compared byte for
// byte.
BYTE NoiseByte(int x, int y, int c)
{
    return static_cast<BYTE>((static_cast<uint32_t>(x * 7919 + y * 104729 + c * 31) * 2654435761u) >> 24);
}

// Empty when no standard RGB profile can be had. A JPEG written with an empty profile would no
// longer test the profile path, so a caller that depends on it should check first.
std::string ProfileBytes()
{
    const std::shared_ptr<CColorProfile> profile = StandardRgbProfileSource().GetProfile(false);
    return profile ? std::string(profile->GetBytes().begin(), profile->GetBytes().end()) : std::string();
}

std::string ContextBytes(IWICColorContext* context)
{
    UINT size = 0;
    // The first call passes no buffer and only asks for the size; the second fills a string of
    // exactly that size.
    EXPECT_HRESULT_SUCCEEDED(context->GetProfileBytes(0, nullptr, &size));
    std::string bytes(size, '\0');
    EXPECT_HRESULT_SUCCEEDED(context->GetProfileBytes(size, reinterpret_cast<BYTE*>(bytes.data()), &size));
    return bytes;
}

// The pixels of a BGRA source as red, green and blue bytes, the order of
// libjpeg's own decode.
std::string ThumbnailRgb(IWICBitmapSource* source, UINT& width, UINT& height)
{
    EXPECT_HRESULT_SUCCEEDED(source->GetSize(&width, &height));
    std::string bgra(static_cast<size_t>(width) * height * 4, '\0');
    EXPECT_HRESULT_SUCCEEDED(source->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgra.size()),
                                                reinterpret_cast<BYTE*>(bgra.data())));
    std::string rgb;
    // Takes bytes 2, 1 and 0 of each pixel and drops byte 3, the alpha. A 16 × 12 thumbnail thus
    // goes from 768 bytes to 576, the length of a three-channel decode.
    for (size_t i = 0; i < bgra.size(); i += 4)
        rgb += {bgra[i + 2], bgra[i + 1], bgra[i]};
    return rgb;
}

// Some WIC decoders decode every pixel as soon as they are made: neither the
// information of a JPEG nor its embedded thumbnail may make one; a metadata
// name the header pass does not cover does.
TEST(ImageDecoderWicIjg, AJpegsInformationAndThumbnailMakeNoWicDecoder)
{
    CJpegOptions small;
    small.width = 16;
    small.height = 12;
    const std::string thumbnailJpeg = WriteJpeg(small, &NoiseByte);
    CJpegOptions options;
    options.width = 48;
    options.height = 32;
    options.exif = fvt_test::ExifWithThumbnail(6, thumbnailJpeg);
    options.iccProfile = ProfileBytes();
    ASSERT_FALSE(options.iccProfile.empty());
    // Read before this test's decoder exists; only the difference from this value means anything,
    // as other tests in the same process may have raised the count.
    const LONG before = CImageDecoderWicIjg::GetWicDecoderCount();
    CImageDecoderWicIjg decoder;
    decoder.CreateFromStream(L"", MemoryStream(WriteJpeg(options, &NoiseByte)), nullptr);
    EXPECT_TRUE(decoder.IsJpeg());
    EXPECT_EQ(decoder.GetFrameCount(), 1u);
    ATL::CComPtr<IWICBitmapSource> frame;
    decoder.GetFrame(0, 0, &frame);
    EXPECT_EQ(Width(frame), 48u);

    CImgInfo info;
    info.m_frames = 1;
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    // A JPEG offers metadata per frame but none for the file as a whole. The refusal is part of
    // the check: it too must leave the count of WIC decoders alone.
    EXPECT_EQ(ThrownId([&] { GetImageMetadataReader(decoder, reader); }), IDS_WIC_FAILED_GET_METADATA_QUERY_READER);
    CImgInfoPerFrame frameInfo;
    GetFrameMetadataReader(decoder, 0, reader);
    CImgInfoPerFrame::ReadMetadata(reader, frameInfo);
    EXPECT_EQ(frameInfo.m_orientation, 6);
    ATL::CComPtr<IWICColorContext> context;
    decoder.GetColorContext(0, &context);
    ASSERT_TRUE(context);
    EXPECT_TRUE(ContextBytes(context) == options.iccProfile);

    ATL::CComPtr<IWICBitmapSource> thumbnail;
    decoder.GetThumbnail(0, &thumbnail);
    ASSERT_TRUE(thumbnail);
    UINT width = 0, height = 0;
    const std::string pixels = ThumbnailRgb(thumbnail, width, height);
    EXPECT_EQ(width, 16u);
    EXPECT_EQ(height, 12u);
    const fvt_test::CDecodedJpeg expected = fvt_test::DecodeJpeg(thumbnailJpeg, 1);
    ASSERT_EQ(pixels.size(), expected.samples.size());
    int worst = 0;
    // The reference is libjpeg's own decode of the same thumbnail bytes, and a difference of up to
    // 2 per sample is accepted. The casts to BYTE matter where char is signed: 0x7F and 0x80 would
    // otherwise count as 127 and -128, 255 apart instead of 1.
    for (size_t i = 0; i < pixels.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<BYTE>(pixels[i]) - static_cast<BYTE>(expected.samples[i])));
    EXPECT_LE(worst, 2);
    EXPECT_EQ(CImageDecoderWicIjg::GetWicDecoderCount(), before);

    // A name the header pass does not cover goes to WIC's decoder.
    PROPVARIANT value;
    // Must come before the query, because PropVariantClear reads the type field to decide what to
    // free. The query's result is not looked at, since only the decoder count matters here.
    PropVariantInit(&value);
    reader->GetMetadataByName(L"/app1/ifd/{ushort=271}", &value);
    PropVariantClear(&value);
    EXPECT_EQ(CImageDecoderWicIjg::GetWicDecoderCount(), before + 1);
}

// An EXIF block without a second IFD, or one whose thumbnail lies outside
// the block, has no thumbnail; WIC is not asked.
TEST(ImageDecoderWicIjg, NoEmbeddedThumbnailFailsWithoutWic)
{
    CJpegOptions small;
    const std::string thumbnailJpeg = WriteJpeg(small, &NoiseByte);
    std::string outside = fvt_test::ExifWithThumbnail(1, thumbnailJpeg);
    outside.resize(outside.size() - 4);  // the length now runs past the end
    for (const std::string& exif : {fvt_test::ExifWithOrientation(6), outside}) {
        CJpegOptions options;
        options.exif = exif;
        const LONG before = CImageDecoderWicIjg::GetWicDecoderCount();
        CImageDecoderWicIjg decoder;
        decoder.CreateFromStream(L"", MemoryStream(WriteJpeg(options, &NoiseByte)), nullptr);
        ATL::CComPtr<IWICBitmapSource> thumbnail;
        EXPECT_EQ(ThrownId([&] { decoder.GetThumbnail(0, &thumbnail); }), IDS_WIC_FAILED_GET_FRAME_THUMBNAIL);
        EXPECT_EQ(CImageDecoderWicIjg::GetWicDecoderCount(), before);
    }
}

TEST(ImageDecoderWicIjg, OrientationFromTheExifBlock)
{
    // The block starts with the 8-byte TIFF header, and the directory's entry count follows it,
    // low byte first in Intel order. Byte 8 set to 0xFF therefore turns a count of 1 into 255.
    std::string damagedCount = fvt_test::ExifWithOrientation(6);
    damagedCount[8] = '\xFF';  // 255 entries in a block that holds one
    // An orientation of 0 in this table means that none can be read. The cuts follow the TIFF
    // layout of an 8-byte header, a 2-byte count and 12-byte entries: 6 bytes end inside the
    // header, 14 bytes end four bytes into the first entry. The handmade block puts its directory
    // at offset 240 but is only 16 bytes long.
    const struct
    {
        const char* name;
        std::string exif;
        USHORT orientation;
    } cases[] = {
        {"6, Intel order", fvt_test::ExifWithOrientation(6), 6},
        {"3, Motorola order", fvt_test::ExifWithOrientation(3, true), 3},
        {"8", fvt_test::ExifWithOrientation(8), 8},
        {"out of range", fvt_test::ExifWithOrientation(9), 0},
        {"no block", "", 0},
        {"cut inside the header", fvt_test::ExifWithOrientation(6).substr(0, 6), 0},
        {"cut inside the entry", fvt_test::ExifWithOrientation(6).substr(0, 14), 0},
        {"an entry count beyond the block", damagedCount, 0},
        {"the first block beyond the end", std::string("II*\0\xF0\0\0\0", 8) + std::string(8, '\0'), 0},
        {"not TIFF", std::string(40, 'x'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CJpegOptions options;
        options.exif = c.exif;
        CImageDecoderWicIjg decoder;
        decoder.CreateFromStream(L"", MemoryStream(WriteJpeg(options, &NoiseByte)), nullptr);
        ATL::CComPtr<IWICMetadataQueryReader> reader;
        GetFrameMetadataReader(decoder, 0, reader);
        CImgInfoPerFrame frameInfo;
        // Starts at 1, the value also expected afterwards wherever the table says 0. An
        // orientation of 9, for example, must not reach the field.
        frameInfo.m_orientation = 1;
        CImgInfoPerFrame::ReadMetadata(reader, frameInfo);
        EXPECT_EQ(frameInfo.m_orientation, c.orientation ? c.orientation : 1);
        // A damaged block costs the orientation, never the pixels.
        ATL::CComPtr<IWICBitmapSource> frame;
        decoder.GetFrame(0, 0, &frame);
        std::vector<BYTE> pixels(16 * 16 * 4);
        EXPECT_HRESULT_SUCCEEDED(frame->CopyPixels(nullptr, 64, static_cast<UINT>(pixels.size()), pixels.data()));
    }
}

// The EXIF colour space of the context the JPEG's decoder reports; 0 for no
// context, -1 for a profile.
int ReportedColorSpace(const std::string& jpeg)
{
    CImageDecoderWicIjg decoder;
    decoder.CreateFromStream(L"", MemoryStream(jpeg), nullptr);
    ATL::CComPtr<IWICColorContext> context;
    // Having no usable colour space is not an error: the call returns with the pointer still null,
    // where the interface's default would throw.
    decoder.GetColorContext(0, &context);
    if (!context)
        return 0;
    WICColorContextType type = WICColorContextUninitialized;
    EXPECT_HRESULT_SUCCEEDED(context->GetType(&type));
    // Sorted out before the question below, which only makes sense for an EXIF context. The -1
    // cannot be mistaken for a colour space such as 1 or 2.
    if (type == WICColorContextProfile)
        return -1;
    UINT space = 0;
    EXPECT_HRESULT_SUCCEEDED(context->GetExifColorSpace(&space));
    return static_cast<int>(space);
}

// Without a profile the colour space comes from the EXIF block, as the
// platform's frame reports it: a camera's Adobe RGB is not taken for sRGB.
TEST(ImageDecoderWicIjg, ColorContextFromTheExifColourSpaceWithoutAProfile)
{
    using fvt_test::ExifWithColorSpace;
    // Byte 18 is the lowest byte of the first entry's value: 8 bytes of header, 2 of count, then 8
    // for the entry's tag, type and length.
    std::string pointerOutside = ExifWithColorSpace(0xFFFF, "R03");
    pointerOutside[18] = '\x7F';  // the EXIF IFD's offset now lies past the block
    // Two spellings lead to 2: the value 2 itself, and 0xFFFF together with index R03. With index
    // R98 or none, 0xFFFF says too little and no context is expected. The last case has both
    // sources, and the profile must win.
    const struct
    {
        const char* name;
        std::string exif;
        bool profile;
        int expected;
    } cases[] = {
        {"uncalibrated, index R03", ExifWithColorSpace(0xFFFF, "R03"), false, 2},
        {"uncalibrated, index R03, Motorola order", ExifWithColorSpace(0xFFFF, "R03", true), false, 2},
        {"Adobe RGB written as 2", ExifWithColorSpace(2, ""), false, 2},
        {"sRGB", ExifWithColorSpace(1, "R98"), false, 1},
        {"uncalibrated, index R98", ExifWithColorSpace(0xFFFF, "R98"), false, 0},
        {"uncalibrated without an index", ExifWithColorSpace(0xFFFF, ""), false, 0},
        {"EXIF pointer outside the block", pointerOutside, false, 0},
        {"cut inside the EXIF IFD", ExifWithColorSpace(0xFFFF, "R03").substr(0, 36), false, 0},
        {"no colour space", fvt_test::ExifWithOrientation(6), false, 0},
        {"no block", "", false, 0},
        {"a profile beside Adobe RGB", ExifWithColorSpace(0xFFFF, "R03"), true, -1},
    };
    // One baseline serves the whole table, so damaged blocks and the profile case must also get by
    // without a WIC decoder.
    const LONG before = CImageDecoderWicIjg::GetWicDecoderCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CJpegOptions options;
        options.exif = c.exif;
        if (c.profile)
            options.iccProfile = ProfileBytes();
        EXPECT_EQ(ReportedColorSpace(WriteJpeg(options, &NoiseByte)), c.expected);
    }
    EXPECT_EQ(CImageDecoderWicIjg::GetWicDecoderCount(), before);
}

// The EXIF context goes where a profile's would: into the colour transform
// of a managed load (which Wine's transformer ignores, Windows' applies)
// and, unmanaged, onto the image.
TEST(ImageDecoderWicIjg, AnExifColourSpaceTravelsWithTheFrame)
{
    CJpegOptions options;
    options.exif = fvt_test::ExifWithColorSpace(0xFFFF, "R03");
    CImageDecoderWicIjg decoder;
    decoder.CreateFromStream(L"", MemoryStream(WriteJpeg(options, &NoiseByte)), nullptr);
    ATL::CComPtr<IWICColorContext> context;
    decoder.GetColorContext(0, &context);
    ASSERT_TRUE(context);
    ATL::CComPtr<IWICBitmapSource> frame;
    decoder.GetFrame(0, 0, &frame);
    wic::CImgLoader loader;
    loader.m_formats = ImgFormatBit(ImgFormat::RGBA32);
    // No target profile is set on the loader yet, so nothing is converted and the context has to
    // arrive on the image itself.
    const std::shared_ptr<CImg> image = loader.LoadFrame(frame, context, nullptr);
    ASSERT_TRUE(image->m_cc);
    EXPECT_EQ(image->m_cc->m_type, ColorContextType::EXIF);
    EXPECT_EQ(image->m_cc->m_exifColorSpace, 2u);
    // With a target profile the same loader takes the managed path. Only the width is checked
    // there, because the resulting colours depend on the platform's transformer.
    loader.m_rgbProfile = StandardRgbProfileSource().GetProfile(false);
    ASSERT_TRUE(loader.m_rgbProfile);
    // CComPtr's address operator expects a null pointer; filling the pointer again without this
    // would trip its assertion or leak the first frame.
    frame.Release();
    decoder.GetFrame(0, 0, &frame);
    EXPECT_EQ(loader.LoadFrame(frame, context, nullptr)->m_w, 16);
}

// What the frame loader makes of libjpeg's BGRA rows equals what it made of
// the BGR rows decoded before, at every scale, with and without a profile.
TEST(ImageDecoderWicIjg, PixelsEqualThoseOfTheEarlierBgrPath)
{
    for (const bool withProfile : {false, true}) {
        CJpegOptions options;
        // Neither side is a multiple of 2, so each reduced scale has to round up: 67 × 45 becomes
        // 34 × 23, 17 × 12 and 9 × 6. Errors in partial blocks at the right and bottom edges would
        // show here.
        options.width = 67;
        options.height = 45;
        options.quality = 90;
        if (withProfile)
            options.iccProfile = ProfileBytes();
        const std::string jpeg = WriteJpeg(options, &NoiseByte);
        CImageDecoderWicIjg decoder;
        decoder.CreateFromStream(L"", MemoryStream(jpeg), nullptr);
        ATL::CComPtr<IWICColorContext> context;
        decoder.GetColorContext(0, &context);
        EXPECT_EQ(context != nullptr, withProfile);
        wic::CImgLoader loader(wic::CImgLoader::NO_COLOR_CONTEXT);
        loader.m_formats = ImgFormatBit(ImgFormat::RGBA32);
        loader.m_rgbProfile = StandardRgbProfileSource().GetProfile(false);
        for (UINT shift = 0; shift <= 3; ++shift) {
            SCOPED_TRACE(testing::Message() << "profile " << withProfile << ", 1/" << (1 << shift));
            ATL::CComPtr<IWICBitmapSource> frame;
            decoder.GetFrame(0, shift, &frame);
            const std::shared_ptr<CImg> image = loader.LoadFrame(frame, context, nullptr);

            // The shift becomes libjpeg's denominator: 0, 1, 2 and 3 stand for 1, 2, 4 and 8.
            const fvt_test::CDecodedJpeg rgb = fvt_test::DecodeJpeg(jpeg, 1 << shift);
            fvt_test::CRawPixels bgr;
            bgr.width = static_cast<UINT>(rgb.width);
            bgr.height = static_cast<UINT>(rgb.height);
            bgr.format = GUID_WICPixelFormat24bppBGR;
            // No padding at the row ends, because the decoded samples copied in below are tightly
            // packed.
            bgr.stride = bgr.width * 3;
            bgr.bytes.assign(rgb.samples.begin(), rgb.samples.end());
            // Swaps red and blue in place, turning libjpeg's RGB into the BGR that the format
            // above promises.
            for (size_t i = 0; i + 2 < bgr.bytes.size(); i += 3)
                std::swap(bgr.bytes[i], bgr.bytes[i + 2]);
            ATL::CComPtr<IWICBitmapSource> earlier;
            fvt_test::RawSource(bgr, earlier);
            // Goes through the same loader with the same context as the image above, so a
            // difference can only come from the source rows.
            const std::shared_ptr<CImg> expected = loader.LoadFrame(earlier, context, nullptr);

            ASSERT_EQ(image->m_w, expected->m_w);
            ASSERT_EQ(image->m_h, expected->m_h);
            EXPECT_TRUE(image->m_bits == expected->m_bits);
        }
    }
}

// Two sources of one decoder: a reduced decode between the making of the
// full-size source and its reading leaves the full-size pixels as they are.
TEST(ImageDecoderWicIjg, FullSizeThenAnEighthThenTheFullSizePixels)
{
    CJpegOptions options;
    options.width = 120;
    options.height = 300;
    const std::string jpeg = WriteJpeg(options, &NoiseByte);
    auto pixels = [](IWICBitmapSource* source) {
        UINT width = 0, height = 0;
        EXPECT_HRESULT_SUCCEEDED(source->GetSize(&width, &height));
        std::vector<BYTE> bytes(static_cast<size_t>(width) * height * 4);
        EXPECT_HRESULT_SUCCEEDED(source->CopyPixels(nullptr, width * 4, static_cast<UINT>(bytes.size()), bytes.data()));
        return bytes;
    };
    // The reference pixels come from a decoder of their own that makes no other source, so nothing
    // can have disturbed them.
    std::vector<BYTE> alone;
    {
        CImageDecoderWicIjg decoder;
        decoder.CreateFromStream(L"", MemoryStream(jpeg), nullptr);
        ATL::CComPtr<IWICBitmapSource> frame;
        decoder.GetFrame(0, 0, &frame);
        alone = pixels(frame);
    }
    CImageDecoderWicIjg decoder;
    decoder.CreateFromStream(L"", MemoryStream(jpeg), nullptr);
    ATL::CComPtr<IWICBitmapSource> full, eighth;
    // The order is the point of the test: the full-size source is made first but read last, after
    // the reduced one has been both made and read. Reading it straight away would hide any
    // decoding state the two share.
    decoder.GetFrame(0, 0, &full);
    decoder.GetFrame(0, 3, &eighth);
    // 120 / 8 is 15, and 300 / 8 is 37.5, rounded up to 38 rows; at four bytes a pixel that makes
    // 2280 bytes.
    EXPECT_EQ(pixels(eighth).size(), 15u * 38 * 4);
    EXPECT_TRUE(pixels(full) == alone);
}

TEST(ImageDecoderWicIjg, AJpegLibjpegCannotReadIsLeftToWic)
{
    CImageDecoderWicIjg decoder;
    // The first three bytes are how a JPEG begins, so the file looks like one, but no valid
    // segment follows. The id expected below is the one for a decoder that could not be created
    // from the stream, not one of libjpeg's.
    const std::string broken = std::string("\xFF\xD8\xFF", 3) + std::string(100, 'n');
    EXPECT_EQ(ThrownId([&] { decoder.CreateFromStream(L"", MemoryStream(broken), nullptr); }),
              IDS_WIC_FAILED_CREATE_DECODER_STREAM);
}

TEST(ImageDecoderWicIjg, GifFramesFromWicAndMetadataFromOurReader)
{
    const std::string gif = CGifBuilder()
                                .Header(4, 4)
                                .Netscape(3)
                                .GraphicControl(2, 5)
                                .Image(0, 0, 1, 1)
                                .GraphicControl(1, 0)
                                .Image(2, 1, 1, 1)
                                .Trailer()
                                .Bytes();
    CImageDecoderWicIjg decoder;
    decoder.CreateFromStream(L"", MemoryStream(gif), nullptr);
    EXPECT_TRUE(decoder.IsGif());
    EXPECT_EQ(decoder.GetMaxScaleShift(), 0);
    ASSERT_EQ(decoder.GetFrameCount(), 2u);
    ATL::CComPtr<IWICBitmapSource> frame;
    decoder.GetFrame(1, 0, &frame);
    // The frame comes as stored, 1 pixel wide, and is not composed onto the 4 × 4 screen. Placing
    // it is left to whoever uses the bounds read below.
    EXPECT_EQ(Width(frame), 1u);

    CImgInfo info;
    info.m_frames = static_cast<int>(decoder.GetFrameCount());
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    GetImageMetadataReader(decoder, reader);
    CImgInfo::ReadMetadata(reader, info);
    EXPECT_TRUE(info.m_compose);
    EXPECT_EQ(info.m_loop, 3);
    EXPECT_EQ(info.m_width, 4);
    CImgInfoPerFrame second;
    GetFrameMetadataReader(decoder, 1, reader);
    CImgInfoPerFrame::ReadMetadata(reader, second);
    // The file does not state this delay: the second frame's control block was written with just 1
    // and 0, so the 90 is supplied while reading.
    EXPECT_EQ(second.m_delay, 90);
    EXPECT_EQ(second.m_disposal, DISPOSAL_NONE);
    // RECT's right and bottom are exclusive, so a 1 × 1 image at (2, 1) ends at (3, 2).
    const RECT bounds = {2, 1, 3, 2};
    EXPECT_TRUE(EqualRect(&second.m_bounds, &bounds));
}

TEST(ImageDecoderWicIjg, WhatWicCannotReadIs53975)
{
    CImageDecoderWicIjg decoder;
    EXPECT_EQ(ThrownId([&] { decoder.CreateFromStream(L"", MemoryStream(std::string(64, 'n')), nullptr); }),
              IDS_WIC_FAILED_CREATE_DECODER_STREAM);
    // After a failed open there is nothing to count: the question throws its own id rather than
    // answering 0 or the interface's default of 1.
    EXPECT_EQ(ThrownId([&] { decoder.GetFrameCount(); }), IDS_WIC_FAILED_GET_FRAME_COUNT);
}

TEST(DecoderOrder, EachFileGoesToTheDecoderThatReadsIt)
{
    const std::string apng = fvt_test::WritePng({fvt_test::SolidFrame(2, 2, 0xFFFF0000), fvt_test::SolidFrame(2, 2, 0xFF00FF00)});
    const std::string png = fvt_test::WritePng({fvt_test::SolidFrame(2, 2, 0xFFFF0000)});
    const std::string jpeg = WriteJpeg(CJpegOptions(), &Flat);
    const std::string gif = CGifBuilder().Header(1, 1).Image(0, 0, 1, 1).Trailer().Bytes();
    struct Case
    {
        const char* name;
        std::string bytes;
        bool libpng;
        UINT frames;
    };
    // Only the animated PNG is expected to go to libpng; a still one, though the same format, must
    // end up with another decoder.
    const Case cases[] = {
        {"animated PNG", apng, true, 2},
        {"still PNG", png, false, 1},
        {"JPEG", jpeg, false, 1},
        {"GIF", gif, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ATL::CComPtr<IStream> stream = MemoryStream(c.bytes);
        // Leaves the stream away from its start on purpose: the opening must not rely on the
        // position it is handed, since a signature looked for at byte 7 would be missed.
        SeekStream(stream, 7, STREAM_SEEK_SET);
        std::shared_ptr<CImageDecoder> decoder = OpenImageDecoder(L"x", stream, nullptr);
        // The cast gives null for any other decoder class, so the comparison checks both
        // directions: libpng where it is wanted and not where it is not.
        EXPECT_EQ(dynamic_cast<CImageDecoderLibPng*>(decoder.get()) != nullptr, c.libpng);
        EXPECT_EQ(decoder->GetFrameCount(), c.frames);
        ATL::CComPtr<IWICBitmapSource> frame;
        decoder->GetFrame(0, 0, &frame);
        EXPECT_GT(Width(frame), 0u);
    }
}

}  // namespace

#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"

#include "imaging/DecoderOrder.h"
#include "imaging/ImageDecoderLibPng.h"
#include "imaging/ImageDecoderWicIjg.h"
#include "imaging/ImageStream.h"
#include "imaging/ImgInfo.h"
#include "imaging/WicMetadataQuery.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::ThrownId;
using fvt_test::CGifBuilder;
using fvt_test::CJpegOptions;
using fvt_test::WriteJpeg;
using fvt_test::MemoryStream;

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
        EXPECT_EQ(Width(frame), 80u >> shift);
    }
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
    EXPECT_EQ(second.m_delay, 90);
    EXPECT_EQ(second.m_disposal, DISPOSAL_NONE);
    const RECT bounds = {2, 1, 3, 2};
    EXPECT_TRUE(EqualRect(&second.m_bounds, &bounds));
}

TEST(ImageDecoderWicIjg, WhatWicCannotReadIs53975)
{
    CImageDecoderWicIjg decoder;
    EXPECT_EQ(ThrownId([&] { decoder.CreateFromStream(L"", MemoryStream(std::string(64, 'n')), nullptr); }), 53975u);
    EXPECT_EQ(ThrownId([&] { decoder.GetFrameCount(); }), 53976u);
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
    const Case cases[] = {
        {"animated PNG", apng, true, 2},
        {"still PNG", png, false, 1},
        {"JPEG", jpeg, false, 1},
        {"GIF", gif, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ATL::CComPtr<IStream> stream = MemoryStream(c.bytes);
        SeekStream(stream, 7, STREAM_SEEK_SET);
        std::shared_ptr<CImageDecoder> decoder = OpenImageDecoder(L"x", stream, nullptr);
        EXPECT_EQ(dynamic_cast<CImageDecoderLibPng*>(decoder.get()) != nullptr, c.libpng);
        EXPECT_EQ(decoder->GetFrameCount(), c.frames);
        ATL::CComPtr<IWICBitmapSource> frame;
        decoder->GetFrame(0, 0, &frame);
        EXPECT_GT(Width(frame), 0u);
    }
}

}  // namespace

#include "ImagingTestUtil.h"

#include "DecoderFixtures.h"
#include "imaging/ImageDecoderLibPng.h"
#include "imaging/ImageDecoderWicIjg.h"
#include "imaging/ImgCompose.h"
#include "imaging/ImgInfo.h"
#include "imaging/WicImgLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using fvt_test::PixelAt;
using namespace fvt_test::colors;

namespace {

// GIF frames are written by hand: WIC's encoder cannot write frame positions
// or disposals under Wine (its query writer answers E_NOTIMPL).
struct CGifFrame
{
    RECT rect;
    std::vector<BYTE> indices;
    BYTE disposal;
    int transparent;  // -1: none
};

std::string Le16(int value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// LZW with a minimum code size of 2, a clear code before every second index
// so the codes stay 3 bits wide.
std::string GifLzw(const std::vector<BYTE>& indices)
{
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    auto put = [&](uint32_t code) {
        bits |= code << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            out += static_cast<char>(bits & 0xFF);
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            put(4);
        put(indices[i]);
    }
    put(5);
    if (count)
        out += static_cast<char>(bits & 0xFF);
    return out;
}

// Colours 0 red, 1 green, 2 blue, 3 white; background index 3.
std::string GifFile(int width, int height, const std::vector<CGifFrame>& frames)
{
    std::string gif = "GIF89a" + Le16(width) + Le16(height) + "\x81\x03" + std::string(1, '\0');
    gif += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
    for (const CGifFrame& f : frames) {
        const char flags = static_cast<char>((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0));
        gif += std::string("\x21\xF9\x04", 3) + flags + Le16(10) + static_cast<char>(std::max(f.transparent, 0)) + '\0';
        gif += "\x2C" + Le16(f.rect.left) + Le16(f.rect.top) + Le16(f.rect.right - f.rect.left) +
               Le16(f.rect.bottom - f.rect.top) + '\0';
        const std::string data = GifLzw(f.indices);
        gif += '\x02' + std::string(1, static_cast<char>(data.size())) + data + '\0';
    }
    return gif + "\x3B";
}

// Composes every frame the decoder gives, as a load task does: each frame
// as RGBA32, its rectangle and blend from its metadata, the previous
// frame's disposal applied first; the background is transparent.
std::vector<std::shared_ptr<CImg>> ComposeAll(CImageDecoder& decoder, int width, int height)
{
    std::vector<std::shared_ptr<CImg>> pictures;
    CImgInfoPerFrame previousInfo;
    for (UINT i = 0; i < decoder.GetFrameCount(); ++i) {
        ATL::CComPtr<IWICBitmapSource> source;
        decoder.GetFrame(i, 0, &source);
        ATL::CComPtr<IWICMetadataQueryReader> reader;
        decoder.GetFrameMetadataReader(i, &reader);
        CImgInfoPerFrame info;
        CImgInfoPerFrame::ReadMetadata(reader, info);
        wic::CImgLoader loader;
        loader.m_formats = ImgFormatBit(ImgFormat::RGBA32);
        const std::shared_ptr<CImg> frame = loader.LoadFrame(source, nullptr, nullptr);

        CComposeArgs args;
        args.frame = frame.get();
        args.frameRect = info.m_bounds;
        args.previousDisposal = i ? static_cast<ImgDisposal>(previousInfo.m_disposal) : DISPOSAL_UNDEFINED;
        args.previousRect = previousInfo.m_bounds;
        args.previous = i ? pictures[i - 1].get() : nullptr;
        args.beforePrevious = i > 1 ? pictures[i - 2].get() : nullptr;
        args.replace = info.m_replace;
        auto canvas = std::make_shared<CImg>(ImgFormat::RGBA32, width, height);
        pictures.push_back(canvas->ComposeFrame(args) ? canvas : frame);
        previousInfo = info;
    }
    return pictures;
}

void ExpectRow(const CImg& img, const std::vector<uint32_t>& expected)
{
    ASSERT_EQ(img.m_w, static_cast<int>(expected.size()));
    for (int x = 0; x < img.m_w; ++x)
        EXPECT_EQ(PixelAt(img, x, 0), expected[x]) << "pixel " << x;
}

// The first row of each picture, one expected row per picture.
void ExpectFirstRows(const std::vector<std::shared_ptr<CImg>>& pictures,
                     const std::vector<std::vector<uint32_t>>& expected)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectRow(*pictures[i], expected[i]);
    }
}

TEST(Animation, AGifIsComposedByItsFramesDisposals)
{
    // Frame 1 is disposed to the background; frame 2 is transparent over
    // its second pixel.
    const std::string gif = GifFile(4, 1,
                                    {
                                        {{0, 0, 4, 1}, {0, 0, 0, 0}, 1, -1},
                                        {{1, 0, 2, 1}, {1}, 2, -1},
                                        {{2, 0, 4, 1}, {2, 3}, 0, 3},
                                    });
    CImageDecoderWicIjg decoder;
    decoder.CreateFromStream(L"anim.gif", fvt_test::MemoryStream(gif), nullptr);
    ASSERT_EQ(decoder.GetFrameCount(), 3u);
    const auto pictures = ComposeAll(decoder, 4, 1);
    ExpectFirstRows(pictures, {
        {kRed, kRed, kRed, kRed},
        {kRed, kGreen, kRed, kRed},
        {kRed, kClear, kBlue, kRed},
    });
}

TEST(Animation, AnAnimatedPngBlendsOrReplacesByEachFramesOwnBlend)
{
    fvt_test::CApngFrame first;
    first.width = 4;
    first.height = 1;
    first.argb = kRed;
    fvt_test::CApngFrame second;
    second.x = 1;
    second.width = 1;
    second.height = 1;
    second.argb = kGreen;
    second.dispose = 1;  // background
    second.blend = 1;    // over
    fvt_test::CApngFrame third;
    third.x = 2;
    third.width = 1;
    third.height = 1;
    third.argb = 0x800000FF;  // replaces the red below it
    const std::string png = fvt_test::AnimatedPng(4, 1, {first, second, third}, 0);
    CImageDecoderLibPng decoder;
    decoder.SetAnimatedOnly(true);
    decoder.CreateFromStream(L"anim.png", fvt_test::MemoryStream(png), nullptr);
    ASSERT_EQ(decoder.GetFrameCount(), 3u);
    const auto pictures = ComposeAll(decoder, 4, 1);
    ExpectFirstRows(pictures, {
        {kRed, kRed, kRed, kRed},
        {kRed, kGreen, kRed, kRed},
        {kRed, kClear, 0x800000FF, kRed},
    });
}

}  // namespace

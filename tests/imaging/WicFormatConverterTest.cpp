/*
 * Checks the format converters that sit between a bitmap source and an image. An image is wrapped
 * as a source, handed to a converter, and the converted bytes are read into another image or a raw
 * buffer. One converter changes pixels, adding or dropping an alpha byte for example; the other
 * only presents the same bytes under another format. When no conversion is needed, the helpers
 * hand back the source itself and leave the owner pointer empty, so callers must use the returned
 * pointer and keep the owner alive beside it.
 */
#include "imaging/WicFormatConverter.h"
#include "resources/strings/foundation.h"

#include "ImagingTestUtil.h"
#include "imaging/WicFactory.h"
#include "imaging/WicSources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ATL::CComPtr;

TEST(WicFormatConverter, CmykGainsAndLosesAnOpaqueAlphaByte)
{
    CImg cmyk(ImgFormat::CMYK32, 3, 2);
    cmyk.AllocBits();
    // The 24 bytes get the values 1 to 24, so a misplaced byte can be recognised by its value.
    for (size_t i = 0; i < cmyk.m_bits.size(); ++i)
        cmyk.m_bits[i] = static_cast<BYTE>(i + 1);
    wic::CImgSource source(cmyk);
    {
        CComPtr<IWICBitmapSource> owner;
        // The returned pointer is a plain one; owner holds the reference that keeps the converter
        // alive while the pixels are copied.
        IWICBitmapSource* converted = wic::ConvertToImgFormat(&source, GUID_WICPixelFormat32bppCMYK,
                                                              ImgFormat::CMYKA40, owner);
        ASSERT_NE(converted, static_cast<IWICBitmapSource*>(&source));
        CImg cmyka(ImgFormat::CMYKA40, 0, 0);
        cmyka.CopyFromSource(converted, WICBitmapTransformRotate0, nullptr);
        ASSERT_EQ(cmyka.m_w, 3);
        const BYTE firstPixel[] = {1, 2, 3, 4, 255};
        EXPECT_EQ(std::vector<BYTE>(cmyka.m_bits.begin(), cmyka.m_bits.begin() + 5),
                  std::vector<BYTE>(std::begin(firstPixel), std::end(firstPixel)));
        // CMYKA rows take 15 bytes padded to 16, so pixel 2 starts at offset 10 of its row. In the
        // CMYK source the same pixel starts at byte 12 + 8 = 20, whose value is 21.
        EXPECT_EQ(cmyka.m_bits[cmyka.GetStride() + 10], 21);  // row 1, pixel 2, C
        EXPECT_EQ(cmyka.m_bits[cmyka.GetStride() + 14], 255);

        wic::CImgSource back(cmyka);
        CComPtr<IWICBitmapSource> owner2;
        IWICBitmapSource* dropped = wic::ConvertToImgFormat(&back, GUID_WICPixelFormat40bppCMYKAlpha,
                                                            ImgFormat::CMYK32, owner2);
        CImg again(ImgFormat::CMYK32, 0, 0);
        again.CopyFromSource(dropped, WICBitmapTransformRotate0, nullptr);
        // Whole buffers can be compared because a CMYK32 row of 3 pixels is 12 bytes and has no
        // padding.
        EXPECT_EQ(again.m_bits, cmyk.m_bits);
    }
}

TEST(WicFormatConverter, ByteCopyRefusesASmallBuffer)
{
    CImg cmyk(ImgFormat::CMYK32, 3, 2);
    cmyk.AllocBits();
    wic::CImgSource source(cmyk);
    CComPtr<IWICFormatConverter> converter;
    ASSERT_EQ(wic::CreateMyFormatConverter(&converter), S_OK);
    ASSERT_EQ(converter->Initialize(&source, GUID_WICPixelFormat40bppCMYKAlpha, WICBitmapDitherTypeNone, nullptr,
                                    0.0, WICBitmapPaletteTypeCustom),
              S_OK);
    BYTE buffer[30] = {};  // one byte short of two 15-byte rows 16 apart
    // The last row needs no padding, so the smallest accepted size is 16 + 15 = 31 bytes.
    EXPECT_EQ(converter->CopyPixels(nullptr, 16, sizeof(buffer), buffer), E_INVALIDARG);
    // Columns 1 to 3 of an image 3 wide. The single row would fit the buffer, so only the
    // rectangle can be the reason for refusal.
    const WICRect outside = {1, 0, 3, 1};
    EXPECT_EQ(converter->CopyPixels(&outside, 16, sizeof(buffer), buffer), E_INVALIDARG);
}

// Destinations some platforms refuse still come out right.
TEST(WicFormatConverter, ReachesBinaryAndCmykFromRgb)
{
    CImg rgba(ImgFormat::RGBA32, 3, 1);
    rgba.AllocBits();
    // Bytes are in blue, green, red, alpha order, with a different alpha for every pixel so that a
    // mix-up shows.
    const BYTE pixels[12] = {0, 0, 0, 255, 255, 255, 255, 128, 0, 0, 255, 10};  // black, white, red
    std::memcpy(rgba.m_bits.data(), pixels, sizeof(pixels));
    wic::CImgSource source(rgba);

    CImg bits(ImgFormat::BINARY, 0, 0);
    bits.ReadSource(&source, WICBitmapTransformRotate0, nullptr);
    ASSERT_EQ(bits.m_w, 3);
    // The mask keeps the three real pixels, leftmost in the highest bit, and ignores the unused
    // bits of the byte. 0x40 is 010: black, white, black.
    EXPECT_EQ(bits.m_bits[0] & 0xE0, 0x40);  // only white is white; red is darker than mid grey

    CImg cmyka(ImgFormat::CMYKA40, 0, 0);
    cmyka.ReadSource(&source, WICBitmapTransformRotate0, nullptr);
    ASSERT_EQ(cmyka.m_w, 3);
    // Black becomes pure K instead of a mix of C, M and Y, and red becomes full M and Y. The
    // alphas 255, 128 and 10 carry over.
    const std::vector<BYTE> expected = {0, 0, 0, 255, 255, 0, 0, 0, 0, 128, 0, 255, 255, 0, 10};
    EXPECT_EQ(std::vector<BYTE>(cmyka.m_bits.begin(), cmyka.m_bits.begin() + 15), expected);
}

TEST(WicFormatConverter, ConvertingToTheSameFormatCreatesNothing)
{
    CImg grey(ImgFormat::MONOCHROME, 2, 2);
    grey.AllocBits();
    wic::CImgSource source(grey);
    CComPtr<IWICBitmapSource> owner;
    EXPECT_EQ(wic::ConvertToImgFormat(&source, GUID_WICPixelFormat8bppGray, ImgFormat::MONOCHROME, owner),
              static_cast<IWICBitmapSource*>(&source));
    EXPECT_FALSE(owner);
    EXPECT_EQ(wic::FlipRotate(&source, WICBitmapTransformRotate0, owner), static_cast<IWICBitmapSource*>(&source));
    EXPECT_FALSE(owner);
    // 6 is outside the known formats and must throw instead of mapping to some default.
    EXPECT_EQ(fvt_test::ThrownId([&] { wic::ImgFormatToPixelFormat(static_cast<ImgFormat>(6)); }),
              IDS_UNSUPPORTED_IMAGE_FORMAT);
}

TEST(WicFormatConverter, FakeConverterRelabelsWithoutChangingBytes)
{
    // 17 one-bit pixels fill two bytes and one bit of a third. Relabelled as 8-bit grey, the row
    // is therefore 3 pixels wide, one per byte.
    CImg bits(ImgFormat::BINARY, 17, 1);
    bits.AllocBits();
    bits.m_bits = {0x01, 0xA5, 0x80, 0x00};
    wic::CImgSource source(bits);
    CComPtr<IWICFormatConverter> fake;
    ASSERT_EQ(wic::CreateFakeFormatConverter(&fake), S_OK);
    ASSERT_EQ(fake->Initialize(&source, GUID_WICPixelFormat8bppGray, WICBitmapDitherTypeNone, nullptr, 0.0,
                               WICBitmapPaletteTypeCustom),
              S_OK);
    UINT width = 0;
    UINT height = 0;
    fake->GetSize(&width, &height);
    EXPECT_EQ(width, 3u);
    GUID format = {};
    fake->GetPixelFormat(&format);
    EXPECT_TRUE(IsEqualGUID(format, GUID_WICPixelFormat8bppGray));
    // The rectangle counts grey pixels, so it covers bytes 1 and 2. The source has no pixels 17 to
    // 23, yet the byte they share with pixel 16 must be delivered whole.
    const WICRect rect = {1, 0, 2, 1};  // source pixels 8 to 23
    BYTE out[2] = {};
    ASSERT_EQ(fake->CopyPixels(&rect, 2, 2, out), S_OK);
    EXPECT_EQ(out[0], 0xA5);
    EXPECT_EQ(out[1], 0x80);

    BOOL can = TRUE;
    // Going from 32 to 24 bits per pixel cannot be done by relabelling; two 32-bit formats can be.
    EXPECT_EQ(fake->CanConvert(GUID_WICPixelFormat32bppCMYK, GUID_WICPixelFormat24bppBGR, &can), E_NOTIMPL);
    EXPECT_EQ(fake->CanConvert(GUID_WICPixelFormat32bppCMYK, GUID_WICPixelFormat32bppBGRA, &can), S_OK);
}

TEST(WicFormatConverter, AnswersOnlyItsOwnInterface)
{
    CComPtr<IWICFormatConverter> converters[2];
    ASSERT_EQ(wic::CreateMyFormatConverter(&converters[0]), S_OK);
    ASSERT_EQ(wic::CreateFakeFormatConverter(&converters[1]), S_OK);
    for (auto& converter : converters) {
        CComPtr<IWICBitmapSource> source;
        // IWICFormatConverter derives from IWICBitmapSource, yet asking for the base interface by
        // its id is refused and leaves the pointer empty.
        EXPECT_EQ(converter->QueryInterface(IID_IWICBitmapSource, reinterpret_cast<void**>(&source)), E_NOINTERFACE);
        EXPECT_FALSE(source);
        CComPtr<IUnknown> unknown;
        EXPECT_EQ(converter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    }
    EXPECT_EQ(wic::CreateMyFormatConverter(nullptr), E_POINTER);
}

}  // namespace

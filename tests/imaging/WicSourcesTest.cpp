/*
 * Reads pixels back through three IWICBitmapSource implementations, over a CImg, a raw byte buffer
 * and a DIB, and checks rectangles, strides, buffer sizes and row order. Each test writes a few
 * known bytes into the backing store and then looks for them at the place CopyPixels should put
 * them. The CImg source lives on the stack, while the raw and DIB sources are kept alive by a
 * CComPtr and filled through a plain pointer beside it.
 */
#include "imaging/WicSources.h"

#include "ImagingTestUtil.h"
#include "imaging/WicFactory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ATL::CComPtr;

TEST(WicImgSource, ShiftsBinaryRowsToTheFirstPixel)
{
    CImg img(ImgFormat::BINARY, 10, 1);
    img.AllocBits();
    img.m_bits[0] = 0b00011011;  // pixels 0-7
    img.m_bits[1] = 0b11000000;  // pixels 8-9
    wic::CImgSource source(img);
    // Pixels 3 to 7 are 1, 1, 0, 1, 1 and must land in the top five bits. The mask drops the three
    // bits below them, whose value is left open.
    const WICRect rect = {3, 0, 5, 1};
    BYTE out = 0;
    ASSERT_EQ(source.CopyPixels(&rect, 1, 1, &out), S_OK);
    EXPECT_EQ(out & 0xF8, 0b11011000);
    // Pixels 6 to 9 straddle the two source bytes, so the result has to be joined from both.
    const WICRect tail = {6, 0, 4, 1};
    ASSERT_EQ(source.CopyPixels(&tail, 1, 1, &out), S_OK);
    EXPECT_EQ(out & 0xF0, 0b11110000);
}

TEST(WicImgSource, ChecksTheBufferAndTheRectangle)
{
    CImg img(ImgFormat::RGB24, 3, 2);
    img.AllocBits();
    wic::CImgSource source(img);
    // A row holds 3 * 3 = 9 bytes and the last row needs no padding, so stride 12 takes 12 + 9 =
    // 21 bytes. This buffer is one short.
    std::vector<BYTE> buffer(9 + 12 - 1, 0xCC);
    EXPECT_EQ(source.CopyPixels(nullptr, 12, static_cast<UINT>(buffer.size()), buffer.data()), E_INVALIDARG);
    EXPECT_EQ(buffer[0], 0xCC);
    buffer.push_back(0xCC);
    EXPECT_EQ(source.CopyPixels(nullptr, 12, static_cast<UINT>(buffer.size()), buffer.data()), S_OK);
    // Past the right edge (2 + 2 > 3), past the bottom (1 + 2 > 2), and a negative origin.
    const WICRect outside[] = {{2, 0, 2, 1}, {0, 1, 1, 2}, {-1, 0, 1, 1}};
    for (const WICRect& rect : outside)
        EXPECT_EQ(source.CopyPixels(&rect, 12, static_cast<UINT>(buffer.size()), buffer.data()), E_INVALIDARG);
}

TEST(WicImgSource, ReportsTheImageAndNeverDeletesItself)
{
    CImg img(ImgFormat::CMYKA40, 4, 5);
    img.m_dpiX = 300;
    img.AllocBits();
    wic::CImgSource source(img);
    GUID format = {};
    source.GetPixelFormat(&format);
    EXPECT_TRUE(IsEqualGUID(format, GUID_WICPixelFormat40bppCMYKAlpha));
    double dpiX = 0, dpiY = 0;
    source.GetResolution(&dpiX, &dpiY);
    EXPECT_EQ(dpiX, 300);
    EXPECT_EQ(source.CopyPalette(nullptr), WINCODEC_ERR_PALETTEUNAVAILABLE);
    // The count drops to zero here, yet the object must survive, because it is a local variable
    // and not a heap object.
    source.AddRef();
    EXPECT_EQ(source.Release(), 0u);
    UINT width = 0, height = 0;
    EXPECT_EQ(source.GetSize(&width, &height), S_OK);  // still alive
    EXPECT_EQ(height, 5u);
}

TEST(WicRawSource, ChecksRowsRectangleAndBuffer)
{
    CComPtr<IWICBitmapSource> owner;
    auto* raw = fvt_test::RawSource(
        {2, 2, GUID_WICPixelFormat24bppBGR, 8, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}, {}}, owner);
    BYTE out[6] = {};
    // An empty rectangle copies nothing, so even a null buffer of size 0 is accepted.
    const WICRect empty = {0, 0, 0, 1};
    EXPECT_EQ(owner->CopyPixels(&empty, 6, 0, nullptr), S_OK);
    // Row 1 starts at byte 8, after six pixel bytes and two of padding, and its pixel 1 three
    // bytes later, at the value 10.
    const WICRect second = {1, 1, 1, 1};
    ASSERT_EQ(owner->CopyPixels(&second, 3, 3, out), S_OK);
    EXPECT_EQ(out[0], 10);
    const WICRect outside = {1, 1, 2, 1};
    EXPECT_EQ(owner->CopyPixels(&outside, 6, 6, out), E_INVALIDARG);
    EXPECT_EQ(owner->CopyPixels(&second, 3, 2, out), E_FAIL);
    // The pixel at (1, 1) takes bytes 11 to 13 and so needs 14 of them; with 13 the source itself
    // is too short.
    raw->m_bits.resize(13);
    EXPECT_EQ(owner->CopyPixels(&second, 3, 3, out), E_FAIL);
}

// A negative height makes a top-down DIB. The checks are EXPECT because an ASSERT can only return
// from a void function.
std::shared_ptr<CDib> MakeDib(int width, int height, int bits)
{
    auto dib = std::make_shared<CDib>();
    EXPECT_TRUE(dib->CreateInfoHeader(width, height, bits, 0, BI_RGB));
    EXPECT_TRUE(dib->CreateBits());
    dib->ClearBits();
    return dib;
}

TEST(WicDibSource, ReadsBottomUpRowsTopFirst)
{
    CComPtr<IWICBitmapSource> owner;
    auto* source = wic::CreateDibSource(owner);
    source->m_dib = MakeDib(3, 2, 24);
    EXPECT_EQ(source->m_dib->GetStride(), 12u);
    // Three 24-bit pixels take 9 bytes, padded to a stride of 12, so byte 12 begins the second
    // stored row. In a bottom-up DIB that is the top row of the picture, which is why it comes out
    // at out[0].
    source->m_dib->GetBits()[12] = 0x77;  // first byte of the last stored row
    source->m_dib->GetHeader()->biXPelsPerMeter = 3780;
    BYTE out[24] = {};
    ASSERT_EQ(owner->CopyPixels(nullptr, 12, sizeof(out), out), S_OK);
    EXPECT_EQ(out[0], 0x77);
    EXPECT_EQ(out[12], 0);
    double dpiX = 0, dpiY = 0;
    owner->GetResolution(&dpiX, &dpiY);
    // 3780 pixels per metre * 0.0254 metres per inch = 96.012.
    EXPECT_NEAR(dpiX, 96.012, 1e-9);
    CComPtr<IWICPalette> palette;
    ASSERT_EQ(wic::GetImagingFactory()->CreatePalette(&palette), S_OK);
    EXPECT_EQ(owner->CopyPalette(palette), WINCODEC_ERR_PALETTEUNAVAILABLE);
}

TEST(WicDibSource, ReadsTopDownRowsInOrderAndChecksTheRectangle)
{
    CComPtr<IWICBitmapSource> owner;
    auto* source = wic::CreateDibSource(owner);
    source->m_dib = MakeDib(1, -2, 32);
    source->m_dib->GetBits()[0] = 0x11;
    source->m_dib->GetBits()[4] = 0x22;
    UINT width = 0, height = 0;
    owner->GetSize(&width, &height);
    // The size is reported as 2, without the sign that marks the row order.
    EXPECT_EQ(height, 2u);
    BYTE out[8] = {};
    ASSERT_EQ(owner->CopyPixels(nullptr, 4, sizeof(out), out), S_OK);
    EXPECT_EQ(out[0], 0x11);
    EXPECT_EQ(out[4], 0x22);
    const WICRect below = {0, 1, 1, 2};
    EXPECT_EQ(owner->CopyPixels(&below, 4, sizeof(out), out), E_INVALIDARG);
    // Two rows of 4 bytes need 8, so 7 is one short.
    EXPECT_EQ(owner->CopyPixels(nullptr, 4, 7, out), E_INVALIDARG);
}

TEST(WicDibSource, PaletteIsOpaque)
{
    CComPtr<IWICBitmapSource> owner;
    auto* source = wic::CreateDibSource(owner);
    source->m_dib = MakeDib(2, 2, 8);
    CComPtr<IWICPalette> palette;
    ASSERT_EQ(wic::GetImagingFactory()->CreatePalette(&palette), S_OK);
    ASSERT_EQ(owner->CopyPalette(palette), S_OK);
    UINT count = 0;
    palette->GetColorCount(&count);
    ASSERT_EQ(count, 256u);
    WICColor colors[256] = {};
    palette->GetColors(256, colors, &count);
    // WICColor is ARGB: the top byte is the alpha, which must be 0xFF. The test sets no colours,
    // so the grey is what the new DIB came with.
    EXPECT_EQ(colors[128], 0xFF808080u);
}

}  // namespace

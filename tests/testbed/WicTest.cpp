/*
 * Writes a small PNG, decodes it from memory through the Windows Imaging Component, and checks its
 * container format, size and one converted pixel. Each step feeds the next, so the ASSERT checks
 * end the test before a missing object is used. CoCreateInstance needs COM initialised on this
 * thread beforehand.
 */
#include <shlwapi.h>
#include <wincodec.h>
#include <gtest/gtest.h>

#include "support/PngWriter.h"

namespace {

// Owns one reference and releases it on destruction, so a copy would release it twice. Locals go
// in reverse order: the converter first, the stream last.
template <class T>
struct ReleasedCom
{
    T* p = nullptr;
    ~ReleasedCom() { if (p) p->Release(); }
    T* operator->() const { return p; }
};

TEST(Wic, DecodesAPngFromAStream)
{
    const std::string png = fvt_test::WritePng({fvt_test::SolidFrame(3, 2, 0xFF102030)});
    ReleasedCom<IStream> stream{::SHCreateMemStream(reinterpret_cast<const BYTE*>(png.data()),
                                                 static_cast<UINT>(png.size()))};
    ASSERT_NE(stream.p, nullptr);

    ReleasedCom<IWICImagingFactory> factory;
    ASSERT_EQ(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&factory.p)),
              S_OK);
    ReleasedCom<IWICBitmapDecoder> decoder;
    ASSERT_EQ(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                               &decoder.p),
              S_OK);
    GUID container = {};
    decoder->GetContainerFormat(&container);
    EXPECT_TRUE(IsEqualGUID(container, GUID_ContainerFormatPng));

    ReleasedCom<IWICBitmapFrameDecode> frame;
    ASSERT_EQ(decoder->GetFrame(0, &frame.p), S_OK);
    UINT width = 0, height = 0;
    frame->GetSize(&width, &height);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);

    ReleasedCom<IWICFormatConverter> converter;
    ASSERT_EQ(factory->CreateFormatConverter(&converter.p), S_OK);
    ASSERT_EQ(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                    nullptr, 0, WICBitmapPaletteTypeCustom),
              S_OK);
    uint32_t pixels[6] = {};
    // The stride is 3 pixels of 4 bytes, 12, so two rows fill the 24 bytes. The BGRA bytes 30 20
    // 10 FF read as 0xFF102030 in a little-endian integer; index 5 is the last pixel.
    ASSERT_EQ(converter->CopyPixels(nullptr, 12, sizeof(pixels), reinterpret_cast<BYTE*>(pixels)), S_OK);
    EXPECT_EQ(pixels[5], 0xFF102030u);
}

}  // namespace

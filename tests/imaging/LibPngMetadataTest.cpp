/*
 * Checks the metadata reader that presents PNG animation data under WIC query names, including the
 * GIF-style ones. The test fills CLibPngMetadata or CLibPngFrameMetadata, attaches it to a reader
 * and queries it by name. The reader's index decides whether it answers for the container or for a
 * frame. The last test passes such a reader to CImgInfoPerFrame::ReadMetadata to check the whole
 * path.
 */
#include "imaging/ImgInfo.h"
#include "imaging/LibPngMetadata.h"

#include <gtest/gtest.h>

namespace {

// A reader of one frame's fcTL values.
ATL::CComPtr<IWICMetadataQueryReader> FrameReader(const CLibPngFrameMetadata& frame)
{
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    // The raw pointer is for filling in the fields, while the smart pointer holds the reference
    // that keeps the object alive.
    wic::CLibPngMetadataReader* object = wic::CreateLibPngMetadataReader(reader);
    // A frame index makes the reader answer frame names. Left at its default, it answers for the
    // container, as a later test shows.
    object->m_index = 0;
    object->m_metadata = std::make_shared<CLibPngMetadata>();
    object->m_frameMetadata = std::make_shared<CLibPngFrameMetadata>(frame);
    return reader;
}

// The value of name as a number of any width, or the failure.
HRESULT Number(IWICMetadataQueryReader* reader, LPCWSTR name, UINT32& number)
{
    PROPVARIANT value;
    // Leaves the type empty, so a failed query gives 0 below instead of reading an unset value.
    PropVariantInit(&value);
    const HRESULT hr = reader->GetMetadataByName(name, &value);
    number = value.vt == VT_UI4 ? value.ulVal : value.vt == VT_UI2 ? value.uiVal : value.vt == VT_UI1 ? value.bVal : 0;
    PropVariantClear(&value);
    return hr;
}

TEST(LibPngMetadataReader, DelayInHundredthsIsNeverCutTo16Bits)
{
    struct Case
    {
        USHORT num;
        USHORT den;
        UINT32 hundredths;
    };
    // The result is num * 100 / den, rounded down: 1/30 gives 3. A denominator of 0 counts as 100,
    // so 7/0 gives 7. 1000/1 gives 100000, which does not fit in 16 bits.
    const Case cases[] = {{1, 30, 3}, {7, 0, 7}, {1000, 1, 100000}, {10, 100, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num << "/" << c.den);
        CLibPngFrameMetadata frame;
        frame.m_delayNum = c.num;
        frame.m_delayDen = c.den;
        UINT32 delay = 0;
        ASSERT_HRESULT_SUCCEEDED(Number(FrameReader(frame), L"/grctlext/Delay", delay));
        EXPECT_EQ(delay, c.hundredths);
    }
}

TEST(LibPngMetadataReader, DisposalIsTheFramesOwnDisposeOperation)
{
    struct Case
    {
        BYTE dispose;
        BYTE blend;
        UINT32 disposal;
    };
    // The blend operation must not influence the disposal, so each valid dispose value is tried
    // with both. The unknown value 7 falls back to none.
    const Case cases[] = {{0, 0, DISPOSAL_NONE},       {1, 0, DISPOSAL_BACKGROUND}, {2, 0, DISPOSAL_PREVIOUS},
                          {0, 1, DISPOSAL_NONE},       {1, 1, DISPOSAL_BACKGROUND}, {2, 1, DISPOSAL_PREVIOUS},
                          {7, 1, DISPOSAL_NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dispose " << int(c.dispose) << " blend " << int(c.blend));
        CLibPngFrameMetadata frame;
        frame.m_disposeOp = c.dispose;
        frame.m_blendOp = c.blend;
        ATL::CComPtr<IWICMetadataQueryReader> reader = FrameReader(frame);
        UINT32 value = 0;
        ASSERT_HRESULT_SUCCEEDED(Number(reader, L"/grctlext/Disposal", value));
        EXPECT_EQ(value, c.disposal);
        ASSERT_HRESULT_SUCCEEDED(Number(reader, L"/fcTL/BlendOp", value));
        EXPECT_EQ(value, c.blend);
    }
}

TEST(LibPngMetadataReader, AnswersExactNamesForItsLevelOnly)
{
    CLibPngFrameMetadata frame;
    // Larger than 65535, so a 16-bit answer would lose part of it.
    frame.m_xOffset = 70000;
    frame.m_width = 12;
    ATL::CComPtr<IWICMetadataQueryReader> reader = FrameReader(frame);
    UINT32 value = 0;
    ASSERT_HRESULT_SUCCEEDED(Number(reader, L"/imgdesc/Left", value));
    EXPECT_EQ(value, 70000u);
    ASSERT_HRESULT_SUCCEEDED(Number(reader, L"/imgdesc/Width", value));
    EXPECT_EQ(value, 12u);
    // Names are case-sensitive, and a frame reader does not answer container names.
    EXPECT_EQ(Number(reader, L"/grctlext/delay", value), WINCODEC_ERR_PROPERTYNOTFOUND);
    EXPECT_EQ(Number(reader, L"/acTL/NumPlays", value), WINCODEC_ERR_PROPERTYNOTFOUND);

    ATL::CComPtr<IWICMetadataQueryReader> container;
    wic::CLibPngMetadataReader* object = wic::CreateLibPngMetadataReader(container);
    // Without attached data the error differs from that of an unknown name, so a caller can tell
    // the two apart.
    EXPECT_EQ(Number(container, L"/acTL/NumFrames", value), WINCODEC_ERR_UNKNOWNIMAGEFORMAT);
    auto metadata = std::make_shared<CLibPngMetadata>();
    metadata->m_numFrames = 3;
    // The same reader answers once data is attached, so the lookup happens at each query.
    object->m_metadata = metadata;
    ASSERT_HRESULT_SUCCEEDED(Number(container, L"/acTL/NumFrames", value));
    EXPECT_EQ(value, 3u);
    ASSERT_HRESULT_SUCCEEDED(Number(container, L"/acTL/NumPlays", value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(Number(container, L"/grctlext/Delay", value), WINCODEC_ERR_PROPERTYNOTFOUND);
    GUID format = {};
    ASSERT_HRESULT_SUCCEEDED(container->GetContainerFormat(&format));
    EXPECT_TRUE(IsEqualGUID(format, GUID_ContainerFormatPng));
    ATL::CComPtr<IWICMetadataQueryReader> frameOnly;
    wic::CreateLibPngMetadataReader(frameOnly)->m_index = 0;
    EXPECT_EQ(Number(frameOnly, L"/grctlext/Delay", value), WINCODEC_ERR_UNKNOWNIMAGEFORMAT);
}

TEST(LibPngMetadataReader, FrameInfoKeepsLongDelaysAndFarOffsets)
{
    CLibPngFrameMetadata frame;
    frame.m_delayNum = 1000;
    frame.m_delayDen = 1;
    frame.m_xOffset = 70000;
    frame.m_width = 10;
    frame.m_blendOp = CLibPngFrameMetadata::BLEND_SOURCE;
    CImgInfoPerFrame info;
    CImgInfoPerFrame::ReadMetadata(FrameReader(frame), info);
    // 1000 seconds are 100000 hundredths, or 1000000 milliseconds.
    EXPECT_EQ(info.m_delay, 1000000);
    EXPECT_EQ(info.m_bounds.left, 70000);
    // The right edge is the offset plus the width: 70000 + 10.
    EXPECT_EQ(info.m_bounds.right, 70010);
    // Follows from the source blend operation, by which a frame overwrites the canvas instead of
    // blending with it.
    EXPECT_TRUE(info.m_replace);
    EXPECT_EQ(info.m_disposal, DISPOSAL_NONE);
}

}  // namespace

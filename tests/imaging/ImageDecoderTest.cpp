/*
 * Pins what a decoder inherits from CImageDecoder when it overrides only opening and finalizing.
 * It then reports one frame and no reduced scales, and its getters for frames, thumbnails, colour
 * contexts and metadata readers throw, each call checked here against its own resource id.
 */
#include "imaging/ImageDecoder.h"
#include "resources/strings/imaging.h"

#include "ImagingTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The smallest decoder: everything but opening comes from the interface.
class CNothingDecoder : public CImageDecoder
{
public:
    void CreateFromStream(const std::wstring&, IStream*, CTerminable*) override {}
    void Finalize() override {}
};

TEST(ImageDecoder, InterfaceDefaultsRefuseWithFrameNumbers)
{
    CNothingDecoder decoder;
    EXPECT_EQ(decoder.GetFrameCount(), 1u);
    EXPECT_EQ(decoder.GetMaxScaleShift(), 0);
    try {
        decoder.GetFrame(0, 0, nullptr);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_WIC_FAILED_GET_FRAME);
        // rfind with start 0 can match only at the very beginning, so this is a prefix test. Index
        // 0 is shown as frame 1, and the text after the blank line is left open.
        EXPECT_EQ(e.m_text.rfind(L"WIC failed to get 1 frame of image\n\n", 0), 0u);
    }
    HRESULT hr = S_OK;
    EXPECT_EQ(fvt_test::ThrownId([&] { decoder.GetThumbnail(1, nullptr); }), IDS_WIC_FAILED_GET_FRAME_THUMBNAIL);
    EXPECT_EQ(fvt_test::ThrownId([&] { decoder.GetColorContext(0, nullptr); }, &hr),
              IDS_WIC_FAILED_CREATE_COLOR_CONTEXT);
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(fvt_test::ThrownId([&] { decoder.GetFrameMetadataReader(2, nullptr); }),
              IDS_WIC_FAILED_GET_FRAME_METADATA_READER);
    EXPECT_EQ(fvt_test::ThrownId([&] { decoder.GetMetadataReader(nullptr); }),
              IDS_WIC_FAILED_GET_METADATA_QUERY_READER);
}

}  // namespace

#include "imaging/ImageDecoder.h"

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
        EXPECT_EQ(e.m_id, 53978u);
        EXPECT_EQ(e.m_text.rfind(L"WIC Failed to get 1 frame of image\n\n", 0), 0u);
    }
    HRESULT hr = S_OK;
    EXPECT_EQ(fvt_test::ThrownId([&] { decoder.GetThumbnail(1, nullptr); }), 53979u);
    EXPECT_EQ(fvt_test::ThrownId([&] { decoder.GetColorContext(0, nullptr); }, &hr), 53989u);
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(fvt_test::ThrownId([&] { decoder.GetFrameMetadataReader(2, nullptr); }), 53993u);
    EXPECT_EQ(fvt_test::ThrownId([&] { decoder.GetMetadataReader(nullptr); }), 53992u);
}

}  // namespace

#include "DecoderFixtures.h"

#include "imaging/IjgCoefficientStore.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using fvt_test::CJpegOptions;
using fvt_test::DecodeJpeg;
using fvt_test::ProgressiveOptions;
using fvt_test::WriteJpeg;

BYTE StoreNoise(int x, int y, int c)
{
    return static_cast<BYTE>((static_cast<uint32_t>(x * 7919 + y * 104729 + c * 31) * 2654435761u) >> 24);
}

// Smooth: blocks of a few AC coefficients, which the store lists by
// position, beside the noise's full ones.
BYTE Smooth(int x, int y, int c)
{
    return static_cast<BYTE>(x / 2 + y / 3 + c * 40 + (x / 16 + y / 16) % 3 * 9);
}

void KeepCompactly(jpeg_decompress_struct* cinfo)
{
    EXPECT_TRUE(KeepCoefficientsCompactly(cinfo));
}

// A whole decode reads every scan, the refining ones too, through the store:
// a coefficient kept of the half-size chroma at an eighth, or of any
// component at a quarter, whose refinement were read out of step, would show.
// The images are many strips tall, so their blocks go out to the store and
// back.
TEST(IjgCoefficientStore, AReducedDecodeKeptCompactlyIsTheSameToTheBit)
{
    const struct
    {
        int components;
        bool fullChroma;
        BYTE (*picture)(int x, int y, int c);
    } layouts[] = {{1, false, &StoreNoise}, {3, true, &StoreNoise}, {3, false, &StoreNoise}, {3, false, &Smooth}};
    for (const auto& layout : layouts) {
        const CJpegOptions options = ProgressiveOptions(256, 720, layout.components, layout.fullChroma);
        const std::string jpeg = WriteJpeg(options, layout.picture);
        for (const int scale : {8, 4, 2}) {
            SCOPED_TRACE(testing::Message() << layout.components << " components, full chroma " << layout.fullChroma
                                            << ", noise " << (layout.picture == &StoreNoise) << ", 1/" << scale);
            const fvt_test::CDecodedJpeg whole = DecodeJpeg(jpeg, scale);
            const fvt_test::CDecodedJpeg compact = DecodeJpeg(jpeg, scale, &KeepCompactly);
            ASSERT_EQ(compact.width, whole.width);
            ASSERT_EQ(compact.height, whole.height);
            EXPECT_TRUE(compact.samples == whole.samples);
        }
    }
}

// Full size reads every coefficient, and a baseline image keeps none.
TEST(IjgCoefficientStore, OnlyAReducedImageOfSeveralScansKeepsThemCompactly)
{
    for (const bool progressive : {false, true}) {
        CJpegOptions options;
        options.progressive = progressive;
        const std::string jpeg = WriteJpeg(options, &StoreNoise);
        for (const int scale : {1, 8}) {
            SCOPED_TRACE(progressive * 10 + scale);
            DecodeJpeg(jpeg, scale, [](jpeg_decompress_struct* cinfo) {
                const bool reduced = cinfo->scale_denom > 1 && jpeg_has_multiple_scans(cinfo);
                EXPECT_EQ(KeepCoefficientsCompactly(cinfo), reduced);
                EXPECT_EQ(KeepsCoefficientsCompactly(reinterpret_cast<j_common_ptr>(cinfo)), reduced);
            });
        }
    }
}

}  // namespace

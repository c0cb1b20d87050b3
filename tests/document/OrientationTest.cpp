#include "document/Database.h"
#include "document/FrameOrientation.h"

#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "imaging/WicImgLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// A 3 x 2 picture whose every pixel differs, so that any wrong flip or turn
// shows.
CImg MakeNumberedImg()
{
    CImg img(ImgFormat::RGBA32, 3, 2);
    img.AllocBits();
    for (int y = 0; y < img.m_h; ++y) {
        for (int x = 0; x < img.m_w; ++x) {
            BYTE* pixel = img.m_bits.data() + y * img.GetStride() + x * 4;
            pixel[0] = static_cast<BYTE>(10 * y + x);
            pixel[3] = 255;
        }
    }
    return img;
}

// The picture as an orientation shows it, turned by the imaging code.
CImg Orient(const CImg& source, int o)
{
    const bool swap = SwapsDimensions(o);
    CImg dest(source.m_format, 0, 0);
    CImg::Transform(dest, source, swap ? source.m_h : source.m_w, swap ? source.m_w : source.m_h,
                    WICBitmapInterpolationModeNearestNeighbor, wic::OrientationToTransform(o));
    return dest;
}

bool SamePixels(const CImg& a, const CImg& b)
{
    return a.m_w == b.m_w && a.m_h == b.m_h && a.m_bits == b.m_bits;
}

std::shared_ptr<fvt::CData> NewRecord()
{
    auto record = std::make_shared<fvt::CData>();
    record->m_size = 1000;
    record->m_key.assign(16, '\x5A');
    return record;
}

// Rotating a file stored in orientation a by o must show what turning the
// pixels by a and then by o shows.
TEST(OrientationTest, DatabaseComposesAsRealRotationsDo)
{
    const CImg img = MakeNumberedImg();
    for (int a = 1; a <= 8; ++a) {
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE(testing::Message() << "stored " << a << ", applied " << o);
            fvt::CDatabase db;
            if (a > 1)
                db.Set(NewRecord(), a);
            const auto record = NewRecord();
            db.Set(record, o);
            const auto stored = db.Find(*record);
            const int shown = stored ? stored->m_orientation : 1;
            EXPECT_TRUE(SamePixels(Orient(Orient(img, a), o), Orient(img, shown)));
            EXPECT_EQ(shown != 1, stored != nullptr);  // an entry only for what is not 1
        }
    }
}

TEST(OrientationTest, FrameOrientationComposesAsRealRotationsDo)
{
    const CImg img = MakeNumberedImg();
    for (int a = 1; a <= 8; ++a) {
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE(testing::Message() << "frame " << a << ", applied " << o);
            CImgInfoPerFrame frame;
            frame.m_orientation = a;
            ApplyFrameOrientation(frame, o, false, {3, 2});
            EXPECT_TRUE(SamePixels(Orient(Orient(img, a), o), Orient(img, frame.m_orientation)));
        }
    }
}

// A frame's rectangle must land where the turned pixels of that rectangle do.
TEST(OrientationTest, FrameRectangleFollowsTheTurnedPixels)
{
    CImg canvas(ImgFormat::RGBA32, 7, 5);
    canvas.AllocBits();
    const RECT rect = {1, 1, 4, 3};
    canvas.FillRect(rect, 0xFF123456);
    for (int o = 2; o <= 8; ++o) {
        SCOPED_TRACE(testing::Message() << "orientation " << o);
        const CImg turned = Orient(canvas, o);
        const WICRect bounds = turned.GetOpaqueBounds();
        CImgInfoPerFrame frame;
        frame.m_bounds = rect;
        ApplyFrameOrientation(frame, o, true, {turned.m_w, turned.m_h});
        EXPECT_EQ(bounds.X, frame.m_bounds.left);
        EXPECT_EQ(bounds.Y, frame.m_bounds.top);
        EXPECT_EQ(bounds.X + bounds.Width, frame.m_bounds.right);
        EXPECT_EQ(bounds.Y + bounds.Height, frame.m_bounds.bottom);
        EXPECT_EQ(o, frame.m_orientation);
    }
}

TEST(OrientationTest, FrameRectangleEdgeCases)
{
    // The empty rectangle stays empty wherever it moves.
    for (int o = 2; o <= 8; ++o) {
        CImgInfoPerFrame frame;
        ApplyFrameOrientation(frame, o, true, {40, 30});
        EXPECT_EQ(0, frame.m_bounds.right - frame.m_bounds.left) << o;
        EXPECT_EQ(0, frame.m_bounds.bottom - frame.m_bounds.top) << o;
    }
    // Without the map flag, or with orientation 1 or less, the rectangle stays.
    const RECT rect = {1, 2, 5, 9};
    for (const auto& [o, map] : {std::pair{6, false}, std::pair{1, true}, std::pair{0, true}}) {
        CImgInfoPerFrame frame;
        frame.m_bounds = rect;
        frame.m_orientation = 6;
        ApplyFrameOrientation(frame, o, map, {40, 30});
        EXPECT_TRUE(::EqualRect(&rect, &frame.m_bounds)) << o;
        EXPECT_EQ(o > 1 ? 3 : 6, frame.m_orientation) << o;
    }
}

}  // namespace

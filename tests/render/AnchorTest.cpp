/*
 * Draws the zoom anchor, an arrow with a text panel beside it, on a test target and checks the
 * pixels read back and the panel's rectangle. CAnchorScene supplies type, point and message to the
 * renderer; DrawAnchor clears, draws and reads back in one go. CSquareArrow swaps the arrow for a
 * square of known size, so that positions can be checked to the pixel. The last two tests draw the
 * message alone and look at its picture in memory.
 */
#include "GpuFixture.h"
#include "TestScene.h"
#include "imaging/Img.h"
#include "render/renderers/AnchorRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using fvt_test::CGpu;
using fvt_test::CGpuTarget;

// The test scene with a zoom anchor of its own.
class CAnchorScene : public fvt_test::CTestScene
{
public:
    int GetAnchorType() const override { return m_type; }
    bool GetAnchorPoint(POINT& point) const override
    {
        // Without a point the caller's value stays untouched and the result is false, which must
        // keep the renderer from drawing.
        if (m_point)
            point = *m_point;
        return m_point.has_value();
    }
    fvt::CAnchorMsg* GetAnchorMsg() const override { return &m_message; }

    int m_type = fvt::ANCHOR_ZOOM_R;
    std::optional<POINT> m_point;
    mutable fvt::CAnchorMsg m_message;
};

fvt_test::CPixels DrawAnchor(CAnchorScene& scene)
{
    CGpuTarget target;
    // Opaque black, so a pixel with any colour bits was drawn by the renderer; the tests mask the
    // alpha away.
    EXPECT_HRESULT_SUCCEEDED(CGpu::Get().Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0));
    fvt::CAnchorRenderer().Draw(scene);
    return target.ReadBack();
}

bool AnyAnchorLit(const fvt_test::CPixels& pixels)
{
    for (uint32_t pixel : pixels.bits)
        if (pixel & 0xFFFFFF)
            return true;
    return false;
}

int CountAlpha(const CImg& image, bool (*test)(const BYTE*))
{
    int count = 0;
    for (size_t i = 0; i < image.m_bits.size(); i += 4)
        count += test(&image.m_bits[i]) ? 1 : 0;
    return count;
}

TEST(Anchor, EachZoomTypeHasItsArrow)
{
    dx::CRenderResources& resources = CGpu::Get().Resources();
    EXPECT_EQ(fvt::GetAnchorImage(resources, fvt::ANCHOR_NONE), nullptr);
    // Values on either side of the zoom types must give null and not index the array of marks.
    EXPECT_EQ(fvt::GetAnchorImage(resources, 5), nullptr);
    EXPECT_EQ(fvt::GetAnchorImage(resources, -1), nullptr);
    for (int type = fvt::ANCHOR_ZOOM_T; type <= fvt::ANCHOR_ZOOM_L; ++type) {
        SCOPED_TRACE(type);
        const dx::CImgTexture* image = fvt::GetAnchorImage(resources, type);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image, &resources.GetAnchorMarks()[type - 1]);
        ASSERT_NE(image->GetImage(), nullptr);
    }
}

// Puts an opaque white square in place of the right arrow while it lives.
class CSquareArrow
{
public:
    // The marks belong to the shared CGpu resources, so the old image is kept and put back on
    // destruction for the tests that follow. m_mark is declared before m_arrow, whose initialiser
    // reads through it.
    explicit CSquareArrow(int size)
        : m_mark(CGpu::Get().Resources().GetAnchorMarks()[fvt::ANCHOR_ZOOM_R - 1]), m_arrow(m_mark.GetImage())
    {
        auto square = std::make_shared<CImg>(ImgFormat::RGBA32, size, size);
        square->FillColor(0xFFFFFF, 0xFF);
        m_mark.SetImage(square);
    }
    ~CSquareArrow() { m_mark.SetImage(m_arrow); }

private:
    dx::CImgTexture& m_mark;
    std::shared_ptr<CImg> m_arrow;
};

TEST(Anchor, TheArrowIsCentredOnThePointAndThePanelFollowsIt)
{
    const CSquareArrow arrow(15);
    CAnchorScene scene;
    scene.m_point = POINT{100, 30};
    DrawAnchor(scene);
    // The 15 wide square centred on 100 covers 93 to 107, so the panel starts at 108 and, 100
    // wide, ends at 208.
    EXPECT_EQ(scene.m_message.m_rect.left, 108);
    EXPECT_EQ(scene.m_message.m_rect.right, 208);
    // The panel is 23 high and 23 / 2 is 11, so its top is 30 - 11 = 19.
    EXPECT_EQ(scene.m_message.m_rect.top, 30 - (19 + 4) / 2);
    EXPECT_EQ(scene.m_message.m_rect.bottom - scene.m_message.m_rect.top, 19 + 4);

    // An empty panel is clear, so the row shows the square alone.
    scene.m_point = POINT{30, 30};
    const fvt_test::CPixels pixels = DrawAnchor(scene);
    EXPECT_EQ(scene.m_message.m_rect.left, 38);
    for (int x = 0; x < pixels.width; ++x) {
        SCOPED_TRACE(x);
        const bool lit = (pixels.At(x, 30) & 0xFFFFFF) != 0;
        // 30 - 7 = 23 is the first lit column and 23 + 15 = 38 the first dark one after it.
        EXPECT_EQ(lit, x >= 23 && x < 38);
    }
    EXPECT_EQ(pixels.At(30, 23) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixels.At(30, 22) & 0xFFFFFF, 0u);
}

TEST(Anchor, TheArrowAndTheTextShow)
{
    CAnchorScene scene;
    scene.m_point = POINT{20, 30};
    scene.m_message.SetText(L"200%");
    const fvt_test::CPixels pixels = DrawAnchor(scene);
    int arrow = 0;
    int text = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if ((pixels.At(x, y) & 0xFFFFFF) == 0)
                continue;
            // The panel begins at the arrow's right edge, so its left side divides arrow pixels
            // from text pixels.
            ++(x < scene.m_message.m_rect.left ? arrow : text);
        }
    }
    EXPECT_GT(arrow, 20);
    EXPECT_GT(text, 10);
}

TEST(Anchor, NoTypeOrNoPointDrawsNothing)
{
    CAnchorScene scene;
    scene.m_message.SetText(L"200%");
    EXPECT_FALSE(AnyAnchorLit(DrawAnchor(scene)));
    scene.m_point = POINT{30, 30};
    scene.m_type = fvt::ANCHOR_NONE;
    EXPECT_FALSE(AnyAnchorLit(DrawAnchor(scene)));
    // Neither draw reached the message, so its text was never painted into a picture.
    EXPECT_EQ(scene.m_message.GetPicture(), nullptr);
}

TEST(AnchorMsg, WhiteTextWithADarkOutline)
{
    CAnchorScene scene;
    scene.m_message.SetPosition({0, 20});
    scene.m_message.SetText(L"50%");
    {
        CGpuTarget target;
        scene.m_message.Draw(target.Device());
    }
    const CImg& picture = *scene.m_message.GetPicture();
    EXPECT_EQ(picture.m_w, 100);
    EXPECT_EQ(picture.m_h, 23);
    const int white = CountAlpha(picture, [](const BYTE* p) { return p[3] == 255 && p[0] > 200 && p[2] > 200; });
    // The outline has an alpha of its own, 0xDC, which keeps its pixels out of the count of white
    // ones.
    const int outline = CountAlpha(picture, [](const BYTE* p) { return p[3] == 0xDC && p[0] < 40 && p[2] < 40; });
    EXPECT_GT(white, 0);
    EXPECT_GT(outline, white / 4) << "the outline rings the letters";
    // The far right stays clear of a short text.
    const BYTE* corner = &picture.m_bits[static_cast<size_t>(picture.m_h - 1) * picture.GetStride() + 4 * 99];
    EXPECT_EQ(corner[3], 0);
}

TEST(AnchorMsg, TheSameTextIsNotPaintedAgainAndAnEmptyOneIsClear)
{
    CGpuTarget target;
    fvt::CAnchorMsg message;
    // Dirty from the start, so the first Draw paints.
    EXPECT_TRUE(message.IsDirty());
    message.SetPosition({0, 20});
    message.SetText(L"3 rows");
    message.Draw(target.Device());
    EXPECT_FALSE(message.IsDirty());
    CImg& picture = *message.GetPicture();
    picture.m_bits[3] = 0x5A;  // survives while the panel is not painted

    message.SetText(L"3 rows");
    EXPECT_FALSE(message.IsDirty());
    message.Draw(target.Device());
    EXPECT_EQ(picture.m_bits[3], 0x5A);

    message.SetText(L"");
    EXPECT_TRUE(message.IsDirty());
    message.Draw(target.Device());
    const CImg& clear = *message.GetPicture();
    // The marker was the alpha of the first pixel, so it too would count if the painting left it.
    EXPECT_EQ(CountAlpha(clear, [](const BYTE* p) { return p[3] != 0; }), 0);
}

}  // namespace

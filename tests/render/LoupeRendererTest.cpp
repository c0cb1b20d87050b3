/*
 * Checks the loupe in two stages: first the plain geometry, then the renderer that uses it to make
 * a picture. The geometry works out the soft edge and its margin, the loupe's rectangle beside the
 * cursor, and the pieces of the page's images that fall into it. The renderer tests read back
 * pixels, from the loupe's own picture or from the screen target. They follow a fixed order:
 * change the settings, fire the change event, call Update with the cursor, then Draw while a GPU
 * target exists.
 */
#include "PageFixture.h"
#include "RenderTestSupport.h"
#include "imaging/Img.h"
#include "render/renderers/LoupeGeometry.h"
#include "render/renderers/LoupeRenderer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using fvt_test::CGpuTarget;
using render_test::FramedTarget;
using render_test::GridPage;
using render_test::MakeImg;
using render_test::SolidImg;

TEST(LoupeGeometry, EdgeFromPowerAndLineWidth)
{
    struct CCase
    {
        int power;
        int margin;
    };
    fvt::CLoupeSetting setting;
    setting.LineWidth = 0;
    // Without a line, the slope is 2 to the power, and the margin shrinks as the edge gets
    // steeper: 12 pixels at slope 0.5, 6 at 1, 3 at 2, 1 at 4 and none at 8.
    for (const CCase c : {CCase{0, 6}, CCase{1, 3}, CCase{2, 1}, CCase{3, 0}, CCase{-1, 12}}) {
        SCOPED_TRACE(c.power);
        setting.Power = c.power;
        const fvt::CLoupeEdge edge = fvt::CalcLoupeEdge(setting, 96, 96);
        EXPECT_EQ(edge.margin, c.margin);
        EXPECT_FLOAT_EQ(edge.slope, std::pow(2.0f, static_cast<float>(c.power)));
        EXPECT_EQ(edge.lineWidth, 0);
    }
    // No range on a copy of the settings: the search still ends.
    setting.Power = -400;
    // As a float, 2 to the -400 is 0, a slope that never reaches the end of the edge, so the
    // search for the margin needs a limit of its own.
    EXPECT_GT(fvt::CalcLoupeEdge(setting, 96, 96).margin, 12);

    // With a line the power no longer counts and the slope is 100. LineWidth is in tenths of a
    // pixel at 96 dpi: 10 gives 1 pixel, and 1.5 at 144 dpi. The margin holds half the line,
    // rounded up, so the 6 pixels of 40 at 144 dpi need 3.
    setting.LineWidth = 10;
    fvt::CLoupeEdge edge = fvt::CalcLoupeEdge(setting, 96, 96);
    EXPECT_FLOAT_EQ(edge.slope, 100.0f);
    EXPECT_EQ(edge.margin, 1);
    EXPECT_FLOAT_EQ(edge.lineWidth, 1.0f);
    edge = fvt::CalcLoupeEdge(setting, 96, 144);
    EXPECT_EQ(edge.margin, 1);
    EXPECT_FLOAT_EQ(edge.lineWidth, 1.5f);
    setting.LineWidth = 40;
    EXPECT_EQ(fvt::CalcLoupeEdge(setting, 144, 144).margin, 3);
}

TEST(LoupeGeometry, RectangleByPosition)
{
    struct CCase
    {
        const char* name;
        LoupePos pos;
        DWORD flags;
        POINT cursor;
        RECT view;
        RECT expected;
    };
    const RECT view = {0, 0, 640, 480};
    const DWORD invert = fvt::LoupeFlags::InvertPos;
    const DWORD inside = fvt::LoupeFlags::ForceInside;
    // The loupe is 100 pixels square and 10 away from the cursor. Up from y 400 it covers 290 to
    // 390; from y 20 it would start at -90, so InvertPos turns it below the cursor, to 30. Center
    // ignores the distance, and ForceInside shifts the loupe back into the view, unless it is
    // larger than the view: then it stays centred on the cursor.
    const CCase cases[] = {
        {"up", LoupePos::Up, invert, {320, 400}, view, {270, 290, 370, 390}},
        {"up turned near the top", LoupePos::Up, invert, {320, 20}, view, {270, 30, 370, 130}},
        {"up near the top without InvertPos", LoupePos::Up, 0, {320, 20}, view, {270, -90, 370, 10}},
        {"down turned near the bottom", LoupePos::Down, invert, {320, 460}, view, {270, 350, 370, 450}},
        {"down", LoupePos::Down, invert, {320, 100}, view, {270, 110, 370, 210}},
        {"left turned near the left", LoupePos::Left, invert, {20, 240}, view, {30, 190, 130, 290}},
        {"right turned near the right", LoupePos::Right, invert, {620, 240}, view, {510, 190, 610, 290}},
        {"right", LoupePos::Right, invert, {100, 240}, view, {110, 190, 210, 290}},
        {"centre kept inside", LoupePos::Center, inside, {10, 470}, view, {0, 380, 100, 480}},
        {"centre outside", LoupePos::Center, 0, {10, 470}, view, {-40, 420, 60, 520}},
        {"larger than the view", LoupePos::Center, inside, {10, 10}, {0, 0, 80, 80}, {-40, -40, 60, 60}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        fvt::CLoupeSetting setting;
        setting.Size = {100, 100};
        setting.PosMargin = 10;
        setting.Pos = c.pos;
        setting.Flags = c.flags;
        const fvt::CLoupeRect loupe = fvt::CalcLoupeRect(setting, c.cursor, c.view, 96, 96, 0);
        EXPECT_EQ(loupe.rect, c.expected);
        EXPECT_EQ(loupe.size, (SIZE{100, 100}));
    }
}

TEST(LoupeGeometry, SizeByDpiAndUseHeightGrownByTheMargin)
{
    fvt::CLoupeSetting setting;
    setting.Size = {100, 50};
    setting.Flags = 0;
    // At 144 dpi the width 100 becomes 150. The margin of 2 is added around the rectangle but not
    // to the size: 300 - 75 - 2 = 223 and 300 + 75 + 2 = 377.
    fvt::CLoupeRect loupe = fvt::CalcLoupeRect(setting, POINT{300, 300}, RECT{0, 0, 640, 480}, 144, 144, 2);
    EXPECT_EQ(loupe.size, (SIZE{150, 150})) << "the height follows the width";
    EXPECT_EQ(loupe.rect, (RECT{223, 223, 377, 377}));
    setting.Flags = fvt::LoupeFlags::UseHeight;
    loupe = fvt::CalcLoupeRect(setting, POINT{300, 300}, RECT{0, 0, 640, 480}, 144, 144, 0);
    EXPECT_EQ(loupe.size, (SIZE{150, 75}));
}

// Two pages 10 pixels apart; each 20 x 40 cell shows a 100 x 200 image.
fvt::CLayoutPtr Spread(bool fromRight = false)
{
    // The image is five times the size of its cell, so one screen pixel away from the cursor is
    // five image pixels.
    const fvt::CTargets targets = {FramedTarget(SolidImg(100, 200, 0xC00000)), FramedTarget(SolidImg(100, 200, 0x00C000))};
    fvt::CLayoutPtr layout = GridPage(targets, 2, 1, {20, 40}, 10);
    layout->m_fromRight = fromRight;
    return layout;
}

TEST(LoupeGeometry, PiecesAcrossASpreadKeepTheGap)
{
    const fvt::CLayoutPtr layout = Spread();
    // The cursor in the gap, nearer the first page; a 40 x 40 loupe at 1:1.
    const RECT loupe = {13, 10, 53, 50};
    // The cells lie at x 10 to 30 and 40 to 60. The cursor at 33 is 3 pixels beyond the first, so
    // 15 image pixels, and that image's right edge is drawn at 33 - 15 = 18. The gap is not
    // enlarged: the second image starts at 28 and fills the 25 pixels left, up to 53.
    const std::vector<fvt::CLoupePiece> pieces = fvt::CalcLoupePieces(*layout, POINT{33, 30}, loupe, 1.0);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].dx, 0);
    EXPECT_EQ(pieces[0].source, (RECT{95, 80, 100, 120})) << "the cursor is 15 image pixels right of the image";
    EXPECT_EQ(pieces[0].dest, (RECT{13, 10, 18, 50}));
    EXPECT_EQ(pieces[1].dx, 1);
    EXPECT_EQ(pieces[1].dest.left - pieces[0].dest.right, 10) << "the gap on screen";
    EXPECT_EQ(pieces[1].source, (RECT{0, 80, 25, 120}));
}

TEST(LoupeGeometry, NoPieceFromNothing)
{
    const fvt::CLayoutPtr layout = Spread();
    // The cell under the cursor has no image information: its neighbour
    // does not join either.
    layout->m_cells[0]->m_target->m_imgCache.m_info.reset();
    EXPECT_TRUE(fvt::CalcLoupePieces(*layout, POINT{20, 30}, RECT{0, 10, 40, 50}, 1.0).empty());
    // A source narrower than a pixel adds nothing.
    const fvt::CLayoutPtr other = Spread();
    // At rate 100 the 40 pixels of the loupe show only 0.4 of an image pixel.
    EXPECT_TRUE(fvt::CalcLoupePieces(*other, POINT{20, 30}, RECT{0, 10, 40, 50}, 100.0).empty());
}

// Starts with a square loupe without line or soft edge, so that the picture is exactly 24 pixels
// wide and its colours are not blended at the border. A test changes the settings it needs and
// fires the matching event.
struct CLoupeWorld : render_test::CRenderWorld
{
    CLoupeWorld()
    {
        setting.Design.BkColor = RGB(0x20, 0x30, 0x40);
        setting.Loupe.Flags = fvt::LoupeFlags::Show;
        setting.Loupe.Shape = LoupeShape::Rect;
        setting.Loupe.Size = {24, 24};
        setting.Loupe.LineWidth = 0;
        setting.Loupe.Power = 3;  // an edge of 0 pixels
        setting.Loupe.Rate = 1.0;
    }

    // The picture the loupe draws around the point.
    const CImg& Draw(fvt::CLoupeRenderer& loupe, POINT cursor)
    {
        // The event comes before Update so that the renderer takes up the settings as they are
        // now. The returned reference points to the picture the renderer holds, so read it before
        // the next Draw.
        manager.FireLoupeChanged(nullptr);
        EXPECT_TRUE(loupe.Update(0, cursor));
        CGpuTarget target;
        loupe.Draw(scene);
        EXPECT_TRUE(loupe.GetPicture());
        return *loupe.GetPicture();
    }
};

// Pixels are four bytes in the order blue, green, red and one more that is dropped, which gives
// 0xRRGGBB as the tests write colours.
uint32_t PixelOf(const CImg& image, int x, int y)
{
    const BYTE* p = image.m_bits.data() + y * image.GetStride() + x * 4;
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

TEST(LoupeRenderer, RateOneKeepsExactColours)
{
    CLoupeWorld world;
    // Neighbouring pixels always differ, so sampling even slightly off the pixel centres would mix
    // them into a third colour and the set would no longer match.
    auto checker = MakeImg(48, 48, [](int x, int y) { return (x + y) % 2 ? 0xF01020u : 0x10E030u; });
    const fvt::CTargetPtr t = FramedTarget(checker);
    world.scene.m_layout = GridPage({t}, 1, 1, {48, 48}, 8);
    fvt::CLoupeRenderer loupe(world.scene);
    const CImg& picture = world.Draw(loupe, POINT{32, 32});
    ASSERT_EQ(picture.m_w, 24);
    std::set<uint32_t> colours;
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 22; ++x)
            colours.insert(PixelOf(picture, x, y));
    EXPECT_EQ(colours, (std::set<uint32_t>{0xF01020u, 0x10E030u}));
}

TEST(LoupeRenderer, MissingInformationShowsTheBackground)
{
    CLoupeWorld world;
    const fvt::CTargetPtr t = FramedTarget(SolidImg(48, 48, 0xFFFFFF));
    // The target keeps its frame and loses only the image information. Without that there are no
    // pieces, so the white image must not show up.
    t->m_imgCache.m_info.reset();
    world.scene.m_layout = GridPage({t}, 1, 1, {48, 48}, 8);
    fvt::CLoupeRenderer loupe(world.scene);
    const CImg& picture = world.Draw(loupe, POINT{32, 32});
    EXPECT_EQ(PixelOf(picture, 12, 12), 0x203040u);
}

TEST(LoupeRenderer, TheOriginalFrameWins)
{
    CLoupeWorld world;
    const fvt::CTargetPtr t = FramedTarget(SolidImg(48, 48, 0x0000F0));
    // The original has another size and colour than the cell's frame, so the pixel tells which of
    // them was used. Once it is dropped, the loupe falls back to the frame.
    t->m_imgCache.m_original.SetFrame(0, SolidImg(96, 96, 0xF00000), nullptr);
    world.scene.m_layout = GridPage({t}, 1, 1, {48, 48}, 8);
    fvt::CLoupeRenderer loupe(world.scene);
    EXPECT_EQ(PixelOf(world.Draw(loupe, POINT{32, 32}), 12, 12), 0xF00000u);
    t->m_imgCache.m_original.DropFrame(0);
    EXPECT_EQ(PixelOf(world.Draw(loupe, POINT{33, 32}), 12, 12), 0x0000F0u);
}

TEST(LoupeRenderer, TheMirrorFilterMirrorsThePiecesNotThePicture)
{
    CLoupeWorld world;
    // Red grows to the right.
    const fvt::CTargetPtr t = FramedTarget(MakeImg(48, 48, [](int x, int) { return static_cast<uint32_t>(x * 5) << 16; }));
    world.scene.m_layout = GridPage({t}, 1, 1, {48, 48}, 8);
    fvt::CLoupeRenderer loupe(world.scene);
    for (const bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        world.setting.Filter.Flags = mirror ? static_cast<DWORD>(FilterFlags::InvertX) : DWORD{0};
        world.manager.FireFilterChanged(nullptr);
        world.manager.FireLoupeChanged(nullptr);
        // The cursor moves down one row for the second pass. The image varies only from left to
        // right, so this does not affect the colours compared.
        ASSERT_TRUE(loupe.Update(0, POINT{32, mirror ? 33 : 32}));
        CGpuTarget target;
        loupe.Draw(world.scene);
        const fvt_test::CPixels pixels = target.ReadBack();
        // The loupe covers x 20 to 43 on screen.
        const int left = static_cast<int>((pixels.At(22, 32) >> 16) & 0xFF);
        // Unmirrored, x 22 and x 41 show image columns 14 and 33, with red at 70 and 165: far
        // enough apart for the margin of 50.
        const int right = static_cast<int>((pixels.At(41, 32) >> 16) & 0xFF);
        if (mirror)
            EXPECT_GT(left, right + 50);
        else
            EXPECT_LT(left + 50, right);
    }
}

TEST(LoupeRenderer, CopiesTheFiltersWithoutUnsharpAndMosaic)
{
    CLoupeWorld world;
    world.setting.Filter.Flags = FilterFlags::Unsharp | FilterFlags::Mosaic | FilterFlags::Mono;
    fvt::CLoupeRenderer loupe(world.scene);
    world.manager.FireFilterChanged(nullptr);
    // Only Mono is left in the renderer's copy; the shared settings keep their three flags.
    EXPECT_EQ(loupe.GetFilterSetting().Flags, DWORD{FilterFlags::Mono});
    EXPECT_TRUE(loupe.GetSetting().Flags & fvt::LoupeFlags::Show);
}

TEST(LoupeRenderer, HiddenItNeitherUpdatesNorDraws)
{
    CLoupeWorld world;
    world.setting.Loupe.Flags = 0;
    fvt::CLoupeRenderer loupe(world.scene);
    world.manager.FireLoupeChanged(nullptr);
    // Update has to refuse as well as Draw: a hidden loupe would otherwise ask for a redraw
    // whenever the mouse moves.
    EXPECT_FALSE(loupe.Update(0, POINT{5, 5}));
    CGpuTarget target;
    loupe.Draw(world.scene);
    EXPECT_FALSE(loupe.GetPicture());
}

}  // namespace

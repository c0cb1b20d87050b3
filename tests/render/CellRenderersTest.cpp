/*
 * Draws the layers of a page (background, photo frame, image, selection marks and numbers, loading
 * animation) into a small GPU target and compares pixels read back from it; a few tests check pure
 * calculations instead. A render world supplies the settings and the scene, and the helpers build
 * a layout whose rectangles say where things go. No renderer is handed the target, so a CGpuTarget
 * must exist before the first draw. Where the surroundings matter the background is drawn first,
 * because the other layers blend over it or leave it showing. Some renderers load or build things
 * while drawing, so their state is asked for afterwards.
 */
#include "PageFixture.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "imaging/ImgLoader.h"
#include "render/fonts/BitmapFontChar.h"
#include "render/renderers/BkRenderer.h"
#include "render/renderers/FrameRenderer.h"
#include "render/renderers/ImageRenderer.h"
#include "render/renderers/SelectRenderer.h"
#include "render/renderers/StateRenderer.h"
#include "render/textures/ImgTexture.h"
#include "render/textures/RenderResources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using fvt_test::CGpuTarget;
using fvt_test::CPixels;
using render_test::FramedTarget;
using render_test::GridPage;
using render_test::MakeImg;
using render_test::SolidImg;

// The colour the tests set as RGB(0x20, 0x30, 0x40), written as 0xRRGGBB the way pixels are read
// back. RGB() itself keeps red in the lowest byte, so the two numbers differ.
constexpr uint32_t kCellBk = 0x203040;

int Red(uint32_t c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// A plain mean of the three channels without weights, enough to tell marks from a dark background.
// Pure blue 0xE0 gives 74.
int Luma(uint32_t c)
{
    return (Red(c) + static_cast<int>((c >> 8) & 0xFF) + static_cast<int>(c & 0xFF)) / 3;
}

// One cell of w x h at (x, y) whose image fills it.
fvt::CLayoutPtr OneCell(const fvt::CTargetPtr& target, const RECT& cell)
{
    fvt::CLayoutPtr layout = GridPage({target}, 1, 1, {cell.right - cell.left, cell.bottom - cell.top}, 0);
    // The cell, frame and image rectangles start out equal, so whichever one a renderer uses leads
    // to the same place. Tests that need them to differ change one afterwards.
    layout->m_cells[0]->m_cellRect = layout->m_cells[0]->m_frameRect = layout->m_cells[0]->m_imageRect = cell;
    return layout;
}

struct CBkWorld : render_test::CRenderWorld
{
    CBkWorld() { setting.Design.BkColor = RGB(0x20, 0x30, 0x40); }

    CPixels Draw(fvt::CBkRenderer& renderer)
    {
        CGpuTarget target;
        // An empty layout is enough here, as these tests look at the colour and the picture alone.
        renderer.DrawBackground(scene, fvt::CLayout(), true);
        return target.ReadBack();
    }
};

TEST(BkRenderer, NoPictureShowsOnlyTheColour)
{
    CBkWorld world;
    fvt::CBkRenderer renderer;
    const CPixels pixels = world.Draw(renderer);
    EXPECT_FALSE(renderer.HasPicture());
    for (const POINT p : {POINT{0, 0}, POINT{31, 40}, POINT{63, 63}})
        EXPECT_PIXEL_NEAR(pixels, p.x, p.y, kCellBk, 0);
}

TEST(BkRenderer, ABuiltInPictureIsTiled)
{
    CBkWorld world;
    world.setting.Design.BkType = ::BkType::GUITAR_RED;
    fvt::CBkRenderer renderer;
    const CPixels pixels = world.Draw(renderer);
    ASSERT_TRUE(renderer.HasPicture());
    // The expected tile is loaded separately from the renderer, so the comparison does not rest on
    // the renderer's own copy.
    const std::shared_ptr<CImg> tile = dx::CreateResourceImgLoader()->LoadFromResource(MAKEINTRESOURCEW(334), L"IMAGE");
    ASSERT_TRUE(tile);
    // Drawn 1:1 from the top-left corner, so every pixel is the tile's own,
    // and pixels one tile apart are equal.
    for (const POINT p : {POINT{0, 0}, POINT{5, 50}, POINT{63, 17}}) {
        // Rows are GetStride() bytes apart and a pixel takes four bytes, stored blue first; the
        // next line therefore puts texel[2] in the red place.
        const BYTE* texel = tile->m_bits.data() + (p.y % tile->m_h) * tile->GetStride() + (p.x % tile->m_w) * 4;
        EXPECT_PIXEL_NEAR(pixels, p.x, p.y, (texel[2] << 16 | texel[1] << 8 | texel[0]), 1);
    }
    // A tile of one colour would pass the checks above even if it were drawn at the wrong offset.
    EXPECT_NE(pixels.At(0, 0), pixels.At(5, 50)) << "a textured tile, not one colour";
}

TEST(BkRenderer, AMissingCustomFileLeavesTheColour)
{
    CBkWorld world;
    world.setting.Design.BkType = ::BkType::CUSTOM;
    world.setting.Design.BkPath = L"Z:\\no such folder\\no such picture.png";
    fvt::CBkRenderer renderer;
    CPixels pixels;
    ASSERT_NO_THROW(pixels = world.Draw(renderer));
    EXPECT_FALSE(renderer.HasPicture());
    EXPECT_PIXEL_NEAR(pixels, 20, 20, kCellBk, 0);
    // A change of the settings is read after a release.
    world.setting.Design.BkType = ::BkType::GUITAR_RED;
    renderer.ReleaseDeviceObjects();
    // These pixels are not looked at; the draw is what makes the renderer load the picture again.
    world.Draw(renderer);
    EXPECT_TRUE(renderer.HasPicture());
}

TEST(FrameRenderer, PhotoScaleFollowsTheCellHeight)
{
    struct CCase
    {
        int height;
        float scale;
    };
    for (const CCase c : {CCase{270, 0.5f}, CCase{640, 1.0f}, CCase{900, 1.0f}, CCase{-100, 0.0f}, CCase{-300, 0.0f}}) {
        SCOPED_TRACE(c.height);
        // The scale runs linearly from 0 at a height of -100 to 1 at 640 and is held within those
        // ends. 270 gives (270 + 100) / (640 + 100) = 0.5, 900 stays at 1 and -300 stays at 0.
        EXPECT_FLOAT_EQ(fvt::CFrameRenderer::CalcScale(c.height, -100, 640), c.scale);
    }
    // Both limits are 0, so there is no range to divide by, and the answer has to be 1.
    EXPECT_FLOAT_EQ(fvt::CFrameRenderer::CalcScale(10, 0, 0), 1.0f) << "SHADOW never scales";
}

TEST(FrameRenderer, PhotoFramesSurroundTheImagesThatHaveARectangle)
{
    render_test::CRenderWorld world;
    world.setting.Design.FrameType = ::FrameType::PHOTO;
    world.setting.Design.BkColor = RGB(0x20, 0x30, 0x40);
    const fvt::CTargets targets = {FramedTarget(SolidImg(16, 16, 0)), FramedTarget(SolidImg(16, 16, 0))};
    // With gaps of 16 the images start at x 16 and x 48. The samples at x 13 and x 45 therefore
    // lie equally far to the left of each image.
    fvt::CLayoutPtr layout = GridPage(targets, 2, 1, {16, 16}, 16);
    layout->m_cells[1]->m_imageRect = {};  // size not read yet
    fvt::CFrameRenderer renderer;
    struct CCase
    {
        int cellHeight;
        float scale;
        bool mat;
    };
    for (const CCase c : {CCase{640, 1.0f, true}, CCase{270, 0.5f, true}, CCase{-100, 0.0f, false}}) {
        SCOPED_TRACE(c.cellHeight);
        // The height alone drives the scale. The rectangles stay as they are, so the same pixels
        // can be sampled in each case, even with a negative height.
        layout->m_cellSize.cy = c.cellHeight;
        CGpuTarget target;
        fvt::CBkRenderer().DrawBackground(world.scene, *layout, true);
        renderer.Draw(world.scene, *layout, true);
        const CPixels pixels = target.ReadBack();
        EXPECT_FLOAT_EQ(renderer.GetScale(), c.scale);
        // The white mat two pixels left of the first image.
        if (c.mat)
            EXPECT_GT(Luma(pixels.At(13, 24)), 200);
        else
            EXPECT_PIXEL_NEAR(pixels, 13, 24, kCellBk, 0);
        EXPECT_PIXEL_NEAR(pixels, 45, 24, kCellBk, 0) << "no frame without an image rectangle";
    }
}

struct CImageCase
{
    const char* name;
    bool quality;
    // The image is shown 20 x 20, so 20 is an exact match and 24 stands for a frame resized for
    // some other size.
    int resizedSize;  // 0: none
    bool thumbnail;
    uint32_t expected;
};

// With quality on, a resized frame is used whatever its size. In motion it is used only if its
// size is exact, and otherwise the thumbnail takes over. The thumbnail also stands in when there
// is no resized frame, and with neither the background stays.
TEST(ImageRenderer, QualityAndSizePickTheResizedFrameOrTheThumbnail)
{
    constexpr uint32_t kResized = 0xE01010;
    constexpr uint32_t kThumbnail = 0x1010E0;
    const CImageCase cases[] = {
        {"quality, exact", true, 20, true, kResized},
        {"quality, other size", true, 24, true, kResized},
        {"motion, exact", false, 20, true, kResized},
        {"motion, other size", false, 24, true, kThumbnail},
        {"motion, no resized", false, 0, true, kThumbnail},
        {"quality, no resized", true, 0, true, kThumbnail},
        {"nothing", true, 0, false, kCellBk},
    };
    render_test::CRenderWorld world;
    world.setting.Design.BkColor = RGB(0x20, 0x30, 0x40);
    // One renderer serves all the cases, so a picture kept from an earlier case would show up as a
    // wrong colour.
    fvt::CImageRenderer renderer(world.scene);
    for (const CImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fvt::CTargetPtr t = FramedTarget(c.resizedSize ? SolidImg(c.resizedSize, c.resizedSize, kResized) : nullptr,
                                               c.thumbnail ? SolidImg(8, 8, kThumbnail) : nullptr, {20, 20});
        const fvt::CLayoutPtr layout = OneCell(t, RECT{10, 10, 30, 30});
        CGpuTarget target;
        fvt::CBkRenderer().DrawBackground(world.scene, *layout, true);
        renderer.Draw(world.scene, *layout, c.quality);
        // The sources are solid colours, so scaling cannot change the middle pixel and no
        // tolerance is needed.
        EXPECT_PIXEL_NEAR(target.ReadBack(), 20, 20, c.expected, 0);
    }
}

TEST(ImageRenderer, ACutTargetIsDrawnAtAQuarter)
{
    render_test::CRenderWorld world;
    world.setting.Design.BkColor = 0;
    const fvt::CTargetPtr t = FramedTarget(SolidImg(20, 20, 0xFFFFFF));
    t->SetCut(true);
    fvt::CImageRenderer renderer(world.scene);
    const fvt::CLayoutPtr layout = OneCell(t, RECT{10, 10, 30, 30});
    CGpuTarget target;
    fvt::CBkRenderer().DrawBackground(world.scene, *layout, true);
    renderer.Draw(world.scene, *layout, true);
    // A quarter of 255 is 63.75, about 0x3F. The background is black and adds nothing to it.
    EXPECT_PIXEL_NEAR(target.ReadBack(), 20, 20, 0x3F3F3F, 2);
}

// Counts the textures it makes, so a test sees what the renderer cached.
class CCountingMaker : public fvt::CImgTextureMaker
{
public:
    std::shared_ptr<fvt::CImgTexture> CreateFromImgRect(const std::shared_ptr<CImg>&, const RECT& rect) override
    {
        // A request arrives here only when the cache has no texture for the rectangle, so an empty
        // list means a hit.
        m_rects.push_back(rect);
        return std::make_shared<fvt::CImgTexture>();
    }
    std::vector<RECT> m_rects;
};

TEST(ImageRenderer, ALargePartlyVisibleImageIsDrawnFromItsVisiblePart)
{
    render_test::CRenderWorld world;
    // 256 x 64 with red = x: a 1:1 zoom whose cell shows x 32 to 95.
    const fvt::CTargetPtr t = FramedTarget(MakeImg(256, 64, [](int x, int) { return static_cast<uint32_t>(x) << 16; }));
    fvt::CLayoutPtr layout = OneCell(t, RECT{0, 0, 64, 64});
    // The image is 256 wide and starts 32 pixels left of the cell, so it is drawn 1:1 and most of
    // it is cut off.
    layout->m_cells[0]->m_imageRect = {-32, 0, 224, 64};
    // Coverage is the image's area as a percentage of the visible area: 256 × 64 is four times 64
    // × 64, hence 400.
    EXPECT_EQ(fvt::CImageRenderer::CalcCoverage(layout->m_cells[0]->m_imageRect, RECT{0, 0, 64, 64}), 400);
    fvt::CImageRenderer renderer(world.scene);
    CGpuTarget target;
    renderer.Draw(world.scene, *layout, true);
    const CPixels pixels = target.ReadBack();
    // Red holds the column number, so screen x must show column x + 32. A wrong source offset or a
    // stretched part would change the value.
    for (const int x : {0, 20, 63})
        EXPECT_EQ(Red(pixels.At(x, 30)), x + 32) << "x " << x;
    CCountingMaker maker;
    // Asks frame 0 for columns 32 to 95, the part on screen. Had the renderer cached the whole
    // image or another part, the maker would be called.
    t->m_imgCache.m_resized.GetTextureRect(maker, 0, RECT{32, 0, 96, 64});
    EXPECT_TRUE(maker.m_rects.empty()) << "the visible part's texture is the cached one";
}

TEST(ImageRenderer, CoverageOfAFarZoomDoesNotOverflow)
{
    // An image rectangle of 10^6 x 10^6 seen through 10 x 10 pixels.
    const RECT image = {-500000, -500000, 500000, 500000};
    // The image area is 10^12 and the visible area 100, so the percentage is 10^12 / 100 × 100 =
    // 10^12. Both the area and the result need 64 bits.
    EXPECT_EQ(fvt::CImageRenderer::CalcCoverage(image, RECT{0, 0, 10, 10}), 1000000000000LL);
}

TEST(ImageRenderer, TheTextureRangeCoversTheDrawnTargets)
{
    render_test::CRenderWorld world;
    fvt::CTargets targets;
    for (int i = 0; i < 6; ++i)
        targets.push_back(i == 1 ? FramedTarget(nullptr) : FramedTarget(SolidImg(8, 8, 0xFFFFFF)));
    const fvt::CLayoutPtr layout = GridPage(targets, 6, 1, {8, 8}, 2);
    fvt::CImageRenderer renderer(world.scene);
    CGpuTarget target;
    // Draws cells 1 to 5, both included, going forward. Cell 1 has neither a resized frame nor a
    // thumbnail and must not count towards the range.
    renderer.DrawCells(world.scene, *layout, true, 1, 5, +1);
    const fvt::CTargetTextureRange& range = world.scene.GetTextureRange();
    EXPECT_EQ(range.m_first, 2) << "target 1 has nothing to draw";
    EXPECT_EQ(range.m_last, 5);
}

TEST(ImageRenderer, AFilterChangeReachesTheNextFrame)
{
    render_test::CRenderWorld world;
    const fvt::CTargetPtr t = FramedTarget(SolidImg(20, 20, 0xE01030));
    const fvt::CLayoutPtr layout = OneCell(t, RECT{10, 10, 30, 30});
    fvt::CImageRenderer renderer(world.scene);
    world.setting.Filter.Flags = FilterFlags::InvertColor;
    // The renderer was made before the flag changed, and that order matters: one made afterwards
    // could have read the flag while being built and would prove nothing about a later change.
    world.manager.FireFilterChanged(nullptr);
    CGpuTarget target;
    renderer.Draw(world.scene, *layout, true);
    // Each channel is taken from 255: E0 becomes 1F, 10 becomes EF and 30 becomes CF.
    EXPECT_PIXEL_NEAR(target.ReadBack(), 20, 20, 0x1FEFCF, 1);
}

// Two frames of 100 ms, red then blue, looping.
fvt::CTargetPtr AnimatedTarget()
{
    const fvt::CTargetPtr t = FramedTarget(SolidImg(20, 20, 0xE00000));
    CImgCacheSet& cache = t->m_imgCache;
    cache.m_info->m_frames = 2;
    cache.m_info->m_loop = 0;
    // FramedTarget supplied frame 0 alone, so the cache has to grow before frame 1 can be stored
    // in it below.
    cache.ResizeFrames(2);
    for (auto& frame : cache.m_info->m_frameInfos) {
        frame = std::make_shared<CImgInfoPerFrame>();
        frame->m_delay = 100;
    }
    cache.m_resized.SetFrame(1, SolidImg(20, 20, 0x0000E0), nullptr);
    return t;
}

TEST(ImageRenderer, UpdateAnimatesTheScenesCurrentLayout)
{
    render_test::CRenderWorld world;
    const fvt::CTargetPtr t = AnimatedTarget();
    const fvt::CLayoutPtr layout = OneCell(t, RECT{10, 10, 30, 30});
    fvt::CImageRenderer renderer(world.scene);
    EXPECT_FALSE(renderer.Update(1000, POINT{})) << "no layout on screen yet";
    // Update is given no layout and finds the targets to animate through the scene, so this
    // assignment is what makes them visible to it.
    world.scene.m_layout = layout;
    // The first call with a layout sets the starting time to 1000 and changes nothing on screen.
    // Frame 0 lasts 100 ms, so 1099 is still too early and 1100 brings the change.
    EXPECT_FALSE(renderer.Update(1000, POINT{})) << "the animation starts";
    EXPECT_FALSE(renderer.Update(1099, POINT{}));
    EXPECT_TRUE(renderer.Update(1100, POINT{}));
    CGpuTarget target;
    renderer.Draw(world.scene, *layout, true);
    EXPECT_PIXEL_NEAR(target.ReadBack(), 20, 20, 0x0000E0, 0) << "the second frame";
}

TEST(SelectRenderer, DigitStyleFollowsTheFontAndSelectType)
{
    CSetting setting;
    fvt::CDesignSetting& design = setting.Design;
    design.NoFont.m_size = -22;  // a character height counts as its size
    design.SelectType = ::SelectType::BLUE_LIGHT;
    CBitmapFontStyle style = fvt::CSelectRenderer::GetDigitStyle(design);
    // The style points at the font inside the settings rather than at a copy, so the settings must
    // outlive it.
    EXPECT_EQ(style.m_font, &design.NoFont);
    EXPECT_EQ(style.m_color, 0xFFFFFFu);
    EXPECT_EQ(style.m_haloColor, RGB(4, 63, 152));
    EXPECT_EQ(style.m_haloWidth, 5);
    EXPECT_DOUBLE_EQ(style.m_haloBlur, 2.5);
    EXPECT_EQ(style.m_spacingAfter, -8);
    design.SelectType = ::SelectType::WHITE_LIGHT;
    EXPECT_EQ(fvt::CSelectRenderer::GetDigitStyle(design).m_haloColor, 0u);
}

TEST(SelectRenderer, TheFocusMarkNeedsFocusAndSelection)
{
    render_test::CRenderWorld world;
    world.setting.Design.BkColor = 0;
    fvt::CTargets targets;
    for (int i = 0; i < 3; ++i)
        targets.push_back(FramedTarget(SolidImg(12, 16, 0)));
    // Selection numbers count from 0, so 0 is a selected target and must not be taken for "none".
    targets[0]->m_selectNo = 0;  // selected and focused
    targets[1]->m_selectNo = 1;  // selected
    world.scene.m_focused = targets[0];
    const fvt::CLayoutPtr layout = GridPage(targets, 3, 1, {12, 16}, 8);  // x 8, 28, 48
    // No room for the numbers, which would lie over the sampled pixels.
    for (const fvt::CFramePtr& cell : layout->m_cells)
        cell->m_frameRect = {};
    fvt::CSelectRenderer renderer;
    {
        CGpuTarget target;
        fvt::CBkRenderer().DrawBackground(world.scene, *layout, true);
        renderer.Draw(world.scene, *layout, true);
        const CPixels pixels = target.ReadBack();
        // 5 pixels inside the left edge: the inner focus mark only.
        const int focused = Luma(pixels.At(8 + 5, 12));
        const int selected = Luma(pixels.At(28 + 5, 12));
        EXPECT_GT(focused, selected + 30);
        EXPECT_PIXEL_NEAR(pixels, 48 + 5, 12, 0, 0) << "a focused target that is not selected has no mark";
        EXPECT_GT(Luma(pixels.At(28, 12)), 100) << "the selection mark on the edge";
        EXPECT_PIXEL_NEAR(pixels, 48, 12, 0, 0);
    }
    // Target 0 keeps its selection and loses the focus, while target 2 gains the focus and the
    // drop flag without being selected. That separates the three conditions.
    world.scene.m_focused = targets[2];
    targets[2]->m_flags |= fvt::CTarget::kDropTargetFlag;
    {
        // A fresh target and background, so marks from the first draw cannot be mistaken for new
        // ones.
        CGpuTarget target;
        fvt::CBkRenderer().DrawBackground(world.scene, *layout, true);
        renderer.Draw(world.scene, *layout, true);
        const CPixels pixels = target.ReadBack();
        EXPECT_LT(Luma(pixels.At(8 + 5, 12)), 20) << "no longer focused";
        EXPECT_GT(Luma(pixels.At(48, 12)), 100) << "a drop target is marked";
        EXPECT_LT(Luma(pixels.At(48 + 5, 12)), 20) << "but has no focus mark";
    }
}

// Whether any pixel of the image has ink (alpha above 0).
bool HasInk(const CImg& image)
{
    // Pixels take four bytes with alpha last, hence the + 3 below. An image without rows or
    // columns counts as having no ink.
    for (int y = 0; y < image.m_h; ++y)
        for (int x = 0; x < image.m_w; ++x)
            if (image.m_bits[y * image.GetStride() + x * 4 + 3] != 0)
                return true;
    return false;
}

TEST(SelectRenderer, TheNumberIsCentredInTheFrameRectangle)
{
    render_test::CRenderWorld world;
    world.setting.Design.BkColor = 0;
    world.setting.Design.NoFont.m_size = 14;
    const fvt::CTargetPtr t = FramedTarget(SolidImg(40, 40, 0));
    // The number shown is one higher than m_selectNo, so 4 appears as the digit 5 looked up below.
    t->m_selectNo = 4;
    const fvt::CLayoutPtr layout = OneCell(t, RECT{12, 12, 52, 52});
    fvt::CSelectRenderer renderer;
    CGpuTarget target;
    fvt::CBkRenderer().DrawBackground(world.scene, *layout, true);
    renderer.Draw(world.scene, *layout, true);
    const CPixels pixels = target.ReadBack();
    // Must come after the draw, which is what fills the font. All ten digits are expected then,
    // not just the one in use.
    const dx::CBitmapFont& digits = renderer.GetDigits();
    ASSERT_FALSE(digits.IsEmpty()) << "the digits are made on the first draw";
    for (wchar_t ch = L'0'; ch <= L'9'; ++ch)
        EXPECT_NO_THROW(digits.Find(ch));
    const std::shared_ptr<CImg>& five = digits.Find(L'5')->m_texture.GetImage();
    // Looks at the digit's own picture first, so that an empty glyph is told apart from one drawn
    // in the wrong place.
    ASSERT_TRUE(five && HasInk(*five)) << "the digit was drawn without ink";
    // White ink about the frame's centre, none in the corners of its middle.
    int left = 64, right = -1;
    // The frame spans x 12 to 51. Two pixels are left out at either side to keep the selection
    // mark on the edge out of the measurement.
    for (int x = 14; x < 50; ++x)
        if (Luma(pixels.At(x, 32)) > 200) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_LE(left, right) << "no ink on the middle row";
    // The frame's centre is (12 + 52) / 2 = 32. The tolerance allows for a digit whose ink is not
    // symmetrical on this row.
    EXPECT_NEAR((left + right) / 2.0, 32, 3);
    EXPECT_LT(Luma(pixels.At(24, 20)), 200);
}

TEST(NowLoadingRenderer, FramesFollowTheClock)
{
    dx::CImgTextureArray& frames = fvt_test::CGpu::Get().Resources().GetLoadingFrames();
    ASSERT_EQ(frames.GetSize(), 9u);
    // The second start lies 256 ms before the 32-bit clock wraps, so the steps at 899 and 900 come
    // after the wrap. Elapsed time has to be an unsigned difference, not a comparison of times.
    for (const DWORD start : {DWORD{5000}, DWORD{0xFFFFFF00}}) {
        SCOPED_TRACE(start);
        fvt::CNowLoadingRenderer loading(frames);
        EXPECT_EQ(loading.GetFrame(), -1);
        // The first call moves the frame from -1 to 0 but reports no change.
        EXPECT_FALSE(loading.Update(start));
        struct CStep
        {
            DWORD ms;
            int frame;
            bool changed;
        };
        // The frame is the elapsed time / 100, modulo 9: 899 gives 8, and 900 starts again at 0.
        // The jump from 1 to 8 shows that frames are skipped after a long pause, not played one by
        // one.
        for (const CStep s : {CStep{0, 0, false}, CStep{99, 0, false}, CStep{100, 1, true}, CStep{899, 8, true},
                              CStep{900, 0, true}}) {
            EXPECT_EQ(loading.Update(start + s.ms), s.changed) << s.ms;
            EXPECT_EQ(loading.GetFrame(), s.frame) << s.ms;
        }
    }
}

TEST(StateRenderer, TheAnimationShowsOnlyOnTargetsNotReady)
{
    render_test::CRenderWorld world;
    world.setting.Design.BkColor = 0;
    // Frame 0's bright dot is at the top of its 33 x 33 picture.
    const fvt::CTargets targets = {FramedTarget(nullptr), FramedTarget(SolidImg(8, 8, 0x0000C0), SolidImg(8, 8, 0x0000C0))};
    fvt::CLayoutPtr layout = GridPage(targets, 2, 1, {33, 33}, 0);
    layout->m_rows = 2;  // the cell rectangle, not the image's
    // An empty image rectangle, as for a target whose size is unknown, so the animation has to be
    // placed by the cell.
    layout->m_cells[0]->m_imageRect = {};
    fvt::CStateRenderer renderer(world.scene);
    CGpuTarget target;
    fvt::CBkRenderer().DrawBackground(world.scene, *layout, true);
    renderer.Draw(world.scene, *layout, false);
    const CPixels pixels = target.ReadBack();
    EXPECT_GT(Luma(pixels.At(16, 5)), 150) << "the loading target";
    // The same spot in the second cell. The image renderer is not run, so the target's blue is
    // absent and black means that no animation was drawn there.
    EXPECT_PIXEL_NEAR(pixels, 33 + 16, 5, 0, 0) << "a target with its thumbnail is ready";
}

}  // namespace

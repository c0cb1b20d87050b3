/*
 * Drives a real main view over a folder of pictures and checks what pushed actions do to it. Page,
 * row, margin and loupe actions go in through PushAction, and the layout, motion, settings or
 * window visibility are read back once the view has settled or its queue has been drained. The
 * tests work on the process-wide current setting, so the parts they change are saved first and
 * written back at the end. The last test draws the instant message into memory and compares it
 * pixel by pixel with its background picture.
 */
#include "ViewBed.h"
#include "GpuFixture.h"
#include "imaging/Img.h"
#include "document/Target.h"
#include "render/motion/Motion.h"
#include "render/textures/RenderResources.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/MessagePump.h"
#include "view/ActionLayout.h"
#include "view/ActionScroll.h"
#include "view/ActionSetting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using view_test::CColourFolder;
using view_test::CViewBed;

// A real view over 30 pictures, settled, with the layout settings put back
// after each test.
class MainViewPageKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bed.Open(m_folder.m_dir.Path().wstring());
        ASSERT_TRUE(m_bed.Settle());
        m_before = m_bed.m_view.GetLayout();
        ASSERT_TRUE(m_before);
    }
    void TearDown() override { ::GetCurrentSetting().Layout = m_saved; }

    // Initialised before the bed and before SetUp, so it holds the layout setting from before the
    // view was opened.
    const fvt::CLayoutSetting m_saved = ::GetCurrentSetting().Layout;
    CColourFolder m_folder{30};
    CViewBed m_bed;
    fvt::CLayoutPtr m_before;
};

TEST_F(MainViewPageKeys, APageStepAndAMarginNotchChangeTheRealView)
{
    // One page is rows times columns. With 3 rows of 4 the page has 12 cells, and 0 + 12 < 30
    // leaves a picture for the next page to start on.
    const int cells = m_before->m_rows * m_before->m_cols;
    ASSERT_GT(cells, 0);
    ASSERT_LT(m_before->m_first + cells, 30);

    // A delta of -120 is one wheel notch down, which turns forward, so m_first grows by exactly
    // one page.
    m_bed.m_view.PushAction(fvt::CActionPage::Create(-120, m_before->m_rows, 0), false);
    ASSERT_TRUE(m_bed.Settle());
    EXPECT_EQ(m_bed.m_view.GetLayout()->m_first, m_before->m_first + cells);

    // Read after the page turn has settled, so that the growth by one can come only from the
    // margin notch.
    const LONG gap = m_bed.m_view.GetLayout()->m_margin.cx;
    m_bed.m_view.PushAction(fvt::CActionMarginInOut::Create(120), false);
    ASSERT_TRUE(m_bed.Settle());
    EXPECT_EQ(m_bed.m_view.GetLayout()->m_margin.cx, gap + 1);
}

namespace {

// Dispatches what already waits in the queue, without waiting for more.
void DispatchQueued()
{
    MSG msg;
    // PM_REMOVE takes each message off the queue; without it the loop would find the same message
    // again and not end.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace

// A key's action runs with the messages already queued, before the next key
// waiting there: a layout key and a page key pressed at once both take
// effect, not at the timer's next period.
TEST_F(MainViewPageKeys, AKeysActionRunsBeforeTheNextKeyInTheQueue)
{
    // A layout that already had one row would make the change to one row prove nothing.
    ASSERT_GT(m_before->m_rows, 1);
    m_bed.m_view.PushAction(fvt::CActionRows::CreateForLayout(*m_before, 1, nullptr), false);
    // There is no Settle here: an action left for a later timer period would still show the old
    // row count in the next check.
    DispatchQueued();
    EXPECT_EQ(m_bed.m_view.GetLayout()->m_rows, 1) << "the layout key waits for the timer";
    m_bed.m_view.PushAction(fvt::CActionPage::Create(-120, 1, 0), false);
    ASSERT_TRUE(m_bed.Settle());
    const fvt::CLayoutPtr turned = m_bed.m_view.GetLayout();
    EXPECT_EQ(turned->m_rows, 1) << "the layout key was lost";
    EXPECT_GT(turned->m_first, m_before->m_first) << "the page key was lost";
}

// One row: at rest the next page's pictures go to the device before the key
// that turns to them, and the turn's first frame already moves.
TEST(MainViewActions, ATurnFindsTheNextPicturesOnTheDeviceAndItsFirstFrameMoves)
{
    const fvt::CLayoutSetting savedLayout = ::GetCurrentSetting().Layout;
    const fvt::CMotionSetting savedMotion = ::GetCurrentSetting().Motion;
    ::GetCurrentSetting().Layout.Rows = 1;
    // The row setting is changed before the view opens, so that the first settled layout already
    // has one row.
    CColourFolder folder(12);
    CViewBed bed;
    bed.Open(folder.m_dir.Path().wstring());
    ASSERT_TRUE(bed.Settle());
    const fvt::CLayoutPtr page = bed.m_view.GetLayout();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->m_rows, 1);
    // The next page is taken to be as wide as this one: if this page shows [0, 3), the next is [3,
    // 3 + 3) = [3, 6).
    const int first = page->m_last;
    const int last = page->m_last + (page->m_last - page->m_first);
    ASSERT_LE(last, 12);
    const fvt::CTargets& shown = bed.m_view.GetShownTargets();
    const auto onDevice = [&](int i) { return shown[static_cast<size_t>(i)]->m_imgCache.m_resized.HasTexture(); };
    // Each poll ticks the view before it looks, so the upload can go on while the view is at rest.
    EXPECT_TRUE(fvt_test::PollUntil([&] {
        bed.Tick();
        for (int i = first; i < last; ++i) {
            if (!onDevice(i))
                return false;
        }
        return true;
    })) << "the next page [" << first << ", " << last << ") is not all on the device";
    EXPECT_FALSE(onDevice(last)) << "only the next page goes ahead";

    ::GetCurrentSetting().Motion.Transition = TransitionType::Overlap;
    bed.m_view.PushAction(fvt::CActionPage::Create(-120, 1, 0), true);
    // Read with no tick or Settle after the push, so the progress is that of the first frame:
    // above 0, or the old page would stand still for a frame, and below 0.1, so the turn has not
    // jumped ahead.
    const fvt::CMotionPtr& motion = bed.m_view.GetMotion();
    ASSERT_TRUE(motion);
    EXPECT_GT(motion->m_progress, 0.0);
    EXPECT_LT(motion->m_progress, 0.1);
    ::GetCurrentSetting().Layout = savedLayout;
    ::GetCurrentSetting().Motion = savedMotion;
}

// Each notch adds 0.5 to the loupe rate, from 1.0 to 1.5 to 2.0, with or without the context menu.
// Only the popup depends on the menu.
TEST(MainViewActions, ALoupeNotchShowsItsPopupUnlessTheContextMenuShows)
{
    const fvt::CLoupeSetting saved = ::GetCurrentSetting().Loupe;
    ::GetCurrentSetting().Loupe.Rate = 1.0;
    CViewBed bed;
    // The case with the menu goes first, since a popup left visible by the other case would spoil
    // the check for a hidden one.
    bed.m_host.m_contextMenuShowing = true;
    bed.m_view.PushAction(fvt::CActionLoupeRateInOut::Create(120), true);
    EXPECT_EQ(::GetCurrentSetting().Loupe.Rate, 1.5);
    EXPECT_FALSE(::IsWindowVisible(bed.m_view.GetInstantMsg()));

    bed.m_host.m_contextMenuShowing = false;
    bed.m_view.PushAction(fvt::CActionLoupeRateInOut::Create(120), true);
    EXPECT_EQ(::GetCurrentSetting().Loupe.Rate, 2.0);
    EXPECT_TRUE(::IsWindowVisible(bed.m_view.GetInstantMsg()));
    ::GetCurrentSetting().Loupe = saved;
}

namespace {

// The instant message drawn into a 32-bit surface of its size.
std::vector<uint32_t> DrawInstantMsg(CInstantMsg& msg)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = msg.m_size.cx;
    // A negative height makes the bitmap top-down, so that pixel (x, y) lies at y * width + x.
    info.bmiHeader.biHeight = -msg.m_size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP surface = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC dc = ::CreateCompatibleDC(nullptr);
    // Kept to be selected back at the end, because a bitmap cannot be deleted while a device
    // context holds it.
    const HGDIOBJ old = ::SelectObject(dc, surface);
    // GDI may batch its calls, so the flush has to follow the drawing before the bits are read
    // directly.
    msg.Draw(dc, true);
    ::GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    // Copied out while the bitmap exists, because its memory goes with it. Rows of 32-bit pixels
    // need no padding, so width times height covers the whole surface.
    std::vector<uint32_t> pixels(first, first + static_cast<size_t>(msg.m_size.cx) * msg.m_size.cy);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(surface);
    return pixels;
}

}  // namespace

// Its background is picture 329 repeated from the corner at 0.85 opacity:
// each pixel the picture's, premultiplied by alpha 217.
TEST(MainViewActions, TheInstantMessageIsDrawnOverItsTiledPicture)
{
    CViewBed bed;
    CInstantMsg& msg = bed.m_view.GetInstantMsg();
    const std::shared_ptr<CImg> picture = bed.m_host.GetRenderResources().GetPopupBack().GetImage();
    ASSERT_TRUE(picture);
    // A picture as wide as the message would never repeat across it, and the tiling would go
    // untested.
    ASSERT_LT(picture->m_w, msg.m_size.cx);
    msg.Show(L"", MB_OK);
    const std::vector<uint32_t> pixels = DrawInstantMsg(msg);
    constexpr uint32_t kAlpha = 217;
    int wrong = 0;
    for (int y = 0; y < msg.m_size.cy; ++y) {
        for (int x = 0; x < msg.m_size.cx; ++x) {
            // The remainders wrap a message pixel into the picture: with a picture 64 wide, x = 70
            // reads column 6. A row takes GetStride() bytes and a pixel 4.
            const size_t at = (y % picture->m_h) * picture->GetStride() + (x % picture->m_w) * 4;
            uint32_t source = 0;
            ::memcpy(&source, &picture->m_bits[at], sizeof(source));
            // The three colour bytes are scaled by the alpha: a source byte of 200 becomes 200 *
            // 217 / 255 = 170.
            uint32_t expected = kAlpha << 24;
            for (int shift = 0; shift <= 16; shift += 8)
                expected |= ((source >> shift & 0xFF) * kAlpha / 255) << shift;
            const uint32_t actual = pixels[static_cast<size_t>(y) * msg.m_size.cx + x];
            // The colours get a tolerance of 2 for rounding, while the alpha must match exactly.
            // Only the first three wrong pixels are reported, but all of them are counted.
            if (!fvt_test::ColorNear(actual, expected, 2) || (actual >> 24) != kAlpha) {
                if (++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << actual << ", expected "
                                  << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

/*
 * Checks a caption button bar inside a shown frame: which buttons it lays out, their rectangles,
 * the icon size that goes with them and the hover look. The live tests change the bar's height or
 * the frame's full-screen state and compare the row as text. A full-screen switch travels from the
 * frame through a callback to the bar, which then lays out again.
 */
#include "CommandBarCtrlFixture.h"

#include "ControlHost.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <uxtheme.h>

#include <string>

namespace {

using namespace fvt_test;

// A bar whose height the test sets: it does not size itself.
struct CCaptionFixture
{
    CCaptionFixture()
    {
        frame.m_onFullScreenChanged = [this] { bar.OnFrameFullScreenChanged(); };
        frame.ShowActive();
        bar.Create(frame.m_hWnd, RECT{0, 0, 400, 21}, nullptr,
                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_NORESIZE | CCS_NOPARENTALIGN);
        PumpMessages();
    }

    void SetHeight(int height)
    {
        bar.MoveWindow(0, 0, 400, height);
        PumpMessages();
    }

    // One string per row, in layout order: image id, then left, top, right, bottom. The ids are
    // integer resources, so casting the pointer back yields the number.
    std::wstring Shown() const
    {
        std::wstring text;
        for (const auto& button : bar.Shown()) {
            const RECT& r = button->m_rect;
            text += std::to_wstring(reinterpret_cast<UINT_PTR>(button->m_imageId)) + L"(" + std::to_wstring(r.left)
                    + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L","
                    + std::to_wstring(r.bottom) + L")";
        }
        return text;
    }

    // Declared before the bar, whose constructor takes a reference to it.
    CTestFrame frame;
    CTestBar bar{frame};
};

// Gives 0 without an image, so a missing icon fails the comparison instead of dereferencing null.
UINT ImageWidth(const CClientButton& button)
{
    return button.m_image ? button.m_image->GetWidth() : 0;
}

}  // namespace

TEST(CaptionButtonBarTest, AWindowShowsTwoButtonsAndFullScreenFour)
{
    CCaptionFixture f;
    // Buttons are 23 wide and end at the right edge: 400 - 2 * 23 = 354. Four of them start at 400
    // - 4 * 23 = 308.
    EXPECT_EQ(f.Shown(), L"322(354,0,377,21)321(377,0,400,21)");
    f.frame.SetFullScreen(true);
    EXPECT_EQ(f.Shown(), L"323(308,0,331,21)324(331,0,354,21)325(354,0,377,21)321(377,0,400,21)");
    f.frame.SetFullScreen(false);
    EXPECT_EQ(f.Shown(), L"322(354,0,377,21)321(377,0,400,21)");
}

TEST(CaptionButtonBarTest, ButtonsScaleWithTheBarHeight)
{
    CCaptionFixture f;
    // 23 x 21 leaves 16 x 15 for the icon: 14 pixels.
    EXPECT_EQ(ImageWidth(*f.bar.Slot(CTestBar::kPin)), 14u);
    // Twice the height also doubles the width to 46, so the row starts at 400 - 92 = 308.
    f.SetHeight(42);
    EXPECT_EQ(f.Shown(), L"322(308,0,354,42)321(354,0,400,42)");
    // 46 x 42 leaves 32 x 29: 28 pixels.
    EXPECT_EQ(ImageWidth(*f.bar.Slot(CTestBar::kPin)), 28u);

    // No height means no width either: both buttons collapse onto the right edge, where they can
    // be neither drawn nor hit.
    f.SetHeight(0);
    EXPECT_EQ(f.Shown(), L"322(400,0,400,0)321(400,0,400,0)");
    for (const auto& button : f.bar.Shown())
        EXPECT_FALSE(button->IsDrawable());
    EXPECT_EQ(f.bar.Shown().HitTest({400, 0}), -1);
}

TEST(CaptionButtonBarTest, TwoSwitchesBringBackTheFullScreenIconReloaded)
{
    CCaptionFixture f;
    const auto& button = f.bar.Slot(CTestBar::kFullScreen);
    // Holding the old image keeps its address from being reused, so the later pointer comparison
    // proves a new object.
    const auto first = button->m_image;
    ASSERT_TRUE(first);
    f.frame.SetFullScreen(true);
    EXPECT_EQ(button->m_imageId, MAKEINTRESOURCEW(324));
    f.frame.SetFullScreen(false);
    EXPECT_EQ(button->m_imageId, MAKEINTRESOURCEW(322));
    ASSERT_TRUE(button->m_image);
    EXPECT_NE(button->m_image, first) << "loaded again";
    EXPECT_EQ(ImageWidth(*button), 14u);
}

TEST(CaptionButtonBarTest, SetButtonIconFitsSeventyPercentOrTakesTheSmallest)
{
    // Seventy percent is rounded to the nearest pixel: 22 x 20 gives 15.4 and 14, hence 15 x 14.
    struct Case
    {
        RECT rect;
        UINT width;
    } cases[] = {
        {{0, 0, 22, 20}, 14},  // at most 15 x 14
        {{0, 0, 40, 36}, 24},  // at most 28 x 25
        {{0, 0, 8, 8}, 9},     // nothing fits: the smallest
    };
    for (const Case& c : cases) {
        CClientButton button;
        button.m_imageId = MAKEINTRESOURCEW(CTestBar::kPinIcon);
        button.m_rect = c.rect;
        SetButtonIcon(button);
        EXPECT_EQ(ImageWidth(button), c.width) << c.rect.right << " x " << c.rect.bottom;
    }
}

TEST(CaptionButtonBarTest, AHoveredButtonWithoutAThemeShowsTheHighlight)
{
    CCaptionFixture f;
    ::SetWindowTheme(f.bar.m_hWnd, L" ", L" ");
    const RECT pin = f.bar.Slot(CTestBar::kPin)->m_rect;
    ::SendMessageW(f.bar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pin.left + 2, pin.top + 2));
    EXPECT_TRUE(f.bar.Slot(CTestBar::kPin)->m_bHot);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // A COLORREF keeps red in its low byte while the shot has it in the high one, so red and blue
    // change places.
    const uint32_t expected = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
    const auto pixels = ShotWhen(f.frame.m_hWnd, f.bar.m_hWnd,
                                 [&](const CPixels& p) { return p.At(pin.left + 1, pin.top + 1) == expected; });
    EXPECT_PIXEL(pixels, pin.left + 1, pin.top + 1, expected);
    // Three pixels left of the pin lies inside its neighbour, which must stay unfilled.
    EXPECT_NE(pixels.At(pin.left - 3, pin.top + 1), expected) << "only the hovered button";
    ::ReleaseCapture();
}

/*
 * Checks an image button by its pixels on a visible host window and by its button style. The
 * fixture creates a system button, subclasses it and shows the host; a test then loads pictures
 * into slot 0 (normal) or slot 1 (disabled), may disable the button, and takes a screenshot once
 * an expected colour has appeared. The focus test loads no picture and reads the window style
 * instead.
 */
#include "uikit/controls/ImageButton.h"

#include "ReflectingHost.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

using fvt_test::CReflectingHost;

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// A 31 x 21 push button at (10, 10): the 8 x 6 picture goes to (11, 7) in
// the button, the odd pixel right and below, so (21, 17)-(29, 23) on the host.
struct CButtonOnHost
{
    // Declared before button, whose initializer already adds a child to it.
    CReflectingHost host;
    HWND button;
    CImageButton image;

    explicit CButtonOnHost(DWORD style = BS_PUSHBUTTON)
        : button(host->AddChild(L"BUTTON", style | WS_TABSTOP, {10, 10, 41, 31}, 100, L""))
    {
        EXPECT_TRUE(image.SubclassWindow(button));
        host->Show();
    }

    // Waits until the picture's corner is (or, with a negative colour, is
    // no longer) that colour.
    fvt_test::CPixels Shot(uint32_t corner, bool is = true)
    {
        // With is false the comparison is inverted: the shot is taken once the corner has some
        // other colour.
        return fvt_test::ShotWhen(host->Handle(), host->Handle(),
                                  [&](const fvt_test::CPixels& p) { return (p.At(21, 17) == corner) == is; });
    }
};

// Checks two opposite corners inside the 8 x 6 picture, (21, 17) and (21 + 7, 17 + 5), and one
// neighbour beyond each side, so a shift or a size wrong by one pixel fails.
void ExpectPicture(const fvt_test::CPixels& pixels, uint32_t color)
{
    EXPECT_PIXEL(pixels, 21, 17, color);
    EXPECT_PIXEL(pixels, 28, 22, color);
    EXPECT_NE(pixels.At(20, 17), color);
    EXPECT_NE(pixels.At(21, 16), color);
    EXPECT_NE(pixels.At(29, 22), color);
    EXPECT_NE(pixels.At(28, 23), color);
}

}  // namespace

TEST(CImageButton, DrawsTheNormalPictureCentredAfterTheSystemFace)
{
    CButtonOnHost on;
    on.image.LoadImages(64700, L"IMAGE");
    ExpectPicture(on.Shot(kRed), kRed);
}

TEST(CImageButton, DisabledShowsSlotOneAtTheSizeOfSlotZeroOrEmbossesSlotZero)
{
    CButtonOnHost on;
    on.image.LoadImages(64700, L"IMAGE");
    ::EnableWindow(on.button, FALSE);
    ExpectPicture(on.Shot(kBlue), kBlue);

    // The load finds no picture and leaves slot 1 empty, so the disabled button falls back to slot
    // 0, drawn embossed and no longer in red.
    on.image.LoadStateImage(MAKEINTRESOURCEW(64999), L"IMAGE", 1);
    const auto pixels = on.Shot(kBlue, false);
    EXPECT_NE(pixels.At(24, 19), kRed);
    EXPECT_NE(pixels.At(24, 19), kBlue);
    EXPECT_NE(pixels.At(24, 19), pixels.At(15, 20)) << "the embossed picture differs from the face";
}

TEST(CImageButton, OnlySlotsZeroAndOneCanBeLoaded)
{
    CButtonOnHost on;
    on.image.LoadStateImage(MAKEINTRESOURCEW(64700), L"IMAGE", 0);
    // 256 would turn into slot 0 if it were cut to a byte, and the red picture would be replaced.
    for (int slot : {2, 256, -1})
        on.image.LoadStateImage(MAKEINTRESOURCEW(64701), L"IMAGE", slot);
    ExpectPicture(on.Shot(kRed), kRed);
}

TEST(CImageButton, WithoutPicturesItLooksLikeAPlainButton)
{
    CButtonOnHost on;
    on.image.LoadImages(64998, L"IMAGE");
    const HWND plain = on.host->AddChild(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, {60, 10, 91, 31}, 101, L"");
    (void)plain;
    const auto pixels = fvt_test::ShotWhen(on.host->Handle(), on.host->Handle(), [](const fvt_test::CPixels& p) {
        return p.At(12, 12) == p.At(62, 12);
    });
    // Compares the whole 31 x 21 button with the plain one, which has the same size and stands 50
    // pixels to the right.
    for (int y = 10; y < 31; ++y)
        for (int x = 10; x < 41; ++x)
            ASSERT_EQ(pixels.At(x, y), pixels.At(x + 50, y)) << x << "," << y;
}

TEST(CImageButton, TheDefaultBorderGoesWhenTheFocusLeaves)
{
    CButtonOnHost on;
    CImageButton createdDefault;
    const HWND other = on.host->AddChild(L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, {60, 10, 91, 31}, 101, L"");
    ASSERT_TRUE(createdDefault.SubclassWindow(other));

    ::SendMessageW(on.button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    ::SetFocus(on.button);
    ASSERT_EQ(::GetFocus(), on.button);
    EXPECT_TRUE(::GetWindowLongW(on.button, GWL_STYLE) & BS_DEFPUSHBUTTON);
    ::SetFocus(other);
    // SetFocus sends WM_KILLFOCUS before it returns, so the style can be read without pumping.
    // This button was created as a plain push button and falls back to that.
    EXPECT_FALSE(::GetWindowLongW(on.button, GWL_STYLE) & BS_DEFPUSHBUTTON);

    ::SetFocus(on.button);
    EXPECT_TRUE(::GetWindowLongW(other, GWL_STYLE) & BS_DEFPUSHBUTTON) << "created as the default, it stays one";
}

/*
 * Checks where an image static draws its picture, which slot it shows and how the rest is filled.
 * The fixture subclasses a system static, loads a red picture into slot 0 and answers the
 * control's WM_CTLCOLORSTATIC in the host, so a green pixel proves that the background came from
 * the host's brush. The tests wait for one pixel to take a colour and then check the screenshot.
 */
#include "uikit/controls/ImageStatic.h"

#include "ControlHost.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

using fvt_test::CControlHost;

namespace {

constexpr uint32_t kStaticRed = 0xFF0000;
constexpr uint32_t kStaticBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;

// A 21 x 15 static on a white host whose static brush is green (or none).
struct CStaticOnHost
{
    HBRUSH brush = ::CreateSolidBrush(RGB(0, 255, 0));
    bool giveBrush = true;
    CControlHost host{[this](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_CTLCOLORSTATIC)
            return false;
        // The message counts as answered either way; a result of 0 hands the control no brush.
        result = giveBrush ? reinterpret_cast<LRESULT>(brush) : 0;
        return true;
    }};
    HWND control;
    CImageStatic image;

    explicit CStaticOnHost(DWORD style)
        : control(host.AddChild(L"STATIC", style, {10, 10, 31, 25}, 100))
    {
        EXPECT_TRUE(image.SubclassWindow(control));
        image.LoadImage(MAKEINTRESOURCEW(64700), L"IMAGE", 0);
        host.Show();
    }
    ~CStaticOnHost() { ::DeleteObject(brush); }

    // Waits until the pixel at (x, y) is the colour.
    fvt_test::CPixels Shot(int x, int y, uint32_t color)
    {
        return fvt_test::ShotWhen(host.Handle(), control,
                                  [&](const fvt_test::CPixels& p) { return p.At(x, y) == color; });
    }
};

}  // namespace

TEST(CImageStatic, AlignmentStylesPlaceThePicture)
{
    // The free width is 21 - 8 = 13, so centred gives 13 / 2 = 6 and right gives 13. The free
    // height is 15 - 6 = 9, so SS_CENTERIMAGE gives 9 / 2 = 4, and without it the picture stays at
    // the top.
    struct Case
    {
        DWORD style;
        int x, y;  // the 8 x 6 picture's top left in the 21 x 15 static
    } cases[] = {
        {SS_LEFT, 0, 0},
        {SS_CENTER, 6, 0},
        {SS_RIGHT, 13, 0},
        {SS_CENTER | SS_CENTERIMAGE, 6, 4},
        {SS_RIGHT | SS_CENTERIMAGE, 13, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        CStaticOnHost on(c.style);
        const auto pixels = on.Shot(c.x, c.y, kStaticRed);
        EXPECT_PIXEL(pixels, c.x, c.y, kStaticRed);
        EXPECT_PIXEL(pixels, c.x + 7, c.y + 5, kStaticRed);
        if (c.x > 0) {
            EXPECT_PIXEL(pixels, c.x - 1, c.y, kGreen);
        }
        // The row c.y + 6 is the first one below the picture. For a right-aligned picture c.x + 8
        // is 21, outside the static, so the column left of the picture is used.
        EXPECT_PIXEL(pixels, c.x + 8 < 21 ? c.x + 8 : c.x - 1, c.y + 6, kGreen);
    }
}

TEST(CImageStatic, DisabledShowsSlotOneOrTheNormalPicture)
{
    CStaticOnHost on(SS_LEFT);
    ::EnableWindow(on.control, FALSE);
    EXPECT_PIXEL(on.Shot(3, 3, kStaticRed), 3, 3, kStaticRed) << "no greying without a disabled picture";
    on.image.LoadImage(MAKEINTRESOURCEW(64701), L"IMAGE", 1);
    ::EnableWindow(on.control, TRUE);
    ::EnableWindow(on.control, FALSE);
    EXPECT_PIXEL(on.Shot(3, 3, kStaticBlue), 3, 3, kStaticBlue);
    on.image.LoadImage(MAKEINTRESOURCEW(64700), L"IMAGE", 256);
    EXPECT_PIXEL(on.Shot(3, 3, kStaticBlue), 3, 3, kStaticBlue) << "only slots 0 and 1 load";
}

TEST(CImageStatic, NoBrushMeansNoFill)
{
    CStaticOnHost on(SS_LEFT);
    on.giveBrush = false;
    // (15, 10) lies outside the 8 x 6 picture, so a fill would hide the white there.
    const auto pixels = on.Shot(15, 10, 0xFFFFFF);
    EXPECT_PIXEL(pixels, 3, 3, kStaticRed);
    EXPECT_PIXEL(pixels, 15, 10, 0xFFFFFF) << "the host's white shows";
}

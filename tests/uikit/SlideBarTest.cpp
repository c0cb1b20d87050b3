/*
 * Subclasses a static control as a slide bar on a host window and drives it with sent messages,
 * which are handled before the send returns. The host records the code and position of the
 * WM_HSCROLL messages that come back, and the tests compare that record, the bar's own position
 * and geometry, and the painted pixels. Most tests use a range of 0 to 10 on the 109-pixel bar, so
 * one position is about ten pixels.
 */
#include "uikit/controls/SlideBar.h"

#include "ControlHost.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fvt_test::CControlHost;

namespace {

// A 109 x 20 slide bar: 4-pixel track ends and 6-pixel thumbs leave a
// travel of 101 pixels starting at x = 4; its parent records WM_HSCROLL.
struct CBarOnHost
{
    // Declared before the host because the host's callback writes to it; members are destroyed in
    // reverse order, so it also outlives the host.
    std::vector<std::pair<int, int>> scrolls;  // code, position
    CControlHost host{[this](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (msg != WM_HSCROLL)
            return false;
        // The position travels in the high word and comes out as an unsigned 16-bit value, which
        // the ranges used here fit.
        scrolls.emplace_back(LOWORD(wParam), HIWORD(wParam));
        result = 0;
        return true;
    }};
    CSlideBar bar;

    explicit CBarOnHost(int width = 109, bool pictures = true)
    {
        const HWND window = host.AddChild(L"STATIC", 0, {10, 10, 10 + width, 30}, 100);
        EXPECT_TRUE(bar.SubclassWindow(window));
        if (pictures) {
            bar.LoadBarImages(MAKEINTRESOURCEW(64702), MAKEINTRESOURCEW(64703), MAKEINTRESOURCEW(64704), L"IMAGE");
            bar.LoadFillImage(MAKEINTRESOURCEW(64705), L"IMAGE");
            bar.LoadThumbImages(MAKEINTRESOURCEW(64706), MAKEINTRESOURCEW(64707), L"IMAGE");
        }
        bar.SetRange(0, 10, false);
        // Clears the thread's key state, so a modifier left down elsewhere cannot change how the
        // bar treats keys.
        BYTE keys[256] = {};
        ::SetKeyboardState(keys);
    }

    void Click(int x)
    {
        ::SendMessageW(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
        ::SendMessageW(bar.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    }
};

// Writes the record as "code:position " with a space after each entry, the last included, so the
// expected strings end in a space too.
std::string Codes(const std::vector<std::pair<int, int>>& scrolls)
{
    std::string text;
    for (const auto& [code, pos] : scrolls)
        text += std::to_string(code) + ":" + std::to_string(pos) + " ";
    return text;
}

}  // namespace

TEST(CSlideBar, PositionFromThePointer)
{
    CBarOnHost on;
    EXPECT_EQ(on.bar.GetTravel(), 101);
    // The position changes about halfway between two steps: offset 5 still gives 0 and 6 gives 1.
    // Offsets beyond either end are held to the range.
    struct Case
    {
        int offset, position;
    } cases[] = {{0, 0}, {5, 0}, {6, 1}, {15, 1}, {16, 2}, {100, 10}, {-4, 0}, {-30, 0}, {200, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(on.bar.PosFromX(4 + c.offset), c.position) << "offset " << c.offset;

    // With equal limits there is no span to divide by, and the pointer yields the single value
    // wherever it is.
    on.bar.SetRange(0, 0, false);
    EXPECT_EQ(on.bar.PosFromX(50), 0);
    on.bar.SetPos(0);
    EXPECT_EQ(on.bar.GetThumbX(), 108 - 4) << "range 0 to 0 puts the thumb at the right end";
    on.bar.SetRange(3, 3, false);
    EXPECT_EQ(on.bar.PosFromX(-10), 3);

    on.bar.SetRange(0, 10, false);
    on.bar.SetPos(5);
    EXPECT_EQ(on.bar.GetThumbX(), 4 + 50);
    // The 6-pixel thumb is centred on x = 54, so it runs from 54 - 3 = 51 to 57.
    const RECT thumb = on.bar.GetThumbRect();
    EXPECT_EQ(thumb.left, 51);
    EXPECT_EQ(thumb.right, 57);
    on.bar.SetRange(6, 10, false);
    EXPECT_EQ(on.bar.m_pos, 5) << "the range keeps the position";
    const RECT hidden = on.bar.GetThumbRect();
    EXPECT_TRUE(::IsRectEmpty(&hidden));
}

TEST(CSlideBar, KeysWheelAndDragNotifyTheParent)
{
    CBarOnHost on;
    on.bar.SetPos(5);
    // The low word of lParam is the repeat count. From 5, one step right sends 1:6, three steps
    // send 4:9, three more stop at the maximum as 4:10, and one step left sends 0:9. Single steps
    // carry the line codes 0 and 1, longer ones the thumb position code 4.
    const HWND bar = on.bar.m_hWnd;
    ::SendMessageW(bar, WM_KEYDOWN, VK_RIGHT, MAKELPARAM(1, 0x14D));
    ::SendMessageW(bar, WM_KEYDOWN, VK_RIGHT, MAKELPARAM(3, 0x14D));
    ::SendMessageW(bar, WM_KEYDOWN, VK_RIGHT, MAKELPARAM(3, 0x14D));
    ::SendMessageW(bar, WM_KEYDOWN, VK_RIGHT, MAKELPARAM(1, 0x14D));  // at the maximum: nothing is sent
    ::SendMessageW(bar, WM_KEYDOWN, VK_LEFT, MAKELPARAM(1, 0x14B));
    BYTE keys[256] = {};
    // With Shift down the arrow moves nothing, so no entry follows 0:9.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(bar, WM_KEYDOWN, VK_RIGHT, MAKELPARAM(1, 0x14D));
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(Codes(on.scrolls), "1:6 4:9 4:10 0:9 ");
    EXPECT_EQ(on.bar.m_pos, 9);

    // From 9, a notch down goes to 10 and a notch up back to 9; two down are cut to 10, two up
    // reach 8, and the half notch of 60 sends nothing.
    on.scrolls.clear();
    for (short delta : {-120, 120, -240, 240, 60})
        ::SendMessageW(bar, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
    EXPECT_EQ(Codes(on.scrolls), "1:10 0:9 4:10 4:8 ");

    // Offset 20 is position 2 and offset 30 is 3, each sent as tracking code 5. Offset 31 is still
    // 3, so that move is silent, and the release reports the final 4:3.
    on.scrolls.clear();
    ::SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4 + 20, 5));
    EXPECT_EQ(::GetCapture(), bar);
    ::SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4 + 30, 5));
    ::SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4 + 31, 5));
    ::SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(4 + 30, 5));
    EXPECT_EQ(::GetCapture(), nullptr);
    ::SendMessageW(bar, WM_MOUSEMOVE, 0, MAKELPARAM(4 + 90, 5));
    EXPECT_EQ(Codes(on.scrolls), "5:2 5:3 4:3 ") << "moves without the capture change nothing";

    EXPECT_TRUE(on.bar.IsInputKey(VK_LEFT, 0));
    EXPECT_FALSE(on.bar.IsInputKey(VK_RIGHT, MODIFIER_SHIFT));
    EXPECT_FALSE(on.bar.IsInputKey(VK_UP, 0));
    EXPECT_TRUE(on.bar.IsOwnWindow(bar));
}

TEST(CSlideBar, PaintsFillTrackAndThumb)
{
    CBarOnHost on;
    on.bar.SetPos(5);
    on.host.Show();
    const auto face = ::GetSysColor(COLOR_BTNFACE);
    // COLORREF keeps red in the low byte, while the pixels are compared as 0xRRGGBB, so the parts
    // are put together again.
    const uint32_t faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    ::SetFocus(on.host.Handle());
    // At position 5 the thumb covers columns 51 to 56, so the pixel at x = 54 shows which thumb,
    // if any, has been painted.
    const auto shotWhenThumbIs = [&](uint32_t color) {
        return fvt_test::ShotWhen(on.host.Handle(), on.bar.m_hWnd,
                                  [&](const fvt_test::CPixels& p) { return p.At(54, 3) == color; });
    };
    auto pixels = shotWhenThumbIs(0xFF00FF);
    // The track is rows 7 to 12; the middle piece is clear in its top half.
    EXPECT_PIXEL(pixels, 2, 10, 0x00FF00);
    EXPECT_PIXEL(pixels, 30, 8, 0x00FFFF) << "the fill shows through left of the thumb";
    EXPECT_PIXEL(pixels, 80, 8, faceRgb) << "no fill right of the thumb";
    EXPECT_PIXEL(pixels, 30, 11, 0x808080);
    EXPECT_PIXEL(pixels, 106, 10, 0xFFFF00);
    EXPECT_PIXEL(pixels, 54, 3, 0xFF00FF);
    EXPECT_PIXEL(pixels, 20, 3, faceRgb);

    ::SetFocus(on.bar.m_hWnd);
    pixels = shotWhenThumbIs(0x000000);
    EXPECT_PIXEL(pixels, 54, 3, 0x000000) << "the focused thumb";

    on.bar.SetRange(6, 10, true);
    pixels = shotWhenThumbIs(faceRgb);
    EXPECT_PIXEL(pixels, 54, 3, faceRgb) << "no thumb out of range";
    EXPECT_PIXEL(pixels, 30, 8, faceRgb) << "no fill out of range";
}

TEST(CSlideBar, ABarOnePixelWideSurvivesClicks)
{
    // With pictures the two 4-pixel ends leave 1 - 8 = -7 pixels of travel, and the position must
    // still come out as 0. The first press moves 5 to 0 and sends 5:0; the second changes nothing,
    // so only its release is reported.
    for (bool pictures : {true, false}) {
        CBarOnHost on(1, pictures);
        on.bar.SetPos(5);
        on.Click(0);
        EXPECT_EQ(on.bar.m_pos, 0);
        on.Click(1000);
        EXPECT_EQ(on.bar.m_pos, 0);
        EXPECT_EQ(Codes(on.scrolls), "5:0 4:0 4:0 ");
    }
}

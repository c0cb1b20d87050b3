/*
 * Checks where a popup lands beside an anchor rectangle, first as plain rectangle arithmetic and
 * then on a real window. The tables feed FitRectInRect and PlacePopupNearRect. The last two tests
 * use PlacePopupNearRect, already covered by its own table, to work out what the frame-aware
 * functions should give. Expected positions are offsets from the primary monitor's work area, so
 * they hold for different screen sizes and taskbar places.
 */
#include "uikit/popups/PopupPlacement.h"

#include "support/HiddenWindow.h"

#include "RectText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

RECT WorkArea()
{
    const POINT origin{0, 0};
    MONITORINFO info{};
    // GetMonitorInfoW reads cbSize to tell which structure it was given, so it must be set before
    // the call.
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

}  // namespace

TEST(FitRectInRect, MovesOffTheExclusionByScore)
{
    struct Case
    {
        const char* name;
        RECT rect;
        // The flags choose between a pointer and nullptr in the loop, so a {} rectangle stands for
        // "not given" and not for an empty rectangle at the origin.
        bool hasExclusion;
        RECT exclusion;
        bool hasBound;
        RECT bound;
        const wchar_t* expected;
    };
    // In "narrow overlap goes right" the shift to the right is 300 - 250 = 50, against 70 up and
    // 80 down. In "left wins when right sticks out" the right-hand place would span 390 to 450,
    // past the bound's 400, and the places above and below leave the bound's 0 to 300, so the
    // longer move to 140 is taken. In the tie a shift of 100 clears the exclusion in all four
    // directions, and below is expected.
    const Case cases[] = {
        {"fits and misses", {10, 10, 110, 60}, true, {500, 500, 600, 600}, true, {0, 0, 1000, 800},
         L"(10,10,110,60)"},
        {"wide overlap goes below", {120, 150, 320, 250}, true, {100, 100, 300, 200}, true, {0, 0, 1000, 800},
         L"(120,200,320,300)"},
        {"narrow overlap goes right", {250, 120, 350, 170}, true, {100, 100, 300, 200}, true, {0, 0, 1000, 800},
         L"(300,120,400,170)"},
        {"left wins when right sticks out", {350, 100, 410, 130}, true, {200, 0, 390, 300}, true, {0, 0, 400, 300},
         L"(140,100,200,130)"},
        {"wider than the bound starts at its left", {50, 10, 250, 40}, false, {}, true, {0, 0, 100, 100},
         L"(0,10,200,40)"},
        {"into the bound from above and left", {-30, -20, 20, 10}, false, {}, true, {0, 0, 100, 100},
         L"(0,0,50,30)"},
        {"a tie keeps the earlier candidate", {100, 100, 200, 200}, true, {100, 100, 200, 200}, false, {},
         L"(100,200,200,300)"},
        {"half the width is not more than half", {150, 100, 170, 200}, true, {100, 100, 200, 200}, false, {},
         L"(200,100,220,200)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FitRectInRect changes its argument in place, so it gets a copy of the const case.
        RECT rect = c.rect;
        FitRectInRect(rect, c.hasExclusion ? &c.exclusion : nullptr, c.hasBound ? &c.bound : nullptr);
        EXPECT_EQ(fvt_test::RectText(rect), c.expected);
    }
}

TEST(PlacePopupNearRect, StaysOnTheWorkArea)
{
    const RECT w = WorkArea();
    const int width = w.right - w.left;
    const int height = w.bottom - w.top;
    // The cases place anchors up to 340 pixels in and expect room around them; on a smaller work
    // area the expected values would no longer follow.
    ASSERT_GT(width, 600);
    ASSERT_GT(height, 400);
    struct Case
    {
        const char* name;
        RECT anchor;
        int cx;
        int cy;
        POINT expected;
    };
    // For "below, centred" the anchor's middle is 120, so a popup 60 wide starts at 90. At the
    // right edge, centring on right - 15 would end 35 pixels outside, so the popup is pushed back
    // to right - 100. When it is larger than the work area, its left or top edge is kept inside
    // and the far edge runs over.
    const Case cases[] = {
        {"below, centred", {w.left + 100, w.top + 100, w.left + 140, w.top + 120}, 60, 30,
         {w.left + 90, w.top + 120}},
        {"above near the bottom", {w.left + 300, w.bottom - 20, w.left + 340, w.bottom - 5}, 40, 100,
         {w.left + 300, w.bottom - 120}},
        {"no room either side: pulled up", {w.left + 300, w.top + 200, w.left + 340, w.top + 220}, 40, height - 10,
         {w.left + 300, w.bottom - (height - 10)}},
        {"taller than the work area", {w.left + 300, w.top + 200, w.left + 340, w.top + 220}, 40, height + 10,
         {w.left + 300, w.top}},
        {"at the right edge", {w.right - 20, w.top + 10, w.right - 10, w.top + 20}, 100, 30,
         {w.right - 100, w.top + 20}},
        {"wider than the work area", {w.left + 10, w.top + 10, w.left + 20, w.top + 20}, width + 5, 30,
         {w.left, w.top + 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT at = PlacePopupNearRect(c.anchor, c.cx, c.cy);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

// The frame bounds Windows 10 and 11 report (Wine never does): seven pixels
// of resizing border left, right and below lie outside the visible frame,
// which is what lands below the anchor.
TEST(MoveWindowVisibleFrame, PlacesTheVisibleFrameWhereTheWindowHasInvisibleBorders)
{
    const RECT w = WorkArea();
    const RECT anchor{w.left + 200, w.top + 200, w.left + 260, w.top + 220};
    const RECT outer{10, 10, 330, 250};
    const RECT visible{17, 10, 323, 243};
    // The visible frame is 323 - 17 = 306 wide and 243 - 10 = 233 high; that size is what gets
    // placed, not the outer 320 by 240.
    const POINT frame = PlacePopupNearRect(anchor, 306, 233);
    const POINT at = PlaceVisibleFrameNearRect(outer, visible, anchor);
    // The window starts 17 - 10 = 7 pixels left of its visible frame, while both tops are 10, so y
    // needs no correction.
    EXPECT_EQ(at.x, frame.x - 7);
    EXPECT_EQ(at.y, frame.y);
}

TEST(MoveWindowVisibleFrame, PlacesTheWindowRectangleWithoutFrameBounds)
{
    fvt_test::CHiddenWindow window({}, {0, 0, 100, 50});
    const RECT w = WorkArea();
    const RECT anchor{w.left + 200, w.top + 200, w.left + 260, w.top + 220};
    // The size is measured and not taken from the constructor's numbers, because the expected
    // place depends on the rectangle the window really has.
    RECT before{};
    ::GetWindowRect(window.Handle(), &before);
    MoveWindowVisibleFrame(window.Handle(), anchor);
    RECT after{};
    ::GetWindowRect(window.Handle(), &after);
    const POINT expected = PlacePopupNearRect(anchor, before.right - before.left, before.bottom - before.top);
    EXPECT_EQ(after.left, expected.x);
    EXPECT_EQ(after.top, expected.y);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
}

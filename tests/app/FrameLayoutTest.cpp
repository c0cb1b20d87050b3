/*
 * Checks CalcFrameLayout on plain rectangles, with no window involved. Each row of the table gives
 * a client area, four bars in the order menu, side, scroll, play, and the rectangles expected for
 * those bars and for the view. The test copies a row into the input, runs the calculation once and
 * compares the results as text, so a failure prints readable coordinates.
 */
#include "app/FrameLayout.h"

#include "../uikit/RectText.h"

#include <gtest/gtest.h>

namespace {

using fvt::CalcFrameLayout;
using fvt::CFrameBarSize;
using fvt::CFrameLayoutInput;
using fvt_test::RectText;

constexpr CFrameBarSize kAbsent{};

struct CLayoutCase
{
    const char* name;
    RECT client;
    // menu, side, scroll, play
    CFrameBarSize bars[4];
    RECT expected[4];
    RECT view;
};

constexpr RECT kNone{};
constexpr RECT kClient{0, 0, 1000, 800};

CFrameBarSize Pinned(int size)
{
    return {true, size, true};
}

CFrameBarSize Hidden(int size)
{
    return {true, size, false};
}

// Pinned bars cut room off the client area: in the first row the menu takes the top 40, the side
// panel 200 below it, the play panel the bottom 60 from x 200 on, and the view keeps {200, 40,
// 980, 740}. Auto-hidden bars lie over the view instead. A side size of 0 or less becomes a third
// of the client width, rounded down: 1000 / 3 gives 333.
const CLayoutCase kCases[] = {
    {"all pinned",
     kClient,
     {Pinned(40), Pinned(200), Pinned(20), Pinned(60)},
     {{0, 0, 1000, 40}, {0, 40, 200, 800}, {980, 40, 1000, 740}, {200, 740, 1000, 800}},
     {200, 40, 980, 740}},
    {"all auto-hidden cover the view",
     kClient,
     {Hidden(40), Hidden(200), Hidden(20), Hidden(60)},
     {{0, 0, 1000, 40}, {0, 0, 200, 800}, {980, 0, 1000, 800}, {0, 740, 1000, 800}},
     kClient},
    {"a pinned play panel beside an auto-hidden side panel spans the width",
     kClient,
     {Hidden(40), Hidden(200), Hidden(20), Pinned(60)},
     {{0, 0, 1000, 40}, {0, 0, 200, 800}, {980, 0, 1000, 740}, {0, 740, 1000, 800}},
     {0, 0, 1000, 740}},
    {"no bars",
     kClient,
     {kAbsent, kAbsent, kAbsent, kAbsent},
     {kNone, kNone, kNone, kNone},
     kClient},
    {"absent bars take no room",
     kClient,
     {kAbsent, Pinned(200), kAbsent, kAbsent},
     {kNone, {0, 0, 200, 800}, kNone, kNone},
     {200, 0, 1000, 800}},
    {"never sized: a third under the menu panel, sixteen for the scroll panel",
     {0, 0, 900, 800},
     {Pinned(40), Pinned(0), Pinned(0), kAbsent},
     {{0, 0, 900, 40}, {0, 40, 300, 800}, {884, 40, 900, 800}, kNone},
     {300, 40, 884, 800}},
    {"negative sizes count as never sized",
     {10, 20, 310, 220},
     {kAbsent, Hidden(-5), Hidden(-1), kAbsent},
     {kNone, {10, 20, 110, 220}, {294, 20, 310, 220}, kNone},
     {10, 20, 310, 220}},
    {"the play panel spans what a pinned side panel leaves",
     kClient,
     {kAbsent, Pinned(0), Pinned(0), Pinned(100)},
     {kNone, {0, 0, 333, 800}, {984, 0, 1000, 700}, {333, 700, 1000, 800}},
     {333, 0, 984, 700}},
};

}  // namespace

TEST(FrameLayoutTest, PlacesEachBarAndTheViewInTheirOrder)
{
    for (const CLayoutCase& test : kCases) {
        SCOPED_TRACE(test.name);
        CFrameLayoutInput input;
        input.client = test.client;
        // The rows list their bars by position, so their order has to match the bar indexes of the
        // layout code.
        for (int i = 0; i < fvt::FRAME_BAR_COUNT; ++i)
            input.bars[i] = test.bars[i];
        const fvt::CFrameLayoutRects rects = CalcFrameLayout(input);
        static const char* const kBars[] = {"menu", "side", "scroll", "play"};
        for (int i = 0; i < fvt::FRAME_BAR_COUNT; ++i)
            EXPECT_EQ(RectText(rects.bars[i]), RectText(test.expected[i])) << kBars[i];
        EXPECT_EQ(RectText(rects.view), RectText(test.view)) << "view";
    }
}

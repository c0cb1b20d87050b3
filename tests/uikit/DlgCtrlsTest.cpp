/*
 * Checks how a row of controls is measured, laid out and shown, how layout metrics scale, and how
 * a splitter moves between two windows. The layout tests use real child windows: the row creates
 * them under a hidden parent, a layout call fills a batch of positions, and applying the batch
 * moves them. The rectangles are then read back from the system and compared as one string, so a
 * mismatch prints the whole row. Windows must exist before a batch is applied, and the control ids
 * tie the row's records to them.
 */
#include "uikit/dialog_templates/DlgCtrls.h"

#include "support/HiddenWindow.h"

#include "RectText.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using fvt_test::CHiddenWindow;

// GetWindowRect answers in screen coordinates. Mapping from nullptr, the screen, to the parent
// turns them into client coordinates, so the result doesn't depend on where the parent stands. The
// RECT is passed as two POINTs, hence the count of 2.
RECT ChildRect(HWND parent, HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Keeps the order of the row, not the z-order, because each window is looked up by its control id.
std::vector<RECT> Rects(HWND parent, const CDlgCtrls& row)
{
    std::vector<RECT> rects;
    for (const auto& ctrl : row)
        rects.push_back(ChildRect(parent, ::GetDlgItem(parent, ctrl->m_id)));
    return rects;
}

std::wstring Text(const std::vector<RECT>& rects)
{
    std::wstring text;
    for (const RECT& r : rects)
        text += fvt_test::RectText(r);
    return text;
}

// Ids count up from 200 in the order of the sizes; the splitter test relies on this when it
// fetches 200 and 201.
CDlgCtrls Row(std::initializer_list<SIZE> sizes)
{
    CDlgCtrls row;
    int id = 200;
    for (const SIZE size : sizes)
        row.Add(id++, size, L"STATIC", WS_CHILD | WS_VISIBLE);
    return row;
}

struct LayoutCase
{
    const char* name;
    std::vector<SIZE> sizes;
    std::function<void(const CDlgCtrls&, CWindowPosBatch&, HWND)> layout;
    const wchar_t* expected;
};

}  // namespace

// The width is 20 + 31 + 46 plus two gaps of 4, so 105. The argument of GetMaxHeight is a lower
// bound: 30 wins over the tallest control, 22. An empty row has no gaps either, so its width is 0
// and not -7.
TEST(CDlgCtrls, MeasuresRows)
{
    const CDlgCtrls three = Row({{20, 16}, {31, 22}, {46, 10}});
    EXPECT_EQ(three.GetTotalWidth(4), 105);
    EXPECT_EQ(three.GetMaxHeight(0), 22);
    EXPECT_EQ(three.GetMaxHeight(30), 30);
    const CDlgCtrls empty;
    EXPECT_EQ(empty.GetTotalWidth(7), 0);
    EXPECT_EQ(empty.GetMaxHeight(0), 0);
}

TEST(CDlgCtrls, LayoutsPlaceRealChildWindows)
{
    // Except for the top layouts, y is the centre line: at 50 a height of 16 gives 42 to 58, and
    // 21 gives 40 to 61. On the right, the row ends at 100 + 60 = 160; the first control would
    // start at 86, before 100, so it gets no width. Stretching 96 leaves 91 after the gap: the
    // first takes 10 * 91 / 30 = 30 and the last the other 61. At 30 the widths don't fit and
    // become 0, yet the second still starts at 18 = 5 + 8 + 5.
    const LayoutCase cases[] = {
        {"top", {{20, 16}, {30, 21}},
         [](const CDlgCtrls& r, CWindowPosBatch& b, HWND p) { r.LayoutTop(b, p, {10, 50}, 4, 0); },
         L"(10,50,30,66)(34,50,64,71)"},
        {"top with height", {{20, 16}, {30, 21}},
         [](const CDlgCtrls& r, CWindowPosBatch& b, HWND p) { r.LayoutTop(b, p, {10, 50}, 4, 12); },
         L"(10,50,30,62)(34,50,64,62)"},
        {"left", {{20, 16}, {30, 21}},
         [](const CDlgCtrls& r, CWindowPosBatch& b, HWND p) { r.LayoutLeft(b, p, {10, 50}, 4); },
         L"(10,42,30,58)(34,40,64,61)"},
        {"right, first collapses", {{40, 16}, {30, 16}},
         [](const CDlgCtrls& r, CWindowPosBatch& b, HWND p) { r.LayoutRight(b, p, {100, 50}, 60, 4); },
         L"(86,42,86,58)(130,42,160,58)"},
        {"stretch 95", {{10, 16}, {20, 16}},
         [](const CDlgCtrls& r, CWindowPosBatch& b, HWND p) { r.LayoutStretch(b, p, {5, 50}, 95, 5); },
         L"(5,42,35,58)(40,42,100,58)"},
        {"stretch 98", {{10, 16}, {20, 16}},
         [](const CDlgCtrls& r, CWindowPosBatch& b, HWND p) { r.LayoutStretch(b, p, {5, 50}, 98, 5); },
         L"(5,42,36,58)(41,42,103,58)"},
        {"stretch 96, remainder to the last", {{10, 16}, {20, 16}},
         [](const CDlgCtrls& r, CWindowPosBatch& b, HWND p) { r.LayoutStretch(b, p, {5, 50}, 96, 5); },
         L"(5,42,35,58)(40,42,101,58)"},
        {"stretch too narrow", {{10, 16}, {20, 16}},
         [](const CDlgCtrls& r, CWindowPosBatch& b, HWND p) { r.LayoutStretch(b, p, {5, 50}, 30, 5); },
         L"(5,42,5,58)(18,42,18,58)"},
        {"stretch of zero widths", {{0, 16}, {0, 16}},
         [](const CDlgCtrls& r, CWindowPosBatch& b, HWND p) { r.LayoutStretch(b, p, {5, 50}, 90, 5); },
         L"(5,42,5,58)(10,42,10,58)"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parent for each case, since the ids start again at 300 and GetDlgItem must not
        // find a window of the case before.
        CHiddenWindow parent;
        CDlgCtrls row;
        int id = 300;
        for (const SIZE size : c.sizes)
            row.Add(id++, size, L"STATIC", WS_CHILD | WS_VISIBLE);
        row.CreateWindows(parent.Handle());
        CWindowPosBatch batch;
        c.layout(row, batch, parent.Handle());
        // One record for each control, even for those that collapse to zero width.
        ASSERT_EQ(batch.size(), row.size());
        EXPECT_TRUE(CWindowPos::Apply(batch));
        EXPECT_EQ(Text(Rects(parent.Handle(), row)), c.expected);
    }
}

// The style bit is read instead of calling IsWindowVisible, which also answers false when just the
// parent is hidden.
TEST(CDlgCtrls, ShowsEveryControl)
{
    CHiddenWindow parent;
    const CDlgCtrls row = Row({{10, 10}, {10, 10}});
    row.CreateWindows(parent.Handle());
    row.Show(parent.Handle(), SW_HIDE);
    for (const auto& ctrl : row)
        EXPECT_FALSE(::GetWindowLongPtrW(::GetDlgItem(parent.Handle(), ctrl->m_id), GWL_STYLE) & WS_VISIBLE);
}

TEST(ScaleLayoutMetrics, ScalesByTheUnit)
{
    // The first entry is the unit the other distances were made for; a new unit of 26 against 13
    // doubles them.
    const std::vector<int> table = {13, 32, 100, 26, 450, 32, 13, 26, 13, 13, 13, 26, 13, 6};
    const std::vector<int> doubled = ScaleLayoutMetrics(table, 26);
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(doubled[i], 2 * table[i]) << i;
    // 6 * 19 / 13 is 8.77, and the result is cut to 8, not rounded.
    EXPECT_EQ(ScaleLayoutMetrics(table, 19)[13], 8);
    // A table without a unit keeps its distances.
    std::vector<int> noUnit = table;
    // With a unit of 0 there is nothing to divide by: the new unit is stored and the rest stays as
    // it was.
    noUnit[0] = 0;
    const std::vector<int> kept = ScaleLayoutMetrics(noUnit, 19);
    EXPECT_EQ(kept[0], 19);
    EXPECT_EQ(kept[4], 450);
}

TEST(CWindowPos, AppliesBatchesAndMovesSplitters)
{
    CWindowPosBatch empty;
    EXPECT_FALSE(CWindowPos::Apply(empty));

    CHiddenWindow parent;
    const CDlgCtrls row = Row({{25, 20}, {100, 20}});
    row.CreateWindows(parent.Handle());
    const HWND first = ::GetDlgItem(parent.Handle(), 200);
    const HWND second = ::GetDlgItem(parent.Handle(), 201);
    // Puts both windows back to known widths, side by side from x = 0, before each case. The
    // ASSERT leaves just this lambda, not the test.
    auto place = [&](int firstWidth, int secondWidth) {
        CWindowPosBatch batch;
        CWindowPos::Add(batch, first, {0, 0, 1, 1});  // the later record wins
        CWindowPos::Add(batch, first, {0, 0, firstWidth, 20});
        CWindowPos::Add(batch, second, {firstWidth, 0, firstWidth + secondWidth, 20});
        ASSERT_TRUE(CWindowPos::Apply(batch));
    };
    struct SplitCase
    {
        int firstWidth;
        int secondWidth;
        int delta;
        bool moved;
        const wchar_t* expected;
    };
    // Both sides have a minimum width of 10, and the delta is cut to what they allow. From 25, a
    // move by -30 becomes -15; with a second width of 12, a move by 8 becomes 2. The outer edges
    // stay, so what one side loses the other gains.
    const SplitCase cases[] = {
        {25, 100, -30, true, L"(0,0,10,20)(10,0,125,20)"},
        {10, 115, -30, false, L"(0,0,10,20)(10,0,125,20)"},
        {25, 100, 5, true, L"(0,0,30,20)(30,0,125,20)"},
        {25, 100, 0, false, L"(0,0,25,20)(25,0,125,20)"},
        {25, 12, 8, true, L"(0,0,27,20)(27,0,37,20)"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.delta);
        place(c.firstWidth, c.secondWidth);
        CWindowPosBatch batch;
        EXPECT_EQ(CWindowPos::MoveSplitter(batch, first, second, c.delta, 10, 10), c.moved);
        // A move changes both windows, so it adds two records; a delta that comes to 0 adds none,
        // and the windows keep the placed rectangles.
        EXPECT_EQ(batch.size(), c.moved ? 2u : 0u);
        if (c.moved) {
            EXPECT_TRUE(CWindowPos::Apply(batch));
        }
        EXPECT_EQ(Text(Rects(parent.Handle(), row)), c.expected);
    }
}

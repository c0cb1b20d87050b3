/*
 * Checks page layouts by exact rectangles and target indexes, for the grid, the single zoomed page
 * and the spreads of open mode. A test hands an engine a list of targets, a layout parameter and
 * an anchor index, then compares the cells, the covered range and the alignment with literal
 * values. Small helpers build the inputs and the expected index lists. The last test works on real
 * PNG files, because there it matters when image information is read.
 */
#include "RenderTestSupport.h"

#include "archive/FileItem.h"
#include "imaging/ImgInfo.h"
#include "render/layout/LayoutEngine.h"
#include "shell/ItemIDList.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using render_test::CellTargets;
using render_test::Grid3x4;
using render_test::SizedTarget;
using render_test::SizedTargets;

// Holds first up to but not including end, like m_first and m_last of a layout: Range(12, 14) is
// 12 and 13. An end below first would wrap in the cast to size_t and ask for a huge vector.
std::vector<int> Range(int first, int end)
{
    std::vector<int> values(static_cast<size_t>(end - first));
    std::iota(values.begin(), values.end(), first);
    return values;
}

// Three rows of 212 with gaps of 16 start at y 16, 244 and 472, so the pitch used below is 228.
RECT GridCell(int x, int y)
{
    return {x, y, x + 212, y + 212};
}

TEST(LayoutEngineTest, GridPageForward)
{
    const fvt::CTargets targets = SizedTargets(30);
    for (const bool fromRight : {false, true}) {
        SCOPED_TRACE(fromRight ? "from right" : "from left");
        fvt::CLayoutParam param = Grid3x4(fromRight);
        const fvt::CLayoutPtr layout = fvt::CGridLayoutEngine().CreatePageLayout(param, targets, 12, false);
        EXPECT_EQ(layout->m_first, 12);
        EXPECT_EQ(layout->m_last, 24);
        EXPECT_EQ(layout->m_indexOffset, 12);
        EXPECT_EQ(layout->m_end, 24);
        EXPECT_EQ(CellTargets(*layout, targets), Range(12, 24));
        // Reading from the right mirrors the columns and leaves the rows alone: column 0 starts at
        // 52 + 3 * 228 = 736 and the step turns negative. Cell 5 is column 1 of row 1, so x is 280
        // or 508 and y is 244 both ways.
        const int x0 = fromRight ? 736 : 52;
        const int dx = fromRight ? -228 : 228;
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            const fvt::CFrame& cell = *layout->m_cells[i];
            EXPECT_EQ(cell.m_cellRect, GridCell(x0 + dx * (i % 4), 16 + 228 * (i / 4)));
            const RECT& c = cell.m_cellRect;
            // The frame adds 8 above and 7 on the other sides. It is 227 high in a pitch of 228,
            // which leaves one free pixel row between two rows of frames.
            EXPECT_EQ(cell.m_frameRect, (RECT{c.left - 7, c.top - 8, c.right + 7, c.bottom + 7}));
            EXPECT_EQ(cell.m_align, 2);
        }
    }
}

TEST(LayoutEngineTest, GridPageBackward)
{
    const fvt::CTargets targets = SizedTargets(30);
    fvt::CLayoutParam param = Grid3x4();
    // With true the anchor is the last index of the page and lands in the bottom right slot.
    const fvt::CLayoutPtr full = fvt::CGridLayoutEngine().CreatePageLayout(param, targets, 11, true);
    EXPECT_EQ(full->m_first, 0);
    EXPECT_EQ(full->m_last, 12);
    EXPECT_EQ(CellTargets(*full, targets), Range(0, 12));
    EXPECT_EQ(full->m_cells[11]->m_cellRect, GridCell(736, 472));
    EXPECT_EQ(full->m_cells[0]->m_cellRect, GridCell(52, 16));

    // Ending at 5: the first six slots stay empty.
    const fvt::CLayoutPtr partial = fvt::CGridLayoutEngine().CreatePageLayout(param, targets, 5, true);
    // The page keeps twelve slots, -6 to 5, but negative indexes get no cell. A position in
    // m_cells is therefore not a slot number: m_cells[0] holds target 0 and sits in slot 6, column
    // 2 of row 1.
    EXPECT_EQ(partial->m_first, -6);
    EXPECT_EQ(partial->m_indexOffset, -6);
    EXPECT_EQ(partial->m_end, 6);
    EXPECT_EQ(CellTargets(*partial, targets), Range(0, 6));
    EXPECT_EQ(partial->m_cells[5]->m_cellRect, GridCell(736, 472));
    EXPECT_EQ(partial->m_cells[2]->m_cellRect, GridCell(52, 472));
    EXPECT_EQ(partial->m_cells[0]->m_cellRect, GridCell(508, 244));
    EXPECT_EQ(partial->GetCellAt(1, 1), -1);
    EXPECT_EQ(partial->GetCellAt(2, 1), 0);
}

TEST(LayoutEngineTest, EarlierTargetsGoAboveTheTopMirrored)
{
    const fvt::CTargets targets = SizedTargets(30);
    for (const bool fromRight : {false, true}) {
        SCOPED_TRACE(fromRight ? "from right" : "from left");
        // The last two arguments extend the page by rows: -1 adds one before it, 0 none after it.
        // Four rows then cover 8 to 23; m_indexOffset moves to 8 while m_first stays at the
        // anchor.
        const fvt::CLayoutPtr layout = fvt::CGridLayoutEngine().CreateRowsLayout(Grid3x4(fromRight), targets, 12, -1, 0);
        EXPECT_EQ(layout->m_indexOffset, 8);
        EXPECT_EQ(layout->m_first, 12);
        EXPECT_EQ(CellTargets(*layout, targets), Range(8, 24));
        // 11 sits above 12's row at the far end, 8 above the first column.
        const int dx = fromRight ? -228 : 228;
        const int x0 = fromRight ? 736 : 52;
        // One pitch above the top row is 16 - 228 = -212, so this row ends at y 0, just outside
        // the view.
        EXPECT_EQ(layout->m_cells[3]->m_cellRect, GridCell(x0 + 3 * dx, -212));
        EXPECT_EQ(layout->m_cells[0]->m_cellRect, GridCell(x0, -212));
        EXPECT_EQ(layout->m_cells[4]->m_cellRect, GridCell(x0, 16));
    }
}

TEST(LayoutEngineTest, IndexesOutsideTheListUseSlotsButNoCells)
{
    const fvt::CTargets targets = SizedTargets(14);
    fvt::CLayoutParam param = Grid3x4();
    const fvt::CLayoutPtr layout = fvt::CGridLayoutEngine().CreatePageLayout(param, targets, 12, false);
    EXPECT_EQ(CellTargets(*layout, targets), Range(12, 14));
    // The range counts slots, 12 + 12 = 24, although the list ends at 14. Code that indexes
    // targets up to m_last has to check the list size.
    EXPECT_EQ(layout->m_last, 24);
    EXPECT_TRUE(fvt::CGridLayoutEngine().CreatePageLayout(param, {}, 0, false)->m_cells.empty());
}

TEST(LayoutEngineTest, GridWithoutColumnsPlacesNothing)
{
    // A view smaller than its margins: no columns, yet a range to cover.
    fvt::CLayoutParam param = render_test::CalcParam({20, 20}, 3, 1.0);
    ASSERT_EQ(param.m_cols, 0);
    const fvt::CTargets targets = SizedTargets(5);
    const fvt::CLayoutPtr layout = fvt::CGridLayoutEngine().CreateLayout(param, targets, 0, 5, 0);
    // The five cells exist here, but the first has no target, so a reader of m_cells must test
    // m_target. The size is asserted first because the next line indexes the vector.
    ASSERT_EQ(layout->m_cells.size(), 5u);
    EXPECT_FALSE(layout->m_cells[0]->m_target);
}

TEST(LayoutEngineTest, AnchorOutsideTheRangeEnds)
{
    const fvt::CTargets targets = SizedTargets(30);
    // Anchor 4 lies before the range 10 to 20, so a walk starting at the anchor begins outside it.
    // The call must still return, with the range's ten cells.
    const fvt::CLayoutPtr layout = fvt::CGridLayoutEngine().CreateLayout(Grid3x4(), targets, 10, 20, 4);
    EXPECT_EQ(layout->m_cells.size(), 10u);
}

TEST(LayoutEngineTest, GridAdjustIndexFindsThePageStart)
{
    const fvt::CLayoutParam param = Grid3x4();
    const fvt::CGridLayoutEngine engine;
    // Target 20 shown at column 2, row 1: the page starts at 14.
    EXPECT_EQ(engine.AdjustIndex({}, 20, {600, 300}, param, false), 14);
    // Row 1 and column 2 make slot 6, so the page starts at 20 - 6 = 14 and, with true, the answer
    // is its last index, 14 + 11 = 25. The grid gets by with an empty target list here.
    EXPECT_EQ(engine.AdjustIndex({}, 20, {600, 300}, param, true), 25);
}

TEST(LayoutEngineTest, RatePageIsOneCellInTheWholeView)
{
    // The margin lists left, top, right, bottom and two gaps. In a view of 1000 by 700 the cell is
    // 1000 - 10 - 30 = 960 wide and 700 - 20 - 40 = 640 high; with one cell the gaps play no part.
    fvt::CLayoutParam param = render_test::ZoomedParam({10, 20, 30, 40, 5, 5});
    const fvt::CTargets targets = SizedTargets(5);
    const fvt::CRateLayoutEngine engine;
    const fvt::CLayoutPtr layout = engine.CreatePageLayout(param, targets, 3, false);
    EXPECT_EQ(CellTargets(*layout, targets), std::vector<int>{3});
    EXPECT_EQ(layout->m_cells[0]->m_cellRect, (RECT{10, 20, 970, 660}));
    EXPECT_EQ(layout->m_cells[0]->m_frameRect, (RECT{0, 0, 1000, 700}));
    EXPECT_EQ(layout->m_cols, 1);
    EXPECT_EQ(layout->m_offset.x, 10);
    EXPECT_EQ(layout->m_cellSize.cx, 960);
    EXPECT_EQ(engine.AdjustIndex(targets, 3, {900, 10}, param, true), 3);

    // The neighbouring pages, a view below and above.
    const fvt::CLayoutPtr around = engine.CreateLayout(param, targets, 2, 5, 3);
    EXPECT_EQ(CellTargets(*around, targets), (std::vector<int>{2, 3, 4}));
    // Pages stack at the view height without a gap: target 2 lies 700 above the anchor 3, and
    // target 4 has its cell at 20 + 700 = 720.
    EXPECT_EQ(around->m_cells[0]->m_frameRect, (RECT{0, -700, 1000, 0}));
    EXPECT_EQ(around->m_cells[2]->m_cellRect, (RECT{10, 720, 970, 1360}));
}

// Open mode on a 1000 × 700 view: one page is 968 wide, two are 483 each
// with a gap of 1.
fvt::CLayoutParam OpenParam(bool fromRight = false)
{
    return render_test::CalcParam({1000, 700}, 1, 0.7, 0, true, fromRight);
}

// Makes one target per letter: P is 30 by 40, portrait, and another letter is 40 by 30, landscape.
fvt::CTargets Shapes(const char* shapes)
{
    fvt::CTargets targets;
    for (const char* s = shapes; *s; ++s)
        targets.push_back(*s == 'P' ? SizedTarget(30, 40) : SizedTarget(40, 30));
    return targets;
}

// The pages from 0 forward, each the targets of one spread.
std::vector<std::vector<int>> Spreads(const fvt::CTargets& targets, bool fromRight = false)
{
    std::vector<std::vector<int>> spreads;
    const fvt::COpenModeLayoutEngine engine(false);
    // The m_last of one page is the anchor of the next, so it has to grow on each turn or the loop
    // would not end. A half-empty last spread steps past the list, from 2 to 4 with three targets,
    // hence the less-than test.
    for (int index = 0; index < static_cast<int>(targets.size());) {
        fvt::CLayoutParam param = OpenParam(fromRight);
        const fvt::CLayoutPtr layout = engine.CreatePageLayout(param, targets, index, false);
        spreads.push_back(CellTargets(*layout, targets));
        index = layout->m_last;
    }
    return spreads;
}

TEST(LayoutEngineTest, OpenModePairsPortraits)
{
    // The landscape target takes a page of its own and shifts the pairing, so 3 opens a spread.
    // Pairs follow the shapes, not even and odd indexes.
    EXPECT_EQ(Spreads(Shapes("PPLPP")), (std::vector<std::vector<int>>{{0, 1}, {2}, {3, 4}}));
    // The missing fourth page counts as portrait.
    EXPECT_EQ(Spreads(Shapes("PPP")), (std::vector<std::vector<int>>{{0, 1}, {2}}));
    EXPECT_EQ(Spreads(Shapes("LPP")), (std::vector<std::vector<int>>{{0}, {1, 2}}));

    const fvt::CTargets three = Shapes("PPP");
    fvt::CLayoutParam param = OpenParam();
    const fvt::CLayoutPtr last = fvt::COpenModeLayoutEngine(false).CreatePageLayout(param, three, 2, false);
    EXPECT_EQ(last->m_last, 4);
    // The lone last portrait keeps its half and is not widened to 968.
    EXPECT_EQ(last->m_cells[0]->m_cellRect, (RECT{16, 16, 499, 684}));
}

TEST(LayoutEngineTest, OpenModePlacesPagesTowardTheSpine)
{
    const fvt::CTargets targets = Shapes("PPLPP");
    const struct
    {
        bool fromRight;
        int index;
        // In target order, so reading from the right lists the right half first. The halves are 16
        // + 483 = 499 and, after the gap of 1, 500 + 483 = 983; halving 967 leaves the pixel up to
        // 984 unused.
        std::vector<RECT> cells;
        // The left page has 1 and the right page 0, which pulls both to the middle; a single page
        // has 2, the centre.
        std::vector<int> aligns;
    } cases[] = {
        {false, 0, {{16, 16, 499, 684}, {500, 16, 983, 684}}, {1, 0}},
        {true, 0, {{500, 16, 983, 684}, {16, 16, 499, 684}}, {0, 1}},
        {false, 2, {{16, 16, 984, 684}}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.fromRight ? " from right" : ""));
        fvt::CLayoutParam param = OpenParam(c.fromRight);
        const fvt::CLayoutPtr layout = fvt::COpenModeLayoutEngine(false).CreatePageLayout(param, targets, c.index, false);
        ASSERT_EQ(layout->m_cells.size(), c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(layout->m_cells[i]->m_cellRect, c.cells[i]);
            EXPECT_EQ(layout->m_cells[i]->m_align, c.aligns[i]);
        }
        // Column count and cell width describe the page just built: two of 483 or one of 968.
        EXPECT_EQ(layout->m_cols, static_cast<int>(c.cells.size()));
        EXPECT_EQ(layout->m_cellSize.cx, c.cells[0].right - c.cells[0].left);
        EXPECT_EQ(layout->m_offset.x, 0);
    }
}

TEST(LayoutEngineTest, OpenModeBackwardEndsAtTheAnchor)
{
    const fvt::CTargets targets = Shapes("PPLPP");
    fvt::CLayoutParam param = OpenParam();
    const fvt::CLayoutPtr layout = fvt::COpenModeLayoutEngine(false).CreatePageLayout(param, targets, 4, true);
    EXPECT_EQ(CellTargets(*layout, targets), (std::vector<int>{3, 4}));
    EXPECT_EQ(layout->m_first, 3);
    // The later page on the right, from left to right.
    EXPECT_EQ(layout->m_cells[1]->m_cellRect, (RECT{500, 16, 983, 684}));
}

TEST(LayoutEngineTest, OpenModeAdjustIndexOnBothHalves)
{
    const fvt::CTargets targets = Shapes("PPLPP");
    const fvt::COpenModeLayoutEngine engine(false);
    // The point tells which half shows the target, and so whether it opens or closes its spread:
    // target 1 at x 700 is the right page of 0 to 1. From the right the halves swap; x 500 is the
    // first pixel of the right half, where 3 opens 3 to 4. Landscape 2 gives itself on both
    // halves.
    const struct
    {
        bool fromRight;
        int index;
        POINT point;
        int first;
        int last;
    } cases[] = {
        {false, 0, {100, 300}, 0, 1},  {false, 1, {700, 300}, 0, 1}, {false, 2, {100, 300}, 2, 2},
        {false, 2, {700, 300}, 2, 2},  {false, 4, {700, 300}, 3, 4}, {true, 0, {700, 300}, 0, 1},
        {true, 1, {100, 300}, 0, 1},   {true, 3, {500, 300}, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " at " << c.point << (c.fromRight ? " from right" : ""));
        const fvt::CLayoutParam param = OpenParam(c.fromRight);
        EXPECT_EQ(engine.AdjustIndex(targets, c.index, c.point, param, false), c.first);
        EXPECT_EQ(engine.AdjustIndex(targets, c.index, c.point, param, true), c.last);
    }
}

// A target over a real PNG file of the size, whose information is not read.
fvt::CTargetPtr FileTarget(const fvt_test::CTempDir& dir, const wchar_t* name, int width, int height)
{
    // The file has to outlast this call, since the image information is read from it later.
    const std::wstring path = dir.WriteFile(name, fvt_test::WritePng({fvt_test::SolidFrame(width, height, ~0u)}));
    auto item = std::make_shared<CFileItem>();
    CItemIDList list;
    list.ParseDisplayNameOrThrow(path);
    item->SetIDList(std::move(list));
    item->SetName(name);
    auto target = std::make_shared<fvt::CTarget>();
    target->m_item = item;
    return target;
}

TEST(LayoutEngineTest, LoadedOnlySwitchNeverDecodes)
{
    fvt_test::CTempDir dir;
    const fvt::CTargets targets = {FileTarget(dir, L"wide.png", 40, 20), FileTarget(dir, L"tall.png", 20, 40)};

    // Unknown counts as portrait: a spread of two, nothing read.
    EXPECT_TRUE(fvt::COpenModeLayoutEngine(true).IsPortrait(targets, 0));
    // The last argument is the direction: true counts forward from 0, false backward from 2, one
    // past the list.
    EXPECT_EQ(fvt::GetSpreadCells(targets, 0, true), 2);
    EXPECT_EQ(fvt::GetSpreadCells(targets, 2, false), 2);
    // These checks must come before the engine made with false, which stores the information in
    // the same target objects.
    EXPECT_FALSE(targets[0]->HasInfo());
    EXPECT_FALSE(targets[1]->HasInfo());

    // Without the switch the information is read at once.
    EXPECT_FALSE(fvt::COpenModeLayoutEngine(false).IsPortrait(targets, 0));
    ASSERT_TRUE(targets[0]->HasInfo());
    EXPECT_EQ(targets[0]->m_imgCache.m_info->m_width, 40);
    EXPECT_EQ(targets[0]->m_imgCache.m_info->m_height, 20);
    EXPECT_FALSE(targets[1]->HasInfo());
    // Known now, the loaded-only rule sees the landscape page.
    EXPECT_EQ(fvt::GetSpreadCells(targets, 0, true), 1);
    // Going backward, target 1 is still unread and counts as portrait, but target 0 is known to be
    // landscape, so no pair forms.
    EXPECT_EQ(fvt::GetSpreadCells(targets, 2, false), 1);
}

}  // namespace

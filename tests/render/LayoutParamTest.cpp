/*
 * Checks the arithmetic that turns a view size, a row count, a cell ratio and margins into cell
 * size, columns and offset, and the lookups built on it. Calc has to run first where a test asks
 * for rows, columns or cell lengths, as those use its results. Further tests cover which engine
 * and image calculator a parameter chooses, and the anchor point that pins an image position.
 * Expected numbers are literals, so a change in rounding shows up here.
 */
#include "RenderTestSupport.h"

#include "render/layout/CalcImageRect.h"
#include "render/layout/LayoutEngine.h"
#include "render/layout/LayoutParam.h"

#include <gtest/gtest.h>

using render_test::CalcParam;

namespace {

// One row of the table: the request and margin that go into Calc, then the three results expected
// from it.
struct CalcCase
{
    const char* name;
    SIZE view;
    int rows;
    double ratio;
    CMargin margin;  // the Layout section's "Margin"
    SIZE cellSize;
    int cols;
    int offset;
};

TEST(LayoutParamTest, CalcDerivesCellsColumnsAndOffset)
{
    const CMargin m16 = {16, 16, 16, 16, 16, 16};
    // Four rows: (700 - 32 - 3 * 16) / 4 = 155 high and 155 * 4 / 3 = 206 wide, rounded down. (968
    // + 16) / (206 + 16) gives 4 columns, which use 872 of 968; half of the remaining 96 is the
    // offset 48. A view exactly as high as its margins, 32, already counts as empty. With a gap of
    // -700 the cell would be 692 high and the pitch -8, so the page is empty too.
    const CalcCase cases[] = {
        {"four rows", {1000, 700}, 4, 4.0 / 3, m16, {206, 155}, 4, 48},
        {"narrower than the margins", {30, 700}, 4, 4.0 / 3, m16, {0, 0}, 0, 0},
        {"lower than the margins", {1000, 32}, 4, 4.0 / 3, m16, {0, 0}, 0, 0},
        // Margin1 (gap 1) for one row: two tall cells fit.
        {"one row", {1000, 700}, 1, 0.5, m16, {334, 668}, 2, 149},
        // Row 0 is not one row: Margin, and a cell the whole height.
        {"rows 0", {1000, 700}, 0, 0.5, m16, {334, 668}, 2, 142},
        {"too wide, clipped", {1000, 700}, 4, 10.0, m16, {968, 155}, 1, 0},
        {"one column takes the width", {300, 700}, 4, 1.5, m16, {268, 155}, 1, 0},
        {"no gaps", {1000, 700}, 4, 4.0 / 3, {16, 16, 16, 16, 0, 0}, {222, 167}, 4, 40},
        {"overlapping gaps", {1000, 700}, 4, 4.0 / 3, {16, 16, 16, 16, -5, -5}, {226, 170}, 4, 39},
        // Gaps that swallow a cell leave no divisor: an empty page.
        {"gap swallows the width", {1000, 700}, 4, 4.0 / 3, {16, 16, 16, 16, -600, 16}, {0, 0}, 0, 0},
        {"gap swallows the height", {1000, 700}, 4, 4.0 / 3, {16, 16, 16, 16, 16, -700}, {0, 0}, 0, 0},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.name);
        fvt::CLayoutSetting setting;
        setting.Margin = c.margin;
        fvt::CLayoutRequest request;
        request.viewSize = c.view;
        request.rows = c.rows;
        request.ratio = c.ratio;
        fvt::CLayoutParam param;
        param.Calc(setting, request);
        EXPECT_EQ(param.m_cellSize, c.cellSize);
        EXPECT_EQ(param.m_cols, c.cols);
        EXPECT_EQ(param.m_offset, (POINT{c.offset, 0}));
        EXPECT_EQ(param.m_rows, c.rows);
        EXPECT_EQ(param.m_viewSize, c.view);
    }
}

TEST(LayoutParamTest, CalcTakesMarginsFromTheSettingsAsStored)
{
    fvt::CLayoutSetting setting;
    const fvt::CLayoutParam grid = CalcParam({1000, 700}, 4, 4.0 / 3);
    EXPECT_EQ(grid.m_margin, setting.Margin);
    // The grid's frame margins differ from its page margins, while the zoomed page below uses its
    // own margin for both.
    EXPECT_EQ(grid.m_cellMargin, (CMargin{7, 8, 7, 7, 16, 16}));

    const CMargin margin0 = {5, 6, 7, 8, 2, 3};
    const fvt::CLayoutParam zoomed = render_test::ZoomedParam(margin0, RateType::CUSTOM);
    EXPECT_EQ(zoomed.m_margin, margin0);
    EXPECT_EQ(zoomed.m_cellMargin, margin0);
    // 1000 - 5 - 7 = 988 and 700 - 6 - 8 = 686; the gaps 2 and 3 do not count with one cell.
    EXPECT_EQ(zoomed.m_cellSize, (SIZE{988, 686}));
    EXPECT_EQ(zoomed.m_cols, 1);
    EXPECT_EQ(zoomed.m_rate, 2.0);
    EXPECT_EQ(zoomed.m_rateType, RateType::CUSTOM);

    // The request comes back as given, for the actions that change one value.
    const fvt::CLayoutRequest back = zoomed.GetRequest();
    EXPECT_EQ(back.viewSize, (SIZE{1000, 700}));
    EXPECT_EQ(back.rows, 1);
    EXPECT_EQ(back.rate, 2.0);
}

TEST(LayoutParamTest, CellLengthsAndTheLoadSchedulersRecordAgree)
{
    const fvt::CLayoutParam param = CalcParam({1000, 700}, 4, 4.0 / 3);
    EXPECT_EQ(param.CalcCellWidth(1), 968);
    // Two columns share the width less one gap: (968 - 16) / 2 = 476.
    EXPECT_EQ(param.CalcCellWidth(2), 476);
    EXPECT_EQ(param.CalcCellHeight(4), 155);
    // The record must give the same lengths as the parameter it was taken from, or the two would
    // disagree about cell sizes.
    const fvt::CLayoutValues values = param.GetLayoutValues();
    EXPECT_EQ(values.m_cellSize, param.m_cellSize);
    EXPECT_EQ(values.m_columns, 4);
    EXPECT_EQ(values.m_rows, 4);
    EXPECT_EQ(values.CalcCellWidth(1), param.CalcCellWidth(1));
    EXPECT_EQ(values.CalcCellWidth(2), param.CalcCellWidth(2));
}

TEST(LayoutParamTest, RowFromYSplitsTheBandBetweenFrames)
{
    // Pitch 171; row 0's frame ends at 178, row 1's begins at 179.
    const fvt::CLayoutParam param = CalcParam({1000, 700}, 4, 4.0 / 3);
    // Rows start at 7 + 171 * n, so the free pixel 178 belongs to the row below it. The division
    // has to round down, not toward zero: -200 is -207 / 171, row -2. Rows are not clamped to the
    // page, so 5000 gives 29.
    const struct
    {
        int y;
        int row;
    } cases[] = {{6, -1}, {7, 0}, {177, 0}, {178, 1}, {348, 1}, {349, 2}, {-200, -2}, {5000, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(param.RowFromY(c.y), c.row);
    }
}

TEST(LayoutParamTest, EmptyPageWithoutGapsAnswersRowZero)
{
    fvt::CLayoutSetting setting;
    setting.Margin = {16, 16, 16, 16, 0, 0};
    fvt::CLayoutRequest request;
    request.viewSize = {20, 20};
    request.rows = 4;
    fvt::CLayoutParam param;
    param.Calc(setting, request);
    // The premise of the test: the pitch is zero, and RowFromY must answer without dividing by it.
    ASSERT_EQ(param.m_cellSize.cy + param.m_margin.cy, 0);
    EXPECT_EQ(param.RowFromY(100), 0);
    fvt::CCellPos pos;
    EXPECT_FALSE(param.CalcCellPos(5, 100, pos));
    // The position is written even though the call fails, with column -1 for no column.
    EXPECT_EQ(pos.row, 0);
    EXPECT_EQ(pos.column, -1);
}

TEST(LayoutParamTest, CellPosClampsToTheNearestSlot)
{
    // Column boundaries at 272, 500 and 728 either way: a point on one
    // belongs to the column right of it (column 0 is the rightmost when
    // reading from the right).
    const struct
    {
        // Unlike RowFromY, GetCellPos clamps to the 3 by 4 page, so points far outside still find
        // a slot. A boundary is the middle of a gap: column 0 ends at 264, column 1 starts at 280,
        // and 272 lies between.
        POINT point;
        bool fromRight;
        int column;
        int row;
    } cases[] = {
        {{271, 100}, false, 0, 0},  {{272, 100}, false, 1, 0}, {{499, 300}, false, 1, 1},
        {{500, 300}, false, 2, 1},  {{-50, -50}, false, 0, 0}, {{5000, 5000}, false, 3, 2},
        {{728, 100}, true, 0, 0},   {{727, 100}, true, 1, 0},  {{500, 100}, true, 1, 0},
        {{499, 100}, true, 2, 0},   {{-50, 900}, true, 3, 2},  {{5000, -9}, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point << (c.fromRight ? " from right" : ""));
        const fvt::CLayoutParam param = render_test::Grid3x4(c.fromRight);
        fvt::CCellPos pos;
        ASSERT_TRUE(param.GetCellPos(c.point, pos));
        EXPECT_EQ(pos.column, c.column);
        EXPECT_EQ(pos.row, c.row);
    }
}

TEST(LayoutParamTest, ChoosesEngineAndCalculator)
{
    const fvt::CLayoutParam grid = CalcParam({1000, 700}, 4, 1.0);
    EXPECT_TRUE(std::dynamic_pointer_cast<fvt::CGridLayoutEngine>(grid.CreateLayoutEngine()));
    EXPECT_TRUE(std::dynamic_pointer_cast<fvt::CCalcImageRectFit>(grid.CreateCalcImageRect()));

    const fvt::CLayoutParam open = CalcParam({1000, 700}, 1, 1.0, 0, true);
    EXPECT_TRUE(std::dynamic_pointer_cast<fvt::COpenModeLayoutEngine>(open.CreateLayoutEngine()));
    // Two pages need one row.
    EXPECT_TRUE(std::dynamic_pointer_cast<fvt::CGridLayoutEngine>(
        CalcParam({1000, 700}, 2, 1.0, 0, true).CreateLayoutEngine()));

    // Both a rate and open mode are set, and the rate wins.
    fvt::CLayoutParam zoomed = CalcParam({1000, 700}, 1, 1.0, 1.5, true);
    EXPECT_TRUE(std::dynamic_pointer_cast<fvt::CRateLayoutEngine>(zoomed.CreateLayoutEngine()));
    zoomed.m_rateType = RateType::FULL;
    EXPECT_TRUE(std::dynamic_pointer_cast<fvt::CCalcImageRectFull>(zoomed.CreateCalcImageRect()));
    zoomed.m_rateType = RateType::CUSTOM;
    EXPECT_TRUE(std::dynamic_pointer_cast<fvt::CCalcImageRectCustom>(zoomed.CreateCalcImageRect()));
    // A value without a calculator yields a null pointer, so callers have to check the result.
    zoomed.m_rateType = static_cast<RateType>(7);
    EXPECT_FALSE(zoomed.CreateCalcImageRect());
    // Not zoomed, the rate type is not asked.
    zoomed.m_rate = 0;
    // The rate type is still the unknown 7 here, so a calculator comes back only because a rate of
    // 0 is tested first.
    EXPECT_TRUE(std::dynamic_pointer_cast<fvt::CCalcImageRectFit>(zoomed.CreateCalcImageRect()));
}

TEST(LayoutParamTest, ImagePosAnchorPinsASideOrTheCentre)
{
    // The right and bottom edges of a RECT are exclusive, so the far anchors are 301 - 1 = 300 and
    // 401 - 1 = 400. The odd size of 201 gives a centre pixel, 200 and 300.
    const RECT rect = {100, 200, 301, 401};
    const struct
    {
        int horizontal;
        int vertical;
        POINT anchor;
        fvt::CImagePos pos;
    } cases[] = {
        {0, 0, {100, 200}, {0.0, 0.0}},
        {1, 1, {300, 400}, {1.0, 1.0}},
        {2, 2, {200, 300}, {0.5, 0.5}},
        {0, 1, {100, 400}, {0.0, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << ", " << c.vertical);
        fvt::CLayoutParam param;
        fvt::CreateImagePosAnchor(param, rect, c.horizontal, c.vertical);
        ASSERT_TRUE(param.m_anchor);
        EXPECT_EQ(*param.m_anchor, c.anchor);
        EXPECT_EQ(param.m_imagePos, c.pos);
    }

    fvt::CLayoutParam param;
    param.m_imagePos = {0.25, 0.75};
    // One value out of range is enough to reject the pair: 0 with -1 must not apply the valid
    // horizontal half, so anchor and position stay as they were.
    for (const auto& choice : {std::pair{3, 0}, std::pair{0, -1}}) {
        fvt::CreateImagePosAnchor(param, rect, choice.first, choice.second);
        EXPECT_FALSE(param.m_anchor);
        EXPECT_EQ(param.m_imagePos, (fvt::CImagePos{0.25, 0.75}));
    }
}

TEST(LayoutParamTest, CopySharesTheAnchorPoint)
{
    fvt::CLayoutParam param;
    fvt::CreateImagePosAnchor(param, {0, 0, 100, 100}, 2, 2);
    fvt::CLayoutParam copy = param;
    // Copying a parameter copies the pointer and not the point, so a write through one copy moves
    // the anchor of the other. Code that wants its own anchor has to assign a new point.
    copy.m_anchor->x = 7;
    EXPECT_EQ(param.m_anchor->x, 7);
}

}  // namespace

/*
 * Checks which margins a layout setting uses for a zoom rate and number of rows, and how it
 * exchanges its position with a layout. ApplyToLayout sends the stored position to an
 * ILayoutAccess, and StoreFromLayout reads it back. When storing, the spot of the image under the
 * cell's centre is kept only for a single zoomed image; otherwise the position returns to the
 * middle.
 */
#include "settings/LayoutSetting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The renderer's layout does not exist in this library; this stands in for
// its parameters and cells.
class CFakeLayout : public fvt::ILayoutAccess
{
public:
    fvt::CLayoutPosition GetPosition() const override { return m_position; }
    void SetPosition(const fvt::CLayoutPosition& position) override
    {
        m_position = position;
        // Counts the calls, so a test can tell that the position was set exactly once.
        ++m_anchorReleases;
    }
    size_t GetCellCount() const override { return m_cells.size(); }
    // at throws for an index outside the list, so a wrong index fails the test instead of reading
    // stray memory.
    fvt::CLayoutCellRects GetCell(size_t index) const override { return m_cells.at(index); }

    fvt::CLayoutPosition m_position;
    std::vector<fvt::CLayoutCellRects> m_cells;
    int m_anchorReleases = 0;
};

// A zoomed layout of one image, twice as wide as its 100 x 100 cell and
// shifted so that the cell's centre lies at three quarters of its width.
CFakeLayout ZoomedLayout()
{
    CFakeLayout layout;
    layout.m_position = {1.5, 1, true, true, RateType::CUSTOM, 2.0, {}};
    layout.m_cells.push_back({true, {0, 0, 100, 100}, {}, {-100, 0, 100, 50}});
    return layout;
}

}  // namespace

TEST(LayoutSetting, MarginsForRateAndRows)
{
    fvt::CLayoutSetting layout;
    // A rate other than 0 picks Margin0 whatever the number of rows, even when negative. At rate 0
    // the number of rows decides.
    EXPECT_EQ(&layout.Margin0, &layout.GetMarginPtr(2.0, 1));
    EXPECT_EQ(&layout.Margin0, &layout.GetMarginPtr(-1.0, 4));
    EXPECT_EQ(&layout.Margin1, &layout.GetMarginPtr(0, 1));
    EXPECT_EQ(&layout.Margin, &layout.GetMarginPtr(0, 2));
    // (cx - 1) / 2 and (cx - 2) / 2 truncate toward zero; one row keeps top
    // and bottom.
    EXPECT_EQ((CMargin{0, 16, 0, 16, 1, 1}), layout.GetMargin(1));
    // With gaps of 16, the left is 15 / 2 = 7, the right 14 / 2 = 7, the top 16 / 2 = 8 and the
    // bottom 15 / 2 = 7.
    EXPECT_EQ((CMargin{7, 8, 7, 7, 16, 16}), layout.GetMargin(4));
    EXPECT_EQ(layout.Margin0, layout.GetMarginForZoom(1.0, 4));
    EXPECT_EQ(layout.GetMargin(4), layout.GetMarginForZoom(0, 4));

    // With Margin1 switched off, a single row falls back to the common Margin.
    layout.UseMargin1 = false;
    EXPECT_EQ(&layout.Margin, &layout.GetMarginPtr(0, 1));
    layout.UseCellMargin = true;
    EXPECT_EQ(layout.CellMargin, layout.GetMargin(3));
    // UseCellMargin does not reach a single row: its sides still come from the gap of 16, and top
    // and bottom stay at 16. One row needs UseCellMargin1.
    EXPECT_EQ((CMargin{7, 16, 7, 16, 16, 16}), layout.GetMargin(1));
    layout.UseCellMargin1 = true;
    EXPECT_EQ(layout.CellMargin1, layout.GetMargin(1));
}

TEST(LayoutSetting, ClampCellMarginWithTinyGaps)
{
    // The limits are (cx - 1) / 2 on the left and (cx - 2) / 2 on the right, so a gap of 0 gives
    // -2 / 2 = -1. A negative right margin is an expected result.
    EXPECT_EQ((CMargin{0, 0, -1, 0, 0, 0}), ClampCellMargin({5, 5, 5, 5, 0, 0}, 2));
    // cx = 5 limits left to 2 and right to 1; cy = 6 limits top to 3 and bottom to 2.
    EXPECT_EQ((CMargin{2, 3, 1, 2, 5, 6}), ClampCellMargin({9, 9, 9, 9, 5, 6}, 3));
}

TEST(LayoutSetting, ApplyToLayoutCopiesThePositionAndReleasesTheAnchor)
{
    fvt::CLayoutSetting setting;
    setting.Ratio = 0.75;
    setting.Rows = 3;
    setting.FromRight = true;
    setting.RateType = RateType::FULL;
    setting.Rate = 1.25;
    setting.ImagePos = {0.25, 0.5};
    CFakeLayout layout;
    setting.ApplyToLayout(layout);
    // The whole position must go over in one SetPosition call; setting it in pieces would release
    // the anchor several times.
    EXPECT_EQ(1, layout.m_anchorReleases);
    EXPECT_EQ(0.75, layout.m_position.Ratio);
    EXPECT_EQ(3, layout.m_position.Rows);
    EXPECT_FALSE(layout.m_position.IsOpen);
    EXPECT_TRUE(layout.m_position.FromRight);
    EXPECT_EQ(RateType::FULL, layout.m_position.RateType);
    EXPECT_EQ(1.25, layout.m_position.Rate);
    EXPECT_EQ((fvt::CImagePos{0.25, 0.5}), layout.m_position.ImagePos);
}

TEST(LayoutSetting, StoreFromLayoutKeepsTheZoomedSpot)
{
    fvt::CLayoutSetting setting;
    setting.StoreFromLayout(ZoomedLayout(), true);
    EXPECT_EQ(1.5, setting.Ratio);
    EXPECT_EQ(1, setting.Rows);
    EXPECT_TRUE(setting.IsOpen);
    EXPECT_TRUE(setting.FromRight);
    EXPECT_EQ(RateType::CUSTOM, setting.RateType);
    EXPECT_EQ(2.0, setting.Rate);
    // Across, the cell's centre 50 lies 150 into an image of 200, which is 0.75. Down, it lies 50
    // into an image of 50, which is 1.0.
    EXPECT_EQ((fvt::CImagePos{0.75, 1.0}), setting.ImagePos);
}

TEST(LayoutSetting, StoreFromLayoutCentresOtherwise)
{
    // Each case changes one condition of the zoomed layout, which is enough to lose the spot. The
    // lambdas capture nothing, so they convert to plain function pointers.
    const struct
    {
        const char* what;
        void (*change)(CFakeLayout&);
        bool keep;
    } cases[] = {
        {"fixed start path", [](CFakeLayout&) {}, false},
        {"not zoomed", [](CFakeLayout& l) { l.m_position.Rate = 0; }, true},
        {"two cells", [](CFakeLayout& l) { l.m_cells.push_back(l.m_cells[0]); }, true},
        {"empty cell", [](CFakeLayout& l) { l.m_cells[0].hasEntry = false; }, true},
        {"image without width", [](CFakeLayout& l) { l.m_cells[0].image.right = l.m_cells[0].image.left; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFakeLayout layout = ZoomedLayout();
        c.change(layout);
        fvt::CLayoutSetting setting;
        // Starts off centre, so that 0.5 shows the position was really written and not just left
        // alone.
        setting.ImagePos = {0.1, 0.9};
        setting.StoreFromLayout(layout, c.keep);
        EXPECT_EQ((fvt::CImagePos{0.5, 0.5}), setting.ImagePos);
    }
}

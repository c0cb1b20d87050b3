/*
 * Tests the scroll, page, row, mode and margin commands against the layout they produce. One bed
 * is shared by the suite, and SetUp brings it back to the first page of a four-row grid. A routed
 * command leaves an action on the view, which takes effect as the view ticks; a test either
 * settles the bed and reads the layout, or inspects the action before it has run. A setting that
 * SetUp does not reset must be restored by the test that changes it.
 */
#include "ViewCommandBed.h"
#include "resources/strings/view.h"

#include "app/KeyDispatch.h"
#include "commands/view/CommandPageScroll.h"
#include "commands/view/CommandRows.h"
#include "render/layout/Layout.h"
#include "resources/CommandIds.h"
#include "support/ThrownId.h"
#include "view/ActionLayout.h"
#include "view/ActionPosition.h"
#include "view/ActionScroll.h"

#include <gtest/gtest.h>

#include <map>
#include <typeinfo>

using commands_test::CTestFrame;
using commands_test::CViewCommandBed;
using fvt_test::ThrownId;

namespace {

// 30 pictures of 40 x 30 in a 320 x 240 view of 4 rows.
class LayoutCommand : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_bed = std::make_unique<CViewCommandBed>(std::vector<SIZE>(30, SIZE{40, 30})); }
    static void TearDownTestSuite() { s_bed.reset(); }
    void SetUp() override
    {
        // Each test starts on the first page of a 4-row grid, read from the
        // left, with the default gaps.
        Bed().m_setting.Layout.Margin.cx = 16;
        Bed().m_setting.Layout.Margin1.cx = 1;
        Bed().View().SetCommandPoint(std::nullopt);
        Bed().RunAction(fvt::CActionRows::Create(4, 0, nullptr, false, false));
        Bed().RunAction(fvt::CActionScrollTo::Create(0, fvt::ActionFlags::NoMotion));
        // Errors recorded so far, by an earlier test or by the two actions above, must not count
        // in this one.
        Bed().m_msg.m_errors.clear();
    }

    static CViewCommandBed& Bed() { return *s_bed; }
    static fvt::CMainView& View() { return s_bed->View(); }
    static const fvt::CLayout& Layout() { return s_bed->Layout(); }
    // The class of the action a command left for the next tick.
    static const std::type_info& Pushed(UINT id)
    {
        EXPECT_TRUE(Bed().m_table.Route(id));
        // typeid of the dereferenced action gives its dynamic class. It is taken before Settle,
        // which lets the action run to its end; the type_info itself stays valid until the program
        // ends.
        const std::type_info& type = typeid(*View().GetAction());
        EXPECT_TRUE(Bed().Settle());
        return type;
    }

    static inline std::unique_ptr<CViewCommandBed> s_bed;
};

}  // namespace

// The targets are numbered 0 to 9, and the cell's offset on the page is cell - first. For cell -1
// on a page that starts at -2 the offset is 1, so target 0 lands there with first = 0 - 1 = -1.
// For cell 11 with first 6 the offset is 5, and the last target gives 9 - 5 = 4.
TEST(AsFirstIndex, TheChosenCellBecomesFirstOrTakesTheNearestEnd)
{
    struct Case
    {
        const char* what;
        int cell;
        int first;
        int count;
        int expected;  // -100: refused with IDS_ACTION_NO_EFFECT
    };
    // A 3 x 3 page over 10 targets.
    const Case cases[] = {
        {"on a picture", 4, 0, 10, 4},
        {"before the first: the first moves into the cell", -1, -2, 10, -1},
        {"after the last: the last moves into the cell", 11, 6, 10, 4},
        {"on the current first", 3, 3, 10, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // -100 stays in index when the call throws, so a refusal can be checked in the same way as
        // a result.
        int index = -100;
        const UINT id = ThrownId([&] { index = fvt::GetAsFirstIndex(c.cell, c.first, c.count); });
        EXPECT_EQ(index, c.expected);
        EXPECT_EQ(id, c.expected == -100 ? IDS_ACTION_NO_EFFECT : 0u);
    }
}

TEST_F(LayoutCommand, ProbesAreTheActionsDryRuns)
{
    const UINT ids[] = {ID_PAGE_UP,    ID_PAGE_DOWN,     ID_FRAME_UP,      ID_FRAME_DOWN,    ID_SCROLL_UP,
                        ID_SCROLL_DOWN, ID_SCROLL_LEFT, ID_SCROLL_RIGHT, ID_INC_MARGIN_CX, ID_DEC_MARGIN_CX,
                        ID_AS_FIRST};
    const auto probes = [&] {
        std::map<UINT, bool> enabled;
        for (const UINT id : ids)
            enabled[id] = Bed().Probe(id);
        return enabled;
    };
    std::map<UINT, bool> expected;
    for (const UINT id : ids)
        expected[id] = false;
    {
        SCOPED_TRACE("no layout");
        // While this frame exists the probes find no layout and are false. It goes at the end of
        // the block, before the first-page case.
        CTestFrame noView;
        EXPECT_EQ(probes(), expected);
    }
    {
        SCOPED_TRACE("first page");
        expected = {{ID_PAGE_UP, false},     {ID_PAGE_DOWN, true},      {ID_FRAME_UP, false},
                    {ID_FRAME_DOWN, true},   {ID_SCROLL_UP, false},     {ID_SCROLL_DOWN, true},
                    {ID_SCROLL_LEFT, false}, {ID_SCROLL_RIGHT, true},   {ID_INC_MARGIN_CX, true},
                    {ID_DEC_MARGIN_CX, true}, {ID_AS_FIRST, false}};
        EXPECT_EQ(probes(), expected);
    }
    {
        SCOPED_TRACE("the page that starts at the last picture");
        Bed().RunAction(fvt::CActionScrollTo::Create(29, fvt::ActionFlags::NoMotion));
        EXPECT_EQ(Layout().m_first, 29);
        // The map carries over from the first page: the directions swap, while the margin and
        // as-first entries stay as they were.
        expected[ID_PAGE_UP] = expected[ID_FRAME_UP] = expected[ID_SCROLL_UP] = expected[ID_SCROLL_LEFT] = true;
        expected[ID_PAGE_DOWN] = expected[ID_FRAME_DOWN] = expected[ID_SCROLL_DOWN] = expected[ID_SCROLL_RIGHT] =
            false;
        EXPECT_EQ(probes(), expected);
    }
    {
        SCOPED_TRACE("a zoomed picture, the first");
        // The layout has a rate now instead of a grid: both margin commands turn off, while the
        // forward commands stay on.
        Bed().RunAction(fvt::CActionRate::Create(::RateType::FIT, 1.0, 0, {}, nullptr));
        ASSERT_GT(Layout().m_rate, 0);
        expected = {{ID_PAGE_UP, false},     {ID_PAGE_DOWN, true},     {ID_FRAME_UP, false},
                    {ID_FRAME_DOWN, true},   {ID_SCROLL_UP, false},    {ID_SCROLL_DOWN, true},
                    {ID_SCROLL_LEFT, false}, {ID_SCROLL_RIGHT, true},  {ID_INC_MARGIN_CX, false},
                    {ID_DEC_MARGIN_CX, false}, {ID_AS_FIRST, false}};
        EXPECT_EQ(probes(), expected);
    }
}

TEST_F(LayoutCommand, HorizontalScrollsFollowTheReadingDirection)
{
    // Two frames down leave room both ways, so neither scroll is refused at the edge of the first
    // page.
    Bed().Run(ID_FRAME_DOWN);
    Bed().Run(ID_FRAME_DOWN);
    EXPECT_EQ(Pushed(ID_SCROLL_LEFT), typeid(fvt::CActionScrollUp));
    EXPECT_EQ(Pushed(ID_SCROLL_RIGHT), typeid(fvt::CActionScrollDown));
    Bed().Run(ID_MODE_NORMAL_RIGHT);
    ASSERT_TRUE(Layout().m_fromRight);
    EXPECT_EQ(Pushed(ID_SCROLL_LEFT), typeid(fvt::CActionScrollDown));
    EXPECT_EQ(Pushed(ID_SCROLL_RIGHT), typeid(fvt::CActionScrollUp));
    Bed().Run(ID_MODE_NORMAL);
}

TEST_F(LayoutCommand, AHeldKeyStopsAtTheEdgeOfAZoomedPicture)
{
    Bed().RunAction(fvt::CActionRate::Create(::RateType::CUSTOM, 10.0, 3, {0.5, 0.5}, nullptr));
    // A key message as the frame translates it; the view ticks once while
    // the key is held, so a held key's messages meet the running scroll.
    const auto scrollDown = [](LPARAM lParam) {
        const MSG key{Bed().m_bed->m_host.Handle(), WM_KEYDOWN, VK_DOWN, lParam, 0, {}};
        fvt::CKeyDispatchScope scope(key.hwnd, key);
        EXPECT_TRUE(Bed().m_table.Route(ID_SCROLL_DOWN));
        // Read before the tick, which may finish the action and replace it.
        const DWORD flags = View().GetAction()->m_flags;
        Bed().m_bed->Tick();
        return flags;
    };
    // Bits of WM_KEYDOWN's lParam: the low word is the repeat count, here 1, and bit 30 is set
    // when the key was already down, which marks an auto-repeat.
    constexpr LPARAM kRepeat = 1 | 1 << 30;
    EXPECT_EQ(scrollDown(1) & fvt::ActionFlags::StopAtEdge, 0u) << "a single press";
    EXPECT_NE(scrollDown(kRepeat) & fvt::ActionFlags::StopAtEdge, 0u) << "an auto-repeated key";
    // Held down to the edge and beyond, it stays on its picture.
    for (int i = 0; i < 200; ++i)
        scrollDown(kRepeat);
    EXPECT_TRUE(Bed().Settle());
    // 200 held steps end at the edge of picture 3; without the stop they could have gone on to
    // picture 4 or beyond.
    EXPECT_EQ(Layout().m_first, 3);
    // A single press there goes on to the next picture.
    scrollDown(1);
    EXPECT_TRUE(Bed().Settle());
    EXPECT_EQ(Layout().m_first, 4);
}

TEST_F(LayoutCommand, AHeldPageKeyTurnsOnOnlyAsFarAsTheTopSpeedReaches)
{
    Bed().RunAction(fvt::CActionRows::Create(1, 0, nullptr, false, false));
    const int page = Layout().m_cols * Layout().m_rows;
    ASSERT_GT(page, 0);
    // Thirteen pages must fit into the 30 pictures. The 1 press and 12 repeats below could then
    // all be carried out, so a stop after four pages comes from the dropped repeats, not from the
    // end of the list.
    ASSERT_LT(page * 13, 30);
    // Presses without a tick between, as when they come faster than pages
    // turn.
    const auto pageDowns = [](int count, LPARAM lParam) {
        for (int i = 0; i < count; ++i) {
            const MSG key{Bed().m_bed->m_host.Handle(), WM_KEYDOWN, VK_NEXT, lParam, 0, {}};
            fvt::CKeyDispatchScope scope(key.hwnd, key);
            EXPECT_TRUE(Bed().m_table.Route(ID_PAGE_DOWN));
        }
    };
    constexpr LPARAM kRepeat = 1 | 1 << 30;
    // Pressed and held: four notches run at the top speed, the other
    // repeats are dropped.
    pageDowns(1, 1);
    pageDowns(12, kRepeat);
    EXPECT_TRUE(Bed().Settle());
    EXPECT_EQ(Layout().m_first, 4 * page);
    // Single presses all count, however many are pending.
    Bed().RunAction(fvt::CActionScrollTo::Create(0, fvt::ActionFlags::NoMotion));
    pageDowns(6, 1);
    EXPECT_TRUE(Bed().Settle());
    EXPECT_EQ(Layout().m_first, 6 * page);
}

TEST_F(LayoutCommand, ShowingTheInformationTagsRepaintsTheView)
{
    // The frame's toggle: the setting inverted, then the layout listeners.
    bool& info = Bed().m_setting.Layout.ShowInfo;
    for (int i = 0; i < 2; ++i) {
        // Clears the update region, so what GetUpdateRect finds below comes from this toggle.
        ASSERT_TRUE(::ValidateRect(View().m_hWnd, nullptr));
        info = !info;
        Bed().m_manager.FireLayoutChanged(nullptr);
        EXPECT_TRUE(::GetUpdateRect(View().m_hWnd, nullptr, FALSE)) << "shown " << info;
    }
}

TEST_F(LayoutCommand, AsFirstOnTheCellsOfThePage)
{
    // The command point on the third cell of the second row.
    const fvt::CLayout& layout = Layout();
    const int cols = layout.m_cols;
    ASSERT_GE(cols, 3);
    // Column 2, row 1, both counted from 0. On a page that starts at 0 its index is cols + 2, so
    // with 4 columns target 6 would become the first.
    const RECT cell = layout.GetCellItem(2, 1)->m_cellRect;
    View().SetCommandPoint(POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    Bed().Run(ID_AS_FIRST);
    EXPECT_EQ(Layout().m_first, cols + 2);
    // The first cell is the first now: nothing to do.
    const RECT first = Layout().GetCellItem(0, 0)->m_cellRect;
    View().SetCommandPoint(POINT{first.left + 1, first.top + 1});
    EXPECT_FALSE(Bed().Probe(ID_AS_FIRST));
}

TEST_F(LayoutCommand, RowsAndModesRememberTheGridForZooming)
{
    // The 4 rows from SetUp are remembered while one row is shown, and ID_ZOOMING returns to them.
    Bed().Run(ID_SET_ROWS_01);
    EXPECT_EQ(Layout().m_rows, 1);
    Bed().Run(ID_ZOOMING);
    EXPECT_EQ(Layout().m_rows, 4);

    Bed().Run(ID_RATE_FIT);
    EXPECT_GT(Layout().m_rate, 0);
    EXPECT_EQ(View().SingledRows(), 4);
    Bed().Run(ID_ZOOMING);
    EXPECT_EQ(Layout().m_rate, 0);
    EXPECT_EQ(Layout().m_rows, 4);

    Bed().Run(ID_SET_ROWS_03);
    Bed().Run(ID_MODE_OPEN);
    EXPECT_EQ(Layout().m_rows, 1);
    EXPECT_TRUE(Layout().m_isOpen);
    EXPECT_FALSE(Layout().m_fromRight);
    // The open mode shows one row, yet the 3 rows set before it are what zooming returns to.
    EXPECT_EQ(View().ZoomedRows(), 3);
    Bed().Run(ID_ZOOMING);
    EXPECT_EQ(Layout().m_rows, 3);
    Bed().Run(ID_MODE_NORMAL);
}

TEST_F(LayoutCommand, MarginStepsChangeTheGapOfTheLayoutsRecord)
{
    // Written directly, not by a command, so Recalc must bring it into the layout. At 0 there is
    // nothing to take away, and the decrease probes false.
    Bed().m_setting.Layout.Margin.cx = 0;
    View().Recalc();
    EXPECT_FALSE(Bed().Probe(ID_DEC_MARGIN_CX));
    const fvt::CLayoutPtr before = View().GetLayout();
    Bed().Run(ID_INC_MARGIN_CX);
    EXPECT_EQ(Bed().m_setting.Layout.Margin.cx, 1);
    EXPECT_EQ(Bed().PopupText(), L"1 px");
    EXPECT_NE(View().GetLayout(), before) << "laid out again";
    EXPECT_EQ(fvt::FormatMarginText(View().GetLayout().get()), L"1 px");

    // One row uses Margin1 while UseMargin1 is set, else Margin.
    Bed().Run(ID_SET_ROWS_01);
    Bed().Run(ID_INC_MARGIN_CX);
    // Margin1 goes from the 1 of SetUp to 2, and Margin keeps the 1 from the first step.
    EXPECT_EQ(Bed().m_setting.Layout.Margin1.cx, 2);
    EXPECT_EQ(Bed().m_setting.Layout.Margin.cx, 1);
    Bed().m_setting.Layout.UseMargin1 = false;
    Bed().Run(ID_INC_MARGIN_CX);
    EXPECT_EQ(Bed().m_setting.Layout.Margin.cx, 2);
    // SetUp does not reset this flag, so it is put back here for the tests that share the bed.
    Bed().m_setting.Layout.UseMargin1 = true;

    Bed().Run(ID_RATE_FIT);
    EXPECT_FALSE(Bed().Probe(ID_INC_MARGIN_CX));
    EXPECT_EQ(fvt::FormatMarginText(View().GetLayout().get()), L"No margin");
    EXPECT_EQ(fvt::FormatMarginText(nullptr), L"No margin");
    Bed().Run(ID_ZOOMING);
}

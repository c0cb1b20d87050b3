/*
 * Sends mouse messages to a real view and checks what a drag does with them: the action it pushes,
 * the selection, the anchor, the overlay or the cursor. The setting that picks the kind of drag
 * must be made before the press. Drag steps push actions that may not have run yet, so tests look
 * at the view's action as well as its layout. The view is shared by a fixture's tests, which is
 * why SetUp and TearDown bring it back to a known state. A few tests build a drag implementation
 * themselves, to control its steps or destroy it before its last one.
 */
#include "MouseBed.h"
#include "ViewBed.h"

#include "settings/CurrentSetting.h"
#include "view/ActionLayout.h"
#include "view/ActionPosition.h"
#include "view/ActionScroll.h"
#include "view/DragCtrler.h"
#include "view/MainViewCtrler.h"
#include "view/MainViewDrags.h"
#include "view/ViewFormat.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace view_test;

namespace {

// Null when no press is held or the active controller is of another kind, so callers check it
// before use.
fvt::CDragCtrlerBase* ActiveDrag(fvt::CMainView& view)
{
    return dynamic_cast<fvt::CDragCtrlerBase*>(view.GetCtrler().GetActiveDragCtrler().get());
}

// The running action as rows or rate, after a drag step pushed it.
int PushedRows(const fvt::CMainView& view)
{
    const auto* rows = dynamic_cast<const fvt::CActionRows*>(view.GetAction().get());
    // -1 is no possible row count, so a comparison fails plainly when the action is not a rows
    // action.
    return rows ? rows->m_rows : -1;
}

// Zooms the view to rate at once, on the first picture.
void ZoomTo(fvt::CMainView& view, double rate)
{
    view.PushAction(fvt::CActionRate::Create(RateType::CUSTOM, rate, 0, {0.5, 0.5}, nullptr), true);
}

// Starts from the view's current layout, which must exist already; the fixtures settle the view
// before they call this.
void ShowRows(fvt::CMainView& view, int rows)
{
    view.PushAction(fvt::CActionRows::CreateForLayout(*view.GetLayout(), rows, nullptr), true);
}

// The shown indices whose image rectangles overlap the band, from the view's
// own layout, rows beyond the page excluded.
std::vector<size_t> IndicesUnder(const fvt::CMainView& view, const RECT& band)
{
    std::vector<size_t> hits;
    const fvt::CLayout& layout = *view.GetLayout();
    for (size_t i = 0; i < layout.m_cells.size(); ++i) {
        const RECT& r = layout.m_cells[i]->m_imageRect;
        // Cells in front of the first target give a negative index and those after the last one an
        // index past the list; neither can be selected. The comparisons are strict, so an image
        // that only touches the band's edge does not count, while a partial overlap does.
        const int index = layout.TargetIndexFromCell(static_cast<int>(i));
        if (index >= 0 && static_cast<size_t>(index) < view.GetShownTargets().size() && r.left < band.right &&
            band.left < r.right && r.top < band.bottom && band.top < r.bottom)
            hits.push_back(index);
    }
    std::sort(hits.begin(), hits.end());
    return hits;
}

}  // namespace

// Several rows are shown as a row count, a single row as its rate in percent. At most one decimal
// appears: 0.1255 gives 12.5% and 1 gives 100%. Without a layout the text is empty.
TEST(FormatZoomText, RowsOrPercent)
{
    fvt::CLayout rows;
    rows.m_rows = 3;
    EXPECT_EQ(fvt::FormatZoomText(&rows), L"3rows");
    const struct {
        double rate;
        const wchar_t* text;
    } cases[] = {{1, L"100%"}, {0.1255, L"12.5%"}, {1.0 / 3, L"33.3%"}, {12.5, L"1250%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        fvt::CLayout zoomed;
        zoomed.m_rows = 1;
        zoomed.m_rate = c.rate;
        EXPECT_EQ(fvt::FormatZoomText(&zoomed), c.text);
    }
    EXPECT_EQ(fvt::FormatZoomText(nullptr), L"");
}

// A view whose longer side is 900 pixels: one zoom step per 30 pixels.
class ZoomDragTest : public CSharedViewBedTest<ZoomDragTest, 30>
{
public:
    static void Prepare(CViewBed& bed) { bed.m_view.MoveWindow(0, 0, 900, 450, FALSE); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(Bed().Settle());
        ShowRows(View(), 4);
        // Settled a second time so that the change to four rows is finished before a test compares
        // actions or counts rows from it.
        ASSERT_TRUE(Bed().Settle());
        auto& ui = GetCurrentSetting().UI;
        // Both records are set, so the drag zooms whether the press lands on a picture or beside
        // it.
        ui.LAction.Drag = ui.OuterLAction.Drag = DragAction::Zoom;
        ui.ZoomDirection = Edge::B;
        ui.MaxRows = 10;
    }
    void TearDown() override
    {
        // A failed assertion can leave a test with the button still down, and the next test uses
        // the same view.
        SendMouse(View(), WM_LBUTTONUP, 0, m_press);
        ASSERT_TRUE(Bed().Settle());
    }

    CSettingRestorer m_restore;
    POINT m_press = {450, 200};
};

TEST_F(ZoomDragTest, StepsEveryThirtiethOfTheLongerSideAndTheAnchorFollows)
{
    ASSERT_EQ(View().GetLayout()->m_viewSize.cx, 900);
    SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON, m_press);
    // Step 0 must push nothing at all, so the action object itself is compared and not its row
    // count.
    const fvt::CActionPtr before = View().GetAction();
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {m_press.x, m_press.y + 29});
    EXPECT_EQ(View().GetAction(), before) << "29 pixels are step 0";
    EXPECT_EQ(View().GetAnchorType(), fvt::ANCHOR_ZOOM_B);
    POINT anchor = {};
    ASSERT_TRUE(View().GetAnchorPoint(anchor));
    EXPECT_EQ(anchor.y, m_press.y);
    EXPECT_EQ(View().GetAnchorMsg()->GetText(), L"4rows");

    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {m_press.x, m_press.y + 30});
    EXPECT_EQ(PushedRows(View()), 3) << "30 pixels toward the edge zoom in one step";
    // The move only pushed the action. One step brings the layout to three rows, and the anchor's
    // text is made from the layout.
    View().StepAction();
    EXPECT_EQ(View().GetAnchorMsg()->GetText(), L"3rows") << "the text follows each step";
    // Steps count from the rows at the press, not from the last push: 30 pixels the other way give
    // 4 + 1 = 5, although 3 rows were pushed before.
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {m_press.x, m_press.y - 30});
    EXPECT_EQ(PushedRows(View()), 5);
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, m_press);
    EXPECT_EQ(PushedRows(View()), 4) << "the press point restores the press rows";

    SendMouse(View(), WM_LBUTTONUP, 0, m_press);
    EXPECT_EQ(View().GetAnchorType(), fvt::ANCHOR_NONE);
    EXPECT_FALSE(View().GetAnchorPoint(anchor));
}

TEST_F(ZoomDragTest, RowsStayBetweenOneAndMaxRows)
{
    // Lowered from the 10 of SetUp, since 190 pixels are 6 steps and 4 + 6 = 10 would not show the
    // limit. The 200 pixels the other way are also 6 steps: 4 - 6 = -2 is held at 1.
    GetCurrentSetting().UI.MaxRows = 6;
    SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON, m_press);
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {m_press.x, m_press.y + 200});
    EXPECT_EQ(PushedRows(View()), 1);
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {m_press.x, m_press.y - 190});
    EXPECT_EQ(PushedRows(View()), 6);
}

TEST_F(ZoomDragTest, ARightDragWhenZoomedStepsTheRateAndItsTableEndHolds)
{
    // A right press in zoom mode zooms by the rate, whatever the record says.
    GetCurrentSetting().UI.RAction.Drag = GetCurrentSetting().UI.OuterRAction.Drag = DragAction::None;
    ZoomTo(View(), 10.0);  // the table's end
    ASSERT_TRUE(Bed().Settle());
    SendMouse(View(), WM_RBUTTONDOWN, MK_RBUTTON, m_press);
    SendMouse(View(), WM_MOUSEMOVE, MK_RBUTTON, {m_press.x, m_press.y + 30});
    const auto* rate = dynamic_cast<const fvt::CActionRate*>(View().GetAction().get());
    ASSERT_NE(rate, nullptr);
    // StepZoomRate throws when asked to go past the last entry; the drag has to hold the rate at
    // 10 instead of letting that end it.
    EXPECT_EQ(rate->m_rate, 10.0);
    EXPECT_EQ(rate->m_rateType, RateType::CUSTOM);
    SendMouse(View(), WM_MOUSEMOVE, MK_RBUTTON, {m_press.x, m_press.y - 30});
    // The move pushed another action, so the pointer taken before it must not be used again.
    rate = dynamic_cast<const fvt::CActionRate*>(View().GetAction().get());
    ASSERT_NE(rate, nullptr);
    EXPECT_LT(rate->m_rate, 10.0);
    SendMouse(View(), WM_RBUTTONUP, 0, {m_press.x, m_press.y - 30});
    ShowRows(View(), 4);
}

TEST_F(ZoomDragTest, AViewUnderThirtyPixelsStepsOncePerPixel)
{
    // 25 / 30 is 0 in whole numbers, so the pixels per step must be raised to 1. Moving from y 5
    // to 7 is then two steps, and two rows fewer, though not below one.
    View().MoveWindow(0, 0, 25, 20, FALSE);
    ASSERT_TRUE(Bed().Settle());
    ASSERT_LT(View().GetLayout()->m_viewSize.cx, 30);
    const int rows = View().GetLayout()->m_rows;
    fvt::CDragZoomImpl drag(View());
    drag.Begin(MK_LBUTTON, {10, 5}, {10, 5});
    bool end = false;
    drag.Drag(MK_LBUTTON, {10, 5}, {10, 7}, end);
    EXPECT_EQ(PushedRows(View()), std::max(1, rows - 2));
    // The last step lets the drag finish while its view still has the size it began with.
    end = true;
    drag.Drag(MK_LBUTTON, {10, 5}, {10, 7}, end);
    // The other tests of this fixture rely on the 900 pixel side set in Prepare.
    View().MoveWindow(0, 0, 900, 450, FALSE);
}

TEST_F(ZoomDragTest, AZoomDragEndingWithoutItsLastStepLeavesNoAnchor)
{
    {
        // Destroyed at the end of the block without a step that has end set. The destructor alone
        // must then take back the anchor and the step listener, which would otherwise be called on
        // a dead object by the push below.
        fvt::CDragZoomImpl drag(View());
        drag.Begin(MK_LBUTTON, m_press, m_press);
        EXPECT_EQ(View().GetAnchorType(), fvt::ANCHOR_ZOOM_B);
    }
    EXPECT_EQ(View().GetAnchorType(), fvt::ANCHOR_NONE);
    POINT anchor = {};
    EXPECT_FALSE(View().GetAnchorPoint(anchor));
    // Its step listener went with it: steps still run.
    View().PushAction(fvt::CActionRows::CreateForLayout(*View().GetLayout(), 3, nullptr), true);
    EXPECT_EQ(View().GetLayout()->m_rows, 3);
}

// The rubber band, the position drag and the switch between them.
class DragTest : public CSharedViewBedTest<DragTest, 30>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Bed().Settle());
        ShowRows(View(), 4);
        ASSERT_TRUE(Bed().Settle());
        SelectOnly(View(), {});
    }
    void TearDown() override
    {
        // The button goes up first: a band still held would follow the row and scroll changes
        // below and could select again. The selection is cleared last for the same reason.
        SendMouse(View(), WM_LBUTTONUP, 0, {1, 1});
        ShowRows(View(), 4);
        View().PushAction(fvt::CActionScrollTo::Create(0, 0), true);
        ASSERT_TRUE(Bed().Settle());
        SelectOnly(View(), {});
    }
    static void SetDrag(DragAction drag)
    {
        auto& ui = GetCurrentSetting().UI;
        ui.LAction.Drag = ui.OuterLAction.Drag = drag;
    }

    CSettingRestorer m_restore;
};

TEST_F(DragTest, ABandSelectsByItsModeAndItsOverlayFollows)
{
    SetDrag(DragAction::Select);
    const POINT press = {2, 2};
    const POINT to = ImageCentre(View(), 1);
    const RECT band = {press.x, press.y, to.x, to.y};
    const std::vector<size_t> hits = IndicesUnder(View(), band);
    ASSERT_EQ(hits, (std::vector<size_t>{0, 1}));
    // The band covers pictures 0 and 1. Ctrl turns each of them over: from {0, 5}, 0 drops out, 1
    // comes in and 5, outside the band, stays.
    const struct {
        const char* name;
        UINT keys;
        std::vector<size_t> before;
        std::vector<size_t> after;
    } cases[] = {
        {"plain replaces", 0, {5}, {0, 1}},
        {"Shift adds", MK_SHIFT, {5}, {0, 1, 5}},
        {"Ctrl toggles", MK_CONTROL, {0, 5}, {1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOnly(View(), c.before);
        // The key state is set along with the message flags, so both tell the drag the same thing.
        SetModifiers((c.keys & MK_SHIFT) != 0, (c.keys & MK_CONTROL) != 0);
        SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON | c.keys, press);
        SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON | c.keys, to);
        EXPECT_EQ(SelectedIndices(View()), c.after);

        fvt::CDragCtrlerBase* drag = ActiveDrag(View());
        ASSERT_NE(drag, nullptr);
        auto* impl = dynamic_cast<::CDragSelectImpl*>(drag->GetActiveDragImpl().get());
        ASSERT_NE(impl, nullptr);
        const HWND overlay = impl->GetOverlay()->m_hWnd;
        EXPECT_TRUE(::IsWindowVisible(overlay));
        RECT shown = {};
        ::GetWindowRect(overlay, &shown);
        // The overlay is a window of its own with a rectangle in screen coordinates, while the
        // band is in client coordinates; moving it by the client origin makes the two comparable.
        POINT origin = {0, 0};
        ::ClientToScreen(View().m_hWnd, &origin);
        ::OffsetRect(&shown, -origin.x, -origin.y);
        EXPECT_TRUE(::EqualRect(&shown, &band));

        // The release repeats the last point. Ctrl must not turn the pictures over a second time,
        // so the selection has to stay as the move left it.
        SendMouse(View(), WM_LBUTTONUP, c.keys, to);
        EXPECT_FALSE(::IsWindowVisible(overlay));
        EXPECT_EQ(SelectedIndices(View()), c.after);
        SetModifiers(false, false);
    }
}

TEST_F(DragTest, ABandBelowThePageSelectsRowsNotShownYet)
{
    SetDrag(DragAction::Select);
    const RECT client = View().GetClientRect();
    SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON, {2, 2});
    // The band ends 300 pixels below the client area. IndicesUnder knows only the cells of the
    // page, so the ends of the selection are checked here and not the whole list.
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {client.right - 2, client.bottom + 300});
    const std::vector<size_t> selected = SelectedIndices(View());
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front(), 0u);
    EXPECT_GT(static_cast<int>(selected.back()), View().GetLayout()->m_last - 1);
}

TEST_F(DragTest, APositionDragMovesThePictureWithAHiddenCursorHeldInsideTheMargin)
{
    ZoomTo(View(), 10.0);
    ASSERT_TRUE(Bed().Settle());
    const int shown = ShowCursorCount();
    // Copied by value, because the drag gives the view a new layout and a reference into the old
    // one could dangle.
    const RECT before = View().GetLayout()->m_cells.at(View().GetLayout()->CellIndexFromTarget(0))->m_imageRect;
    const POINT press = {160, 120};
    SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON, press);
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {press.x - 20, press.y - 10});
    // ShowCursor keeps a counter, so hiding takes exactly one off and showing must add exactly
    // one. A second hide during later moves would leave the cursor hidden after the release.
    EXPECT_EQ(ShowCursorCount(), shown - 1);
    const fvt::CLayout& layout = *View().GetLayout();
    const RECT after = layout.m_cells.at(layout.CellIndexFromTarget(0))->m_imageRect;
    EXPECT_EQ(after.left - before.left, -20);
    EXPECT_EQ(after.top - before.top, -10);

    // Pushed far beyond the margin: min(100, 320 / 3, 240 / 3) = 80.
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {5, 5});
    RECT window = {};
    // Both this rectangle and GetCursorPos are in screen coordinates, so the margin of 80 can be
    // added directly. The point (5, 5) is nearer to both edges than that, so both coordinates are
    // held.
    View().GetWindowRect(&window);
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, window.left + 80);
    EXPECT_EQ(cursor.y, window.top + 80);

    SendMouse(View(), WM_LBUTTONUP, 0, {80, 80});
    EXPECT_EQ(ShowCursorCount(), shown);
}

TEST_F(DragTest, APositionDragEndingWithoutItsLastStepShowsTheCursorAgain)
{
    ZoomTo(View(), 10.0);
    ASSERT_TRUE(Bed().Settle());
    const int shown = ShowCursorCount();
    {
        // Leaving the block without a last step makes the destructor responsible for the one
        // ShowCursor call that balances the counter.
        fvt::CDragPosImpl drag(View());
        drag.Begin(MK_LBUTTON, {160, 120}, {150, 120});
        bool end = false;
        drag.Drag(MK_LBUTTON, {160, 120}, {150, 120}, end);
        EXPECT_EQ(ShowCursorCount(), shown - 1);
    }
    EXPECT_EQ(ShowCursorCount(), shown);
}

TEST_F(DragTest, AZoomDuringARowsDragReplacesTheImplementationOnce)
{
    SetDrag(DragAction::Select);
    const int shown = ShowCursorCount();
    SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON, {2, 2});
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {60, 60});
    fvt::CDragCtrlerBase* drag = ActiveDrag(View());
    ASSERT_NE(drag, nullptr);
    auto* band = dynamic_cast<::CDragSelectImpl*>(drag->GetActiveDragImpl().get());
    ASSERT_NE(band, nullptr);
    // The handle is read now, because the band may be gone once the drag has been replaced and its
    // pointer is then no longer usable.
    const HWND overlay = band->GetOverlay()->m_hWnd;

    ZoomTo(View(), 10.0);
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {70, 70});
    // Held by shared pointer, so the address cannot be reused and the comparison below proves it
    // is the same object.
    const std::shared_ptr<CDragImpl> replacement = drag->GetActiveDragImpl();
    EXPECT_NE(dynamic_cast<fvt::CDragPosImpl*>(replacement.get()), nullptr);
    EXPECT_FALSE(::IsWindowVisible(overlay)) << "the band had its last step";

    // Returning to rows does not bring the band back: the drag is switched once and then keeps its
    // kind until the release.
    ShowRows(View(), 4);
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {80, 80});
    EXPECT_EQ(drag->GetActiveDragImpl(), replacement);
    SendMouse(View(), WM_LBUTTONUP, 0, {80, 80});
    EXPECT_EQ(ShowCursorCount(), shown);
}

TEST_F(DragTest, ABandPushedPastTheEdgeScrollsDownwardAtHalfThePeriod)
{
    SetDrag(DragAction::Select);
    const fvt::CActionPtr probe = fvt::CActionScroll::Create(-120, View().GetLayout()->m_rows, 0);
    const DWORD period = probe->GetPeriod();
    // Half the period must be at least 1 for the step to one tick before it to make sense.
    ASSERT_GE(period, 2u);
    const RECT client = View().GetClientRect();
    const auto pushedNotches = [this] {
        const auto* scroll = dynamic_cast<const fvt::CActionScroll*>(View().GetAction().get());
        // Notches that have not run yet merge into one action, so a second push shows as 240 / 120
        // = 2. Any other action counts as 0.
        return scroll ? scroll->m_delta / 120 : 0;
    };

    SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON, {100, 100});
    int y = client.bottom + 5;  // more than 4 pixels past the edge band
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {100, y});
    EXPECT_EQ(pushedNotches(), 1);
    // The test moves the clock itself: one tick short of half the period pushes nothing, the next
    // tick does. The pointer goes one pixel further out each time, since a move back would stop
    // the scrolling by itself.
    Bed().m_now += period / 2 - 1;
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {100, ++y});
    EXPECT_EQ(pushedNotches(), 1);
    Bed().m_now += 1;
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {100, ++y});
    EXPECT_EQ(pushedNotches(), 2) << "downward, half the period";

    // Moving back toward the centre stops it at once.
    Bed().m_now += period;
    // A full period has passed, so the time alone would allow another notch; only the direction of
    // the move prevents it.
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {100, --y});
    EXPECT_EQ(pushedNotches(), 2);
    SendMouse(View(), WM_LBUTTONUP, 0, {100, y});
}

TEST_F(DragTest, AScrollDuringADragKeepsThePressOnTheContent)
{
    SetDrag(DragAction::Select);
    SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON, {100, 40});
    SendMouse(View(), WM_MOUSEMOVE, MK_LBUTTON, {140, 80});
    auto* band = dynamic_cast<::CDragSelectImpl*>(ActiveDrag(View())->GetActiveDragImpl().get());
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->GetBand().top, 40);

    const fvt::CActionPtr scroll = fvt::CActionScroll::Create(-120, View().GetLayout()->m_rows, 0);
    const int pixels = static_cast<const fvt::CActionScroll&>(*scroll).GetStepPixels(View().GetLayout());
    // With a step of zero pixels the check below would pass even if the press point stayed where
    // it was.
    ASSERT_NE(pixels, 0);
    View().PushAction(scroll, true);
    // The press was at y 40. One notch moves the content by pixels, and the band's top goes with
    // it to 40 - pixels, so the band still starts on the same picture.
    EXPECT_EQ(band->GetBand().top, 40 - pixels) << "the press point moved with the content";
    SendMouse(View(), WM_LBUTTONUP, 0, {140, 80});
}

TEST_F(DragTest, ADoubleClickRunsItsActionOrBeginsAPress)
{
    auto& ui = GetCurrentSetting().UI;
    ui.LAction.DblClk.Type = fvt::PushActionType::Command;
    ui.LAction.DblClk.Cmd = 40998;
    const POINT point = ImageCentre(View(), 1);
    // The host is shared with the other tests, and the comparison below expects exactly one
    // command.
    Bed().m_host.m_commands.clear();
    SendMouse(View(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    EXPECT_EQ(Bed().m_host.m_commands, std::vector<WPARAM>{40998});
    EXPECT_EQ(View().GetCtrler().GetActiveDragCtrler(), nullptr) << "the action ran: no press is kept";

    // With no action to run, the double click must count as a press; otherwise a drag begun with
    // the second click would be lost.
    ui.LAction.DblClk.Type = fvt::PushActionType::None;
    SendMouse(View(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    EXPECT_NE(View().GetCtrler().GetActiveDragCtrler(), nullptr) << "nothing ran: an ordinary press";
    SendMouse(View(), WM_LBUTTONUP, 0, point);
    EXPECT_EQ(View().GetCtrler().GetActiveDragCtrler(), nullptr);
}

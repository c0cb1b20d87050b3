/*
 * Checks the mouse path from the outside: window messages go to a real view, and their effect is
 * read from the selection, the host's record of commands and menus, the cursor kind or the running
 * action. A few tests ask the view's controller directly which drag controller a press gets. What
 * a click or a notch does is decided by the current settings, so the tests write the ones they
 * need before sending anything. The view is shared, so SetUp and TearDown bring it back to four
 * rows, and the pages and records of one test do not reach the next.
 */
#include "MouseBed.h"
#include "ViewBed.h"
#include "resources/CommandIds.h"

#include "render/tags/InfoTag.h"
#include "settings/CurrentSetting.h"
#include "support/MessagePump.h"
#include "view/ActionLayout.h"
#include "view/ActionPosition.h"
#include "view/ActionScroll.h"
#include "view/DragCtrler.h"
#include "view/MainViewCtrler.h"

#include <gtest/gtest.h>

#include <optional>

using namespace view_test;

namespace {

constexpr WORD kSomeCommand = 40999;

// One click of a button, with the keyboard's modifiers set to match.
void Click(fvt::CMainView& view, POINT point, UINT modifiers = 0, bool right = false)
{
    // The modifiers go into the keyboard state as well as the message, so that code reading either
    // one sees the same keys.
    SetModifiers((modifiers & MK_SHIFT) != 0, (modifiers & MK_CONTROL) != 0);
    const UINT button = right ? MK_RBUTTON : MK_LBUTTON;
    SendMouse(view, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, button | modifiers, point);
    // The button has left the flags by the time of its release, as in a real message, while the
    // modifiers are still down.
    SendMouse(view, right ? WM_RBUTTONUP : WM_LBUTTONUP, modifiers, point);
    SetModifiers(false, false);
}

// Between the images of two neighbours in a row: no image there.
POINT Between(const fvt::CMainView& view, int left, int right)
{
    const fvt::CLayout& layout = *view.GetLayout();
    const RECT& a = layout.m_cells.at(layout.CellIndexFromTarget(left))->m_imageRect;
    const RECT& b = layout.m_cells.at(layout.CellIndexFromTarget(right))->m_imageRect;
    // Halfway across the gap: an image that ends at 100 and a neighbour that starts at 120 give x
    // = 110.
    return {(a.right + b.left) / 2, (a.top + a.bottom) / 2};
}

void SendWheel(fvt::CMainView& view, UINT keys, int delta, POINT client)
{
    // A wheel message carries screen coordinates, unlike the button messages, which carry client
    // ones.
    POINT screen = client;
    ::ClientToScreen(view.m_hWnd, &screen);
    // The delta travels in the high word as a signed 16-bit value: -120 becomes 0xFF88 and is read
    // back as -120.
    view.SendMessageW(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(delta))),
                      MAKELPARAM(screen.x, screen.y));
}

}  // namespace

class MainViewCtrlerTest : public CSharedViewBedTest<MainViewCtrlerTest, 30>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Bed().Settle());
        // The tests click pictures by index, up to 9, so each starts from the same four rows.
        View().PushAction(fvt::CActionRows::CreateForLayout(*View().GetLayout(), 4, nullptr), true);
        ASSERT_TRUE(Bed().Settle());
        SelectOnly(View(), {});
        Bed().m_host.m_commands.clear();
        Bed().m_host.m_contextMenus.clear();
        Bed().m_host.m_onContextMenu = nullptr;
    }
    void TearDown() override
    {
        // The callback captures a local of the test by reference, so it is dropped before the view
        // is used again.
        Bed().m_host.m_onContextMenu = nullptr;
        View().PushAction(fvt::CActionRows::CreateForLayout(*View().GetLayout(), 4, nullptr), true);
        // Scrolled after the row change, because a new row count can move the page's first
        // picture.
        View().PushAction(fvt::CActionScrollTo::Create(0, 0), true);
        ASSERT_TRUE(Bed().Settle());
    }
    fvt::CUISetting& UI() { return GetCurrentSetting().UI; }

    CSettingRestorer m_restore;
};

TEST_F(MainViewCtrlerTest, ClicksWithSelectSelectByTheirModifiers)
{
    UI().LAction.Click = Push(fvt::PushActionType::Select);
    // Each step starts from the selection and the anchor that the one before it left: Shift on 6
    // gives {3, 4, 5, 6} because the plain click on 3 set the anchor.
    const struct {
        const char* name;
        int index;
        UINT keys;
        std::vector<size_t> after;
    } steps[] = {
        {"plain selects it alone", 2, 0, {2}},
        {"Ctrl adds", 4, MK_CONTROL, {2, 4}},
        {"Ctrl removes", 2, MK_CONTROL, {4}},
        {"plain again", 3, 0, {3}},
        {"Shift selects the range from the anchor", 6, MK_SHIFT, {3, 4, 5, 6}},
        {"Ctrl+Shift adds only the clicked one", 9, MK_SHIFT | MK_CONTROL, {3, 4, 5, 6, 9}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        Click(View(), ImageCentre(View(), step.index), step.keys);
        EXPECT_EQ(SelectedIndices(View()), step.after);
    }
    EXPECT_TRUE(Bed().m_host.m_commands.empty());
}

TEST_F(MainViewCtrlerTest, ClicksWithCommandRunItPlainAndSelectWithModifiers)
{
    UI().LAction.Click = Push(fvt::PushActionType::Command, kSomeCommand);
    Click(View(), ImageCentre(View(), 2));
    EXPECT_EQ(Bed().m_host.m_commands, std::vector<WPARAM>{kSomeCommand});
    EXPECT_TRUE(SelectedIndices(View()).empty());
    EXPECT_EQ(View().GetAnchorIndex(), 2);

    // Ctrl toggles and moves the anchor; Shift does not move it.
    Click(View(), ImageCentre(View(), 4), MK_CONTROL);
    EXPECT_EQ(SelectedIndices(View()), (std::vector<size_t>{4}));
    // The range starts at 4, where the Ctrl click moved the anchor, and not at 2.
    Click(View(), ImageCentre(View(), 7), MK_SHIFT);
    EXPECT_EQ(SelectedIndices(View()), (std::vector<size_t>{4, 5, 6, 7}));
    SelectOnly(View(), {9});
    // The anchor is still 4 after the Shift click on 7, so the range runs back from 4 to 2 and
    // joins the selected 9.
    Click(View(), ImageCentre(View(), 2), MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(SelectedIndices(View()), (std::vector<size_t>{2, 3, 4, 9})) << "the range is added";
    EXPECT_EQ(Bed().m_host.m_commands.size(), 1u);
}

TEST_F(MainViewCtrlerTest, DeselectIfClearsFirstAndTheNextClickActs)
{
    UI().LAction.Click = Push(fvt::PushActionType::Command, kSomeCommand, 1);
    SelectOnly(View(), {3});
    // The click lands on picture 2, which is not selected, yet it is spent on clearing 3: it
    // neither selects 2 nor runs the command.
    Click(View(), ImageCentre(View(), 2));
    EXPECT_TRUE(SelectedIndices(View()).empty());
    EXPECT_TRUE(Bed().m_host.m_commands.empty());
    Click(View(), ImageCentre(View(), 2));
    EXPECT_EQ(Bed().m_host.m_commands, std::vector<WPARAM>{kSomeCommand});
}

TEST_F(MainViewCtrlerTest, AMarginClickOpensTheParentUnlessShiftOrCtrlSelect)
{
    // A press beside the pictures takes its action from the outer record, so LAction would have no
    // effect here.
    UI().OuterLAction.Click = Push(fvt::PushActionType::Select);
    const POINT margin = {3, 100};
    Click(View(), margin);
    EXPECT_EQ(Bed().m_host.m_commands, std::vector<WPARAM>{ID_OPEN_PARENT});
    for (const UINT keys : {UINT{MK_SHIFT}, UINT{MK_CONTROL}}) {
        SCOPED_TRACE(keys);
        SelectOnly(View(), {1});
        Click(View(), margin, keys);
        EXPECT_EQ(Bed().m_host.m_commands.size(), 1u);
        EXPECT_EQ(SelectedIndices(View()), (std::vector<size_t>{1})) << "nothing lies under the point";
    }
}

TEST_F(MainViewCtrlerTest, ARightClickShowsTheMenuWithATemporarySelection)
{
    // Both records are set because the test clicks on a picture first and then beside one.
    UI().RAction.Click = UI().OuterRAction.Click = Push(fvt::PushActionType::Menu);
    SelectOnly(View(), {1, 2});
    std::vector<size_t> during;
    // Reads the selection while the menu shows; by the time Click returns, it has been cleared.
    Bed().m_host.m_onContextMenu = [&](int) { during = SelectedIndices(View()); };
    Click(View(), ImageCentre(View(), 5), 0, true);
    EXPECT_EQ(Bed().m_host.m_contextMenus, std::vector<int>{0});
    EXPECT_EQ(during, std::vector<size_t>{5});
    EXPECT_TRUE(SelectedIndices(View()).empty()) << "the earlier selection is not restored";

    SelectOnly(View(), {1});
    const POINT gap = Between(View(), 0, 1);
    int part = 0;
    View().GetLayout()->HitTest(gap, &part);
    // Makes sure the point really misses both images, or the click would test the picture's menu a
    // second time.
    ASSERT_LT(part, fvt::HIT_IMAGE);
    Click(View(), gap, 0, true);
    EXPECT_EQ(Bed().m_host.m_contextMenus, (std::vector<int>{0, 1})) << "empty space shows sub-menu 1";
    EXPECT_TRUE(SelectedIndices(View()).empty());
}

TEST_F(MainViewCtrlerTest, TheHoverAndTheModifiersSetThePendingClicksCursor)
{
    UI().LAction.Click = UI().OuterLAction.Click = Push(fvt::PushActionType::Command, kSomeCommand, 1);
    // Hiding is switched off so that a hidden cursor cannot take the place of the one under test.
    UI().AutoHideCursorType = fvt::AutoHideCursorType::Not;
    View().SetCursorHidden(false);
    SelectOnly(View(), {3});
    const POINT point = ImageCentre(View(), 2);
    // The key handlers read the pointer of the current message.
    POINT screen = point;
    View().ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    // Moving the real pointer queues mouse messages of its own. They are handled here, so that
    // they do not mix with those sent below.
    fvt_test::PumpMessages();

    SendMouse(View(), WM_MOUSEMOVE, 0, point);
    EXPECT_EQ(View().GetCursorKind(), fvt::CursorClearSelection);
    // The low word holds the hit-test code and the high word the message that caused the request,
    // as Windows sends it.
    View().SendMessageW(WM_SETCURSOR, reinterpret_cast<WPARAM>(View().m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), Bed().m_host.m_cursors[fvt::CursorClearSelection]);

    // Ctrl makes a click select: the arrow, without a move.
    SetModifiers(false, true);
    View().SendMessageW(WM_KEYDOWN, VK_CONTROL, 0);
    EXPECT_EQ(View().GetCursorKind(), fvt::CursorArrow);
    SetModifiers(false, false);
    View().SendMessageW(WM_KEYUP, VK_CONTROL, 0);
    EXPECT_EQ(View().GetCursorKind(), fvt::CursorClearSelection);
    // Ctrl is down in the keyboard state, so if the 'A' key made the view work out the cursor
    // again, the kind would turn to the arrow.
    SetModifiers(false, true);
    View().SendMessageW(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(View().GetCursorKind(), fvt::CursorClearSelection) << "other keys change nothing";
    SetModifiers(false, false);
}

TEST_F(MainViewCtrlerTest, PressesGetTheirButtonsRecordAndTagsTheirOwnController)
{
    const POINT onImage = ImageCentre(View(), 1);
    const RECT client = View().GetClientRect();
    // Three pixels in from the bottom right corner, beyond the pictures, where the outer records
    // apply.
    const POINT outside = {client.right - 3, client.bottom - 3};
    const struct {
        UINT keys;
        POINT point;
        const CMouseActionSetting* record;
    } cases[] = {
        {MK_LBUTTON, onImage, &UI().LAction},
        {MK_RBUTTON, onImage, &UI().RAction},
        {MK_LBUTTON, outside, &UI().OuterLAction},
        {MK_RBUTTON, outside, &UI().OuterRAction},
    };
    for (const auto& c : cases) {
        const auto drag = View().GetCtrler().SelectDragCtrler(c.keys, c.point);
        ASSERT_NE(drag, nullptr);
        // Compares addresses, so the controller must refer to the record in the settings and not
        // to a copy.
        EXPECT_EQ(&drag->GetMouseAction(), c.record);
        EXPECT_EQ(dynamic_cast<fvt::CDragCtrlerInfoTag*>(drag.get()), nullptr);
    }

    GetCurrentSetting().Layout.ShowInfo = true;
    // The tag and its rectangle are read below, so the view is painted once with the info switched
    // on.
    Bed().Paint();
    const fvt::CTargetPtr& target = View().GetShownTargets().at(1);
    auto* tag = dynamic_cast<fvt::CInfoTag*>(target->GetInfoTag().get());
    ASSERT_NE(tag, nullptr);
    const POINT onTag = {(tag->m_rect.left + tag->m_rect.right) / 2, (tag->m_rect.top + tag->m_rect.bottom) / 2};
    const auto drag = View().GetCtrler().SelectDragCtrler(MK_LBUTTON, onTag);
    EXPECT_NE(dynamic_cast<fvt::CDragCtrlerInfoTag*>(drag.get()), nullptr);
    EXPECT_EQ(&drag->GetMouseAction(), &UI().LAction) << "a tag counts as the image";
}

TEST_F(MainViewCtrlerTest, ALeftPressDuringARightPressIsIgnored)
{
    // The right click does nothing here, so that the release at the end opens no menu.
    UI().RAction.Click = Push(fvt::PushActionType::None);
    const POINT point = ImageCentre(View(), 1);
    SendMouse(View(), WM_RBUTTONDOWN, MK_RBUTTON, point);
    const auto active = View().GetCtrler().GetActiveDragCtrler();
    ASSERT_NE(active, nullptr);
    // Both buttons are in the flags, as they are when the left one goes down while the right is
    // held. The handler is called directly to see its return value, and the right press must keep
    // the same controller.
    EXPECT_FALSE(View().GetCtrler().OnLButtonDown(MK_LBUTTON | MK_RBUTTON, point));
    EXPECT_EQ(View().GetCtrler().GetActiveDragCtrler(), active);
    SendMouse(View(), WM_RBUTTONUP, 0, point);
    EXPECT_EQ(View().GetCtrler().GetActiveDragCtrler(), nullptr);
}

TEST_F(MainViewCtrlerTest, TheWheelReachesThePickerOfItsModifiers)
{
    UI().WheelAction = WheelAction::PageScroll;
    UI().ShiftWheelAction = WheelAction::FrameScroll;
    UI().CtrlWheelAction = WheelAction::Zoom;
    const POINT point = ImageCentre(View(), 1);
    SendWheel(View(), 0, -120, point);
    EXPECT_NE(dynamic_cast<const fvt::CActionPage*>(View().GetAction().get()), nullptr);
    // Each notch is settled before the next, so that the action found afterwards belongs to the
    // notch just sent.
    ASSERT_TRUE(Bed().Settle());
    SendWheel(View(), MK_SHIFT, -120, point);
    EXPECT_NE(dynamic_cast<const fvt::CActionFrame*>(View().GetAction().get()), nullptr);
    ASSERT_TRUE(Bed().Settle());
    // From a page of several rows, zooming in changes the row count, hence the class expected
    // here.
    SendWheel(View(), MK_CONTROL, 120, point);
    EXPECT_NE(dynamic_cast<const fvt::CActionRowsInOut*>(View().GetAction().get()), nullptr);
}

TEST_F(MainViewCtrlerTest, ALeftClickSelectsAndItsMarkIsDrawn)
{
    UI().LAction.Click = Push(fvt::PushActionType::Select);
    const fvt::CLayout& layout = *View().GetLayout();
    const RECT image = layout.m_cells.at(layout.CellIndexFromTarget(2))->m_imageRect;
    // Drawn before and after the click with nothing else changed between, so the pixels that
    // differ are the selection's mark.
    const fvt_test::CPixels before = DrawWithoutPresent(View());
    Click(View(), ImageCentre(View(), 2));
    ASSERT_EQ(SelectedIndices(View()), std::vector<size_t>{2});
    const fvt_test::CPixels after = DrawWithoutPresent(View());
    int changed = 0;
    for (int y = image.top; y < image.bottom; ++y) {
        for (int x = image.left; x < image.right; ++x)
            changed += before.At(x, y) != after.At(x, y) ? 1 : 0;
    }
    // More than half of the pixels must differ: over 4000 for an image of 100 by 80.
    EXPECT_GT(changed, (image.right - image.left) * (image.bottom - image.top) / 2) << "the mark covers the image";
    const RECT other = layout.m_cells.at(layout.CellIndexFromTarget(5))->m_imageRect;
    const int x = (other.left + other.right) / 2;
    const int y = (other.top + other.bottom) / 2;
    EXPECT_EQ(before.At(x, y), after.At(x, y)) << "an unselected image is unchanged";
}

TEST_F(MainViewCtrlerTest, CtrlWheelZoomsToOnePicture)
{
    UI().CtrlWheelAction = WheelAction::Zoom;
    // Worked out once. The pointer stays here for every notch while the layout under it changes,
    // and picture 6 must still be the one that is left.
    const POINT point = ImageCentre(View(), 6);
    // Stops at one row. The limit of 8 notches ends the loop if the row count stops going down.
    for (int notch = 0; notch < 8 && View().GetLayout()->m_rows > 1; ++notch) {
        SetModifiers(false, true);
        SendWheel(View(), MK_CONTROL, 120, point);
        SetModifiers(false, false);
        ASSERT_TRUE(Bed().Settle());
    }
    const fvt::CLayout& layout = *View().GetLayout();
    EXPECT_EQ(layout.m_rows, 1);
    EXPECT_EQ(layout.m_first, 6) << "the picture under the pointer";
}

TEST_F(MainViewCtrlerTest, TheWheelDuringAPressWorksOnlyForTheContextMenu)
{
    UI().WheelAction = WheelAction::LineScroll;
    UI().ContextMenuWheelAction = WheelAction::PageScroll;
    const POINT point = ImageCentre(View(), 1);
    SendMouse(View(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    // The same pointer after the notch means that no new action was pushed.
    const fvt::CActionPtr before = View().GetAction();
    SendWheel(View(), MK_LBUTTON, -120, point);
    EXPECT_EQ(View().GetAction(), before) << "a press takes the wheel";
    // With the menu showing, the notch gets through and takes the menu's own setting: a page
    // action, not the line scroll of WheelAction.
    Bed().m_host.m_contextMenuShowing = true;
    SendWheel(View(), MK_LBUTTON, -120, point);
    Bed().m_host.m_contextMenuShowing = false;
    EXPECT_NE(dynamic_cast<const fvt::CActionPage*>(View().GetAction().get()), nullptr);
    // Ends the press, so that the shared view is not left with an active drag controller.
    SendMouse(View(), WM_LBUTTONUP, 0, point);
}

TEST_F(MainViewCtrlerTest, AClickOnATagThatNoItemTakesRunsTheImagesClick)
{
    UI().LAction.Click = Push(fvt::PushActionType::Select);
    GetCurrentSetting().Layout.ShowInfo = true;
    Bed().Paint();
    auto* tag = dynamic_cast<fvt::CInfoTag*>(View().GetShownTargets().at(1)->GetInfoTag().get());
    ASSERT_NE(tag, nullptr);
    const POINT onTag = {tag->m_rect.left + 1, tag->m_rect.bottom - 2};
    // A kind below 0 means that the tag has no cursor of its own at this point, so the image's
    // click applies.
    ASSERT_LT(tag->GetCursorKind(0, onTag), 0) << "no link there";
    SendMouse(View(), WM_MOUSEMOVE, 0, onTag);
    EXPECT_EQ(View().GetCursorKind(), fvt::CursorArrow);
    // The tag belongs to picture 1, and the click falls through to that picture's Select action.
    Click(View(), onTag);
    EXPECT_EQ(SelectedIndices(View()), std::vector<size_t>{1});
}

/*
 * Checks how clicks, wheel notches, rectangles and points past the view's edge become selections,
 * commands, menus, cursors and scroll actions. The tests call CMainViewCtrlerImpl directly with
 * key flags and points, then read the result from the view's selection, its running action or the
 * host's record of commands and menus. They share one view and the process-wide settings, so SetUp
 * brings the page, selection, anchor and records to a known state, and TearDown undoes settings
 * and callbacks. Where the running action is compared, ResetAction has first replaced it with an
 * idle one, so that a leftover cannot pass for a new action.
 */
#include "view/MainViewCtrlerImpl.h"

#include "MouseBed.h"
#include "ViewBed.h"
#include "document/TargetList.h"
#include "render/renderers/LoupeRenderer.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/ActionLayout.h"
#include "view/ActionPosition.h"
#include "view/ActionScroll.h"
#include "view/ActionSetting.h"
#include "view/FrameHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <typeinfo>

namespace {

using fvt::CIndexList;
using fvt::CMainViewCtrlerImpl;

constexpr UINT kLeft = MK_LBUTTON;
constexpr UINT kRight = MK_RBUTTON;
constexpr UINT kShift = MK_SHIFT;
constexpr UINT kCtrl = MK_CONTROL;

using view_test::Push;

// Sets the thread's keyboard state for one scope and puts it back after.
class CKeyboardScope
{
public:
    // Every key not listed is up in the new state, so a modifier really held on the machine does
    // not reach the test. The high bit, 0x80, marks a key as down.
    explicit CKeyboardScope(std::initializer_list<int> down)
    {
        ::GetKeyboardState(m_saved);
        BYTE keys[256] = {};
        for (int key : down)
            keys[key] = 0x80;
        ::SetKeyboardState(keys);
    }
    ~CKeyboardScope() { ::SetKeyboardState(m_saved); }
    // A copy would put the saved state back a second time, perhaps over a state set since then.
    CKeyboardScope(const CKeyboardScope&) = delete;
    CKeyboardScope& operator=(const CKeyboardScope&) = delete;

private:
    BYTE m_saved[256] = {};
};

// One view over 30 pictures, back on its first page with nothing selected
// and the UI settings as they were before each test.
class MainViewCtrlerImpl : public view_test::CSharedViewBedTest<MainViewCtrlerImpl, 30>
{
protected:
    void SetUp() override
    {
        m_savedUI = ::GetCurrentSetting().UI;
        m_savedLoupe = ::GetCurrentSetting().Loupe;
        ASSERT_TRUE(Bed().Settle());
        // An earlier test may have left the view zoomed or scrolled. The way back uses the row
        // count stored by an earlier SetUp, which is why m_rows is static; it is still 0 until the
        // first SetUp reaches its end.
        if (Layout().m_rate != 0 || Layout().m_first != 0) {
            View().PushAction(fvt::CActionRows::CreateForLayout(Layout(), m_rows, nullptr), false);
            ASSERT_TRUE(Bed().Settle());
            // The scroll comes second and after a Settle, so that it works on the layout the row
            // change has made.
            View().PushAction(fvt::CActionScrollTo::Create(0, 0), false);
            ASSERT_TRUE(Bed().Settle());
        }
        fvt::ClearTargetSelection(View().GetShownTargets());
        // Range selections start at the anchor, so one left by an earlier test would change their
        // result.
        View().SetAnchorIndex(0);
        Bed().m_host.m_commands.clear();
        Bed().m_host.m_contextMenus.clear();
        ASSERT_EQ(Layout().m_first, 0);
        ASSERT_GT(Layout().m_rows, 1);
        // The rectangle test reaches two rows below the page, and those rows must hold pictures:
        // with 3 rows of 4, 12 + 2 * 4 = 20 fits in 30.
        ASSERT_LE(Layout().m_last + 2 * Layout().m_cols, 30);
        m_rows = Layout().m_rows;
    }
    void TearDown() override
    {
        ::GetCurrentSetting().UI = m_savedUI;
        ::GetCurrentSetting().Loupe = m_savedLoupe;
        // Comes after the settings are put back; the other way round, the renderer would read the
        // test's loupe values.
        View().GetLoupeRenderer()->ReloadSetting();
        // The callbacks capture locals of the test body by reference, so they must not stay on the
        // shared host.
        Bed().m_host.m_onCommand = nullptr;
        Bed().m_host.m_onContextMenu = nullptr;
        Bed().m_host.m_contextMenuShowing = false;
    }

    // Looked up again on each call, because an action can give the view another layout.
    const fvt::CLayout& Layout() { return *View().GetLayout(); }

    // The centre of the image of the target at index on the page.
    POINT On(int index)
    {
        const fvt::CLayout& layout = Layout();
        const int cell = layout.CellIndexFromTarget(index);
        // A cell out of range fails here with the index in the message, and then at() throws
        // instead of reading past the cells.
        EXPECT_TRUE(cell >= 0 && static_cast<size_t>(cell) < layout.m_cells.size()) << index;
        const RECT& r = layout.m_cells.at(cell)->m_imageRect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Inside the view's top left margin, where no cell is.
    static POINT InMargin() { return {2, 2}; }

    CIndexList Selected()
    {
        CIndexList list;
        m_impl.GetSelectedIndices(list);
        return list;
    }

    // The running action's class, after an idle action replaced the last.
    void ResetAction() { View().PushAction(fvt::CActionNone::Create(), false); }
    // Dereferencing the pointer gives the class of the object itself. The pointer's own type would
    // be the same for every action.
    const std::type_info& RunningType() { return typeid(*View().GetAction()); }

    // RouteWheel takes screen points, as the wheel message carries them, while the other calls in
    // these tests take client points.
    POINT ToScreen(POINT point)
    {
        ::ClientToScreen(View().m_hWnd, &point);
        return point;
    }

    // Built anew for each test, so state that it keeps itself does not carry over, unlike the
    // view's.
    CMainViewCtrlerImpl m_impl{View()};
    fvt::CUISetting m_savedUI;
    fvt::CLoupeSetting m_savedLoupe;
    static inline int m_rows = 0;
};

// Each click starts from the selection the last one left, so the steps cannot be reordered: Shift
// takes the range from anchor 3 to 6, Ctrl then toggles 4 out, and Ctrl with Shift adds 8.
TEST_F(MainViewCtrlerImpl, SelectClicksWithTheirModifiers)
{
    const CPushAction select = Push(fvt::PushActionType::Select);
    EXPECT_TRUE(m_impl.DoPushAction(select, kLeft, On(3)));
    EXPECT_EQ(Selected(), (CIndexList{3}));
    EXPECT_EQ(View().GetAnchorIndex(), 3);

    m_impl.DoPushAction(select, kLeft | kShift, On(6));
    EXPECT_EQ(Selected(), (CIndexList{3, 4, 5, 6}));
    EXPECT_EQ(View().GetAnchorIndex(), 3);  // a range keeps its anchor

    m_impl.DoPushAction(select, kLeft | kCtrl, On(4));
    EXPECT_EQ(Selected(), (CIndexList{3, 5, 6}));
    // The clicked picture is added alone. A range from the anchor would have brought in 7 as well.
    m_impl.DoPushAction(select, kLeft | kCtrl | kShift, On(8));
    EXPECT_EQ(Selected(), (CIndexList{3, 5, 6, 8}));
    m_impl.DoPushAction(select, kLeft | kCtrl | kShift, On(8));  // only adds
    EXPECT_EQ(Selected(), (CIndexList{3, 5, 6, 8}));

    // Plain again: the one picture alone; on no picture, nothing.
    m_impl.DoPushAction(select, kLeft, On(1));
    EXPECT_EQ(Selected(), (CIndexList{1}));
    EXPECT_FALSE(m_impl.SelectAt(kLeft, On(1)));  // no change
    // SelectAt itself only clears the selection in the margin. The command that opens the parent
    // belongs to DoPushAction, so none is recorded here.
    EXPECT_TRUE(m_impl.SelectAt(kLeft, InMargin()));
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(Bed().m_host.m_commands.empty());
}

TEST_F(MainViewCtrlerImpl, CommandClicksRunTheCommandUnlessShiftOrCtrlSelects)
{
    const CPushAction command = Push(fvt::PushActionType::Command, ID_ZOOMING);
    std::optional<POINT> point;
    UINT buttons = 0;
    // The view reports -1 when nothing is focused, so -2 shows that the callback has not run.
    int focused = -2;
    // Runs inside the command, the time at which the point, the buttons and the focused index are
    // set. After the return they are back at nothing, 0 and -1.
    Bed().m_host.m_onCommand = [&](WPARAM) {
        if (View().GetCommandPoint())
            point = *View().GetCommandPoint();
        buttons = View().GetInvokingButtons();
        focused = View().GetFocusedIndex();
    };
    EXPECT_TRUE(m_impl.DoPushAction(command, kLeft, On(2)));
    EXPECT_EQ(Bed().m_host.m_commands, (std::vector<WPARAM>{ID_ZOOMING}));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, On(2).x);
    EXPECT_EQ(point->y, On(2).y);
    EXPECT_EQ(buttons, kLeft);
    EXPECT_EQ(focused, 2);
    // Cleared once the command returned.
    EXPECT_FALSE(View().GetCommandPoint());
    EXPECT_EQ(View().GetInvokingButtons(), 0u);
    EXPECT_EQ(View().GetFocusedIndex(), -1);
    EXPECT_EQ(View().GetAnchorIndex(), 2);
    EXPECT_TRUE(Selected().empty());

    // The plain click left the anchor at 2, so Shift on 4 selects 2 to 4.
    m_impl.DoPushAction(command, kLeft | kShift, On(4));
    EXPECT_EQ(Selected(), (CIndexList{2, 3, 4}));
    m_impl.DoPushAction(command, kLeft | kCtrl, On(3));
    EXPECT_EQ(Selected(), (CIndexList{2, 4}));
    // Moved so that the range is easy to tell: 7 to 9 joins the selected {2, 4}. With a Select
    // action the same keys add only the clicked picture.
    View().SetAnchorIndex(7);
    m_impl.DoPushAction(command, kLeft | kCtrl | kShift, On(9));  // the range is added
    EXPECT_EQ(Selected(), (CIndexList{2, 4, 7, 8, 9}));
    // The three clicks with modifiers selected and ran nothing, so the first click's command is
    // still the only one.
    EXPECT_EQ(Bed().m_host.m_commands.size(), 1u);

    // A right click runs it with the right button as the invoking one.
    m_impl.DoPushAction(command, kRight, On(5));
    EXPECT_EQ(buttons, kRight);
    EXPECT_EQ(View().GetAnchorIndex(), 7);  // only a left click moves the anchor
    // An id of 0 names no command, and the call reports that nothing was run.
    EXPECT_FALSE(m_impl.RunCommandAt(0, kLeft, On(5)));
}

TEST_F(MainViewCtrlerImpl, DeselectIfClearsFirstAndDoesNothingElse)
{
    const CPushAction command =
        Push(fvt::PushActionType::Command, ID_ZOOMING, fvt::PushActionFlags::DESELECT_IF);
    // With {2, 5} selected, the first click is used up by the clearing, though it still counts as
    // handled. The second click, the same in every way, finds nothing selected and runs the
    // command.
    fvt::SetTargetSelection(View().GetShownTargets(), {2, 5});
    EXPECT_TRUE(m_impl.DoPushAction(command, kLeft, On(7)));
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(Bed().m_host.m_commands.empty());
    EXPECT_TRUE(m_impl.DoPushAction(command, kLeft, On(7)));
    EXPECT_EQ(Bed().m_host.m_commands, (std::vector<WPARAM>{ID_ZOOMING}));
    // A push action of type None is reported as not handled, even on a picture.
    EXPECT_FALSE(m_impl.DoPushAction(Push(fvt::PushActionType::None), kLeft, On(7)));
}

TEST_F(MainViewCtrlerImpl, AMarginClickOpensTheParentUnlessShiftOrCtrlSelects)
{
    EXPECT_TRUE(m_impl.IsInMargin(InMargin()));
    EXPECT_FALSE(m_impl.IsInMargin(On(0)));
    // A point left of the client area is outside the view, which is not the same as in its margin.
    EXPECT_FALSE(m_impl.IsInMargin({-1, 5}));
    // The push action says Select, yet a plain click in the margin runs ID_OPEN_PARENT.
    EXPECT_TRUE(m_impl.DoPushAction(Push(fvt::PushActionType::Select), kLeft, InMargin()));
    EXPECT_EQ(Bed().m_host.m_commands, (std::vector<WPARAM>{ID_OPEN_PARENT}));

    fvt::SetTargetSelection(View().GetShownTargets(), {1});
    m_impl.DoPushAction(Push(fvt::PushActionType::Select), kLeft | kShift, InMargin());
    m_impl.DoPushAction(Push(fvt::PushActionType::Menu), kLeft | kCtrl, InMargin());
    EXPECT_EQ(Bed().m_host.m_commands.size(), 1u);
    EXPECT_EQ(Selected(), (CIndexList{1}));  // no target lies under the margin
}

TEST_F(MainViewCtrlerImpl, TheContextMenuShowsWithATemporarySelection)
{
    CIndexList during;
    int focused = -2;
    // Called while the menu shows, so it sees the temporary selection, which is gone by the time
    // DoPushAction returns.
    Bed().m_host.m_onContextMenu = [&](int) {
        during = Selected();
        focused = View().GetFocusedIndex();
    };
    fvt::SetTargetSelection(View().GetShownTargets(), {1, 2});

    // On an unselected picture: it alone while the menu shows, then nothing.
    EXPECT_TRUE(m_impl.DoPushAction(Push(fvt::PushActionType::Menu), kRight, On(5)));
    EXPECT_EQ(during, (CIndexList{5}));
    EXPECT_EQ(focused, 5);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(View().GetFocusedIndex(), -1);
    EXPECT_FALSE(View().GetCommandPoint());

    // On a selected picture, or with Ctrl: the selection as it is.
    fvt::SetTargetSelection(View().GetShownTargets(), {1, 2});
    m_impl.ShowContextMenuAt(kRight, On(2));
    EXPECT_EQ(during, (CIndexList{1, 2}));
    m_impl.ShowContextMenuAt(kRight | kCtrl, On(6));
    EXPECT_EQ(during, (CIndexList{1, 2}));
    EXPECT_EQ(Selected(), (CIndexList{1, 2}));

    // On empty space: cleared, and the menu without a selection.
    m_impl.ShowContextMenuAt(kRight, InMargin());
    EXPECT_TRUE(during.empty());
    // The three clicks on pictures asked for menu 0, the one on empty space for menu 1.
    EXPECT_EQ(Bed().m_host.m_contextMenus, (std::vector<int>{0, 0, 0, 1}));
}

// The kind follows what a click would do at that point: open the parent, clear a selection that
// exists, or else the arrow. Shift and Ctrl turn the first two back into the arrow, because the
// click would then select.
TEST_F(MainViewCtrlerImpl, ThePendingClickCursor)
{
    using fvt::PushActionType;
    struct CCase
    {
        const char* name;
        CPushAction action;
        UINT keys;
        bool inMargin;
        bool selection;
        int kind;
    };
    const DWORD deselectIf = fvt::PushActionFlags::DESELECT_IF;
    const CCase cases[] = {
        {"select", Push(PushActionType::Select), 0, false, true, fvt::CursorArrow},
        {"margin", Push(PushActionType::Select), 0, true, false, fvt::CursorParentFolder},
        {"open parent", Push(PushActionType::Command, ID_OPEN_PARENT), 0, false, false, fvt::CursorParentFolder},
        {"deselect with a selection", Push(PushActionType::Select, 0, deselectIf), 0, false, true,
         fvt::CursorClearSelection},
        {"deselect without one", Push(PushActionType::Select, 0, deselectIf), 0, false, false, fvt::CursorArrow},
        {"clear command", Push(PushActionType::Command, ID_DESELECT_ALL), 0, false, true, fvt::CursorClearSelection},
        {"Shift", Push(PushActionType::Command, ID_OPEN_PARENT), kShift, true, true, fvt::CursorArrow},
        {"Ctrl", Push(PushActionType::Select, 0, deselectIf), kCtrl, false, true, fvt::CursorArrow},
    };
    View().SetFocus();
    View().SetCursorHidden(false);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        fvt::SetTargetSelection(View().GetShownTargets(), c.selection ? CIndexList{4} : CIndexList{});
        const int kind = m_impl.GetPushCursorKind(c.action, c.keys, c.inMargin ? InMargin() : On(4));
        EXPECT_EQ(kind, c.kind);
        View().SetCursorKind(kind);
        // Sent as Windows does when the pointer is over the client area, so that the view's own
        // handler sets the cursor and the step from kind to cursor is tested too.
        View().SendMessageW(WM_SETCURSOR, reinterpret_cast<WPARAM>(View().m_hWnd), HTCLIENT);
        EXPECT_EQ(::GetCursor(), Bed().m_host.GetCursor(c.kind));
    }
    View().SetCursorKind(fvt::CursorArrow);
}

TEST_F(MainViewCtrlerImpl, TheIndicesInARectangleReachRowsBelowThePage)
{
    CIndexList hits;
    // Left and right are both 10, so the rectangle has no width and hits nothing, however tall it
    // is.
    m_impl.GetIndicesInRect(hits, {10, 10, 10, 200});
    EXPECT_TRUE(hits.empty());

    const RECT first = Layout().m_cells.at(Layout().CellIndexFromTarget(0))->m_imageRect;
    m_impl.GetIndicesInRect(hits, first);
    EXPECT_EQ(hits, (CIndexList{0}));

    // From the second row's images to two rows below the page.
    const int cols = Layout().m_cols;
    // The distance from one row to the next: a cell 100 high with a margin of 10 gives 110, so the
    // band below ends 220 under the view.
    const int pitch = Layout().m_cellSize.cy + Layout().m_margin.cy;
    // Target cols is the first picture of the second row. Starting at the height of its centre
    // keeps the first row out.
    const RECT band{0, On(cols).y, Layout().m_viewSize.cx, Layout().m_viewSize.cy + 2 * pitch};
    m_impl.GetIndicesInRect(hits, band);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), static_cast<size_t>(cols));
    // m_last is one past the page. With 12 pictures shown in 4 columns, 12 + 4 - 1 = 15 is the end
    // of the first row below it.
    EXPECT_GE(hits.back(), static_cast<size_t>(Layout().m_last + cols - 1));
    // The hits are in ascending order without gaps.
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_EQ(hits[i], hits[i - 1] + 1);

    // The rubber band applies them as the selection would.
    EXPECT_TRUE(m_impl.ApplySelection(Selected(), hits, fvt::SelectReplace));
    EXPECT_EQ(Selected(), hits);
    // The toggle adds 0, which was out, and takes away cols, which was in. With 4 columns {4, 5,
    // 6, ...} becomes {0, 5, 6, ...}.
    EXPECT_TRUE(m_impl.ApplySelection(Selected(), {0, static_cast<size_t>(cols)}, fvt::SelectToggle));
    EXPECT_EQ(Selected().front(), 0u);
    EXPECT_EQ(Selected()[1], static_cast<size_t>(cols + 1));
    // Picture 0 is selected already, so the union changes nothing and returns false.
    EXPECT_FALSE(m_impl.ApplySelection(Selected(), {0}, fvt::SelectUnion));
}

TEST_F(MainViewCtrlerImpl, EdgeScrollingRepeatsOnTheViewsClock)
{
    const DWORD period = fvt::CActionScroll::Create(-120, m_rows, 0)->GetPeriod();
    // The waits are unsigned, and period / 2 - 1 must not wrap below zero.
    ASSERT_GT(period, 2u);
    const std::type_info& down = typeid(*fvt::CActionScroll::Create(-120, m_rows, 0));
    const std::type_info& up = typeid(*fvt::CActionScroll::Create(120, m_rows, 0));
    struct CStep
    {
        // How far the point lies past the edge: positive scrolls down, negative up, and 0 not at
        // all.
        int y;
        DWORD wait;
        const std::type_info* pushed;  // null: nothing
    };
    // Waits add up from the last push. With a period of 100, the second step comes at 49 and is
    // too early, the third at 50 is just in time. At 4 pixels, 50 is too early and 50 + 50 pushes;
    // 5 pixels upward behave the same.
    const CStep steps[] = {
        {5, 0, &down},             // the first push is at once
        {5, period / 2 - 1, nullptr},
        {5, 1, &down},             // more than 4 pixels down: half the period
        {4, period / 2, nullptr},  // 4 pixels: the full period
        {4, period / 2, &down},
        {-5, period / 2, nullptr},  // upward never speeds up
        {-5, period / 2, &up},
        {0, period, nullptr},
    };
    for (const CStep& step : steps) {
        SCOPED_TRACE(step.y);
        ResetAction();
        // The clock is moved by hand, so the test does not depend on real time.
        Bed().m_now += step.wait;
        m_impl.ScrollAtEdge({0, step.y});
        EXPECT_EQ(RunningType(), step.pushed ? *step.pushed : typeid(fvt::CActionNone));
    }
    ResetAction();
}

TEST_F(MainViewCtrlerImpl, TheWheelPicksItsSettingByTheMenuKeysAndZoom)
{
    fvt::CUISetting& ui = ::GetCurrentSetting().UI;
    // Each setting names a different action, so the class that runs tells which setting was
    // picked.
    ui.WheelAction = WheelAction::LineScroll;
    ui.ShiftWheelAction = WheelAction::PageScroll;
    ui.CtrlWheelAction = WheelAction::FrameScroll;
    ui.AltWheelAction = WheelAction::MarginCx;
    ui.ContextMenuWheelAction = WheelAction::Zoom;
    const fvt::CLayoutPtr layout = View().GetLayout();
    const POINT point = On(4);
    using Factory = std::function<fvt::CActionPtr()>;
    const Factory line = [&] { return fvt::CActionScroll::Create(-120, m_rows, 0); };
    const Factory page = [&] { return fvt::CActionPage::Create(-120, m_rows, 0); };
    const Factory frame = [&] { return fvt::CActionFrame::Create(-120, m_rows, 0); };
    const Factory margin = [] { return fvt::CActionMarginInOut::Create(-120); };
    const Factory zoom = [&] { return fvt::CreateZoomAction(layout, -120, nullptr); };
    struct CCase
    {
        const char* name;
        UINT keys;
        bool alt;
        bool menu;
        Factory expected;
    };
    // The context menu comes before Ctrl, Ctrl before Alt and Alt before Shift. The cases with
    // several keys check each of these pairs.
    const CCase cases[] = {
        {"plain", 0, false, false, line},
        {"Shift", kShift, false, false, page},
        {"Ctrl", kCtrl, false, false, frame},
        {"Ctrl over Shift", kCtrl | kShift, false, false, frame},
        {"Alt", 0, true, false, margin},
        {"Ctrl over Alt", kCtrl, true, false, frame},
        {"Alt over Shift", kShift, true, false, margin},
        {"context menu over all", kCtrl | kShift, true, true, zoom},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The wheel's key flags have no bit for Alt, so it is set in the keyboard state instead.
        // Without Alt, the empty list puts every key up. The chosen object is built in place,
        // which is why the deleted copy does not matter.
        const CKeyboardScope keys = c.alt ? CKeyboardScope{VK_MENU} : CKeyboardScope{};
        Bed().m_host.m_contextMenuShowing = c.menu;
        ResetAction();
        EXPECT_TRUE(m_impl.RouteWheel(c.keys, -120, ToScreen(point)));
        EXPECT_EQ(RunningType(), typeid(*c.expected()));
    }
    Bed().m_host.m_contextMenuShowing = false;
    ResetAction();
    // A delta of 0 is not handled and starts no action.
    EXPECT_FALSE(m_impl.RouteWheel(0, 0, ToScreen(point)));
    EXPECT_EQ(RunningType(), typeid(fvt::CActionNone));
}

TEST_F(MainViewCtrlerImpl, AZoomedImageScrollsInsideUnlessCtrlOrAltHeld)
{
    fvt::CUISetting& ui = ::GetCurrentSetting().UI;
    ui.CtrlWheelAction = WheelAction::FrameScroll;
    ui.AltWheelAction = WheelAction::MarginCx;
    EXPECT_FALSE(m_impl.IsZoomed());
    // The custom rate stays after the test. The next SetUp sees that m_rate is not 0 and returns
    // to the stored row count.
    View().PushAction(fvt::CActionRate::Create(RateType::CUSTOM, 4.0, 0, {}, nullptr), false);
    ASSERT_TRUE(Bed().Settle());
    ASSERT_TRUE(m_impl.IsZoomed());
    const POINT screen = ToScreen({50, 50});
    struct CCase
    {
        const char* name;
        UINT keys;
        bool alt;
        fvt::CActionPtr expected;
    };
    // Plain and Shift notches move the position inside the image, Shift horizontally. Ctrl and Alt
    // still run the actions set for them above.
    const CCase cases[] = {
        {"plain", 0, false, fvt::CActionScrollPos::Create(-120, fvt::ActionFlags::CoolTime)},
        {"Shift",
         kShift,
         false,
         fvt::CActionScrollPos::Create(-120, fvt::ActionFlags::CoolTime | fvt::ActionFlags::Horizontal)},
        {"Ctrl", kCtrl, false, fvt::CActionFrame::Create(-120, 1, 0)},
        {"Alt", 0, true, fvt::CActionMarginInOut::Create(-120)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CKeyboardScope keys = c.alt ? CKeyboardScope{VK_MENU} : CKeyboardScope{};
        ResetAction();
        m_impl.RouteWheel(c.keys, -120, screen);
        EXPECT_EQ(RunningType(), typeid(*c.expected));
    }
    ResetAction();
}

TEST_F(MainViewCtrlerImpl, TheLoupeVariantsApplyWhileTheLoupeShows)
{
    fvt::CUISetting& ui = ::GetCurrentSetting().UI;
    // Differs from its loupe variant below, so that picking the setting for a hidden loupe would
    // show.
    ui.WheelAction = WheelAction::LineScroll;
    ui.LoupeWheelAction = WheelAction::LoupeSize;
    ui.LoupeShiftWheelAction = WheelAction::PageScroll;
    ui.LoupeCtrlWheelAction = WheelAction::LoupeRate;
    ui.LoupeAltWheelAction = WheelAction::MarginCx;
    ui.LoupeContextMenuWheelAction = WheelAction::FrameScroll;
    ::GetCurrentSetting().Loupe.Flags |= fvt::LoupeFlags::Show;
    // The flag has just been changed behind the renderer, so it is told to read the settings again
    // before the loupe is expected to show.
    View().GetLoupeRenderer()->ReloadSetting();
    ASSERT_TRUE(View().IsLoupeShown());
    const POINT point = On(1);
    struct CCase
    {
        const char* name;
        // Lets the table call each picker itself, past the choice by keys that RouteWheel makes.
        // The calls can therefore pass 0 for the keys.
        bool (CMainViewCtrlerImpl::*picker)(UINT, int, POINT);
        fvt::CActionPtr expected;
    };
    const CCase cases[] = {
        {"plain", &CMainViewCtrlerImpl::OnPlainWheel, fvt::CActionLoupeSizeInOut::Create(-120)},
        {"Shift", &CMainViewCtrlerImpl::OnShiftWheel, fvt::CActionPage::Create(-120, m_rows, 0)},
        {"Ctrl", &CMainViewCtrlerImpl::OnCtrlWheel, fvt::CActionLoupeRateInOut::Create(-120)},
        {"Alt", &CMainViewCtrlerImpl::OnAltWheel, fvt::CActionMarginInOut::Create(-120)},
        {"context menu", &CMainViewCtrlerImpl::OnContextMenuWheel, fvt::CActionFrame::Create(-120, m_rows, 0)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAction();
        EXPECT_TRUE((m_impl.*c.picker)(0, -120, point));
        EXPECT_EQ(RunningType(), typeid(*c.expected));
    }
    ResetAction();
}

TEST_F(MainViewCtrlerImpl, AReversedValueTurnsTheDeltaAndAnUnknownOneDoesNothing)
{
    const fvt::CLayoutPtr layout = View().GetLayout();
    const std::type_info& zoomOut = typeid(*fvt::CreateZoomAction(layout, -120, nullptr));
    // If both directions had the same class, the check below could not tell whether the delta was
    // turned.
    ASSERT_NE(zoomOut, typeid(*fvt::CreateZoomAction(layout, 120, nullptr)));
    ::GetCurrentSetting().UI.WheelAction = WheelAction::ZoomRev;
    ResetAction();
    // A notch of 120 under ZoomRev must act as -120 does under Zoom.
    EXPECT_TRUE(m_impl.RouteWheel(0, 120, ToScreen(On(0))));
    EXPECT_EQ(RunningType(), zoomOut);

    ResetAction();
    m_impl.DoWheelAction(WheelAction::LineScrollRev, 0, -120, On(0));
    EXPECT_EQ(RunningType(), typeid(*fvt::CActionScroll::Create(120, m_rows, 0)));

    // Values that match no action still count as handled, but the idle action stays and the page
    // does not move.
    for (const DWORD unknown : {14u, 15u, 99u}) {
        SCOPED_TRACE(unknown);
        ResetAction();
        EXPECT_TRUE(m_impl.DoWheelAction(static_cast<WheelAction>(unknown), 0, -120, On(0)));
        EXPECT_EQ(RunningType(), typeid(fvt::CActionNone));
        ASSERT_TRUE(Bed().Settle());
        EXPECT_EQ(Layout().m_first, 0);
    }
}

TEST_F(MainViewCtrlerImpl, AHalfNotchOfAScaledWheelStillStepsOnce)
{
    // The second argument scales in thousandths: -120 * 500 / 1000 = -60. A value of 0 leaves the
    // delta as it is.
    EXPECT_EQ(fvt::ScaleWheelDelta(-120, 500), -60);
    EXPECT_EQ(fvt::ScaleWheelDelta(-120, 0), -120);
    // A large sense saturates rather than wrapping to the other direction.
    EXPECT_EQ(fvt::ScaleWheelDelta(-120, 1000000), -32768);
    // 120 * 1000000 / 1000 = 120000 is held at 32767, the most that the wheel message's 16-bit
    // delta can carry.
    EXPECT_EQ(fvt::ScaleWheelDelta(120, 1000000), 32767);
    // The product here, 32767000000, does not fit in 32 bits, so it must not overflow before the
    // limit is applied.
    EXPECT_EQ(fvt::ScaleWheelDelta(32767, 1000000), 32767);

    ::GetCurrentSetting().UI.WheelAction = WheelAction::LineScroll;
    const int cols = Layout().m_cols;
    ResetAction();
    // The scaled delta is -60, half a notch, yet the view moves by a whole row: m_first goes from
    // 0 to cols.
    EXPECT_TRUE(m_impl.RouteWheel(0, fvt::ScaleWheelDelta(-120, 500), ToScreen(On(0))));
    ASSERT_TRUE(Bed().Settle());
    EXPECT_EQ(Layout().m_first, cols);
}

}  // namespace

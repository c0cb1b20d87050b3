/*
 * Checks how the main frame turns stored settings into a window on screen and writes the window's
 * state back into them. The usual path is to set fields in the bed's setting, call ApplySetting
 * and then run the message loop, because the showing and the open that goes with it are posted
 * rather than done inside the call. The shown location comes through the global navi view, which
 * CFixedNaviView replaces while it lives. The last two tests build their own bed, since the pin
 * flags and m_deferHiddenBars have to be set before the frame is created.
 */
#include "AppTestSupport.h"
#include "FrameBed.h"
#include "app/AddressBar.h"
#include "app/CommandBar.h"
#include "app/CommandSlots.h"
#include "app/MenuPanel.h"
#include "app/PlayPanel.h"
#include "app/SidePanel.h"
#include "resources/CommandIds.h"

#include "document/Navi.h"
#include "support/MessagePump.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/windows/MonitorInfo.h"
#include "view/MainView.h"

#include "../uikit/RectText.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <optional>

namespace {

using app_test::CFrameBed;
using app_test::Script;
using fvt::CMainFrame;
using fvt_test::RectText;

// The full-screen test masks the window style with these bits and expects zero, so one of them
// left behind is enough to fail it.
constexpr DWORD kSizingStyles = WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The real frame, shown where the bed put it, its settings in the bed's
// root.
class MainFrameWindowSetting : public ::testing::Test
{
protected:
    // The bed is made here and not by the fixture's constructor, so that the check of the global
    // texts runs first. A fatal failure in SetUp keeps the test body from running, which is why
    // the tests can use Frame() without asking whether it exists.
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        m_bed.emplace();
        ASSERT_TRUE(Bed().Create());
    }

    CMainFrame& Frame() { return Bed().Frame(); }
    // A reference to the live setting, so a test writes it before ApplySetting and reads what
    // SaveSetting stored through the same call.
    CMainFrameSetting& Setting() { return Bed().m_setting.MainFrame; }
    // In screen coordinates, the same ones the tests write into NormalBounds for this top-level
    // window.
    RECT WindowRect()
    {
        RECT rect{};
        Frame().GetWindowRect(&rect);
        return rect;
    }

    // Applies the settings and delivers the showing it posts.
    void ApplyAndShow()
    {
        Frame().ApplySetting();
        // The poll waits for the posted showing to be taken, and the pump after it handles what
        // the showing itself posted. A fatal failure here leaves this helper but not the test that
        // called it, so the test goes on to its own checks.
        ASSERT_TRUE(fvt_test::PollUntil([&] { return !Frame().IsShowPending(); }));
        fvt_test::PumpMessages();
    }

    // Valid only once SetUp has filled the optional.
    CFrameBed& Bed() { return *m_bed; }

    std::optional<CFrameBed> m_bed;
};

// The shown location as the test sets it.
class CFixedNaviView : public fvt::CNaviView
{
public:
    // Puts itself in the global slot and remembers the view that was there; the destructor puts
    // that one back. Two of these must therefore end in the reverse order of their making, which
    // local variables do by themselves.
    CFixedNaviView() : m_previous(fvt::GetNaviView()) { fvt::SetNaviView(this); }
    ~CFixedNaviView() { fvt::SetNaviView(m_previous); }

    fvt::CNaviPtr GetCurrentNavi() const override { return m_navi; }
    std::wstring GetCurrentItemName() const override { return m_item; }

    // Null until a test sets it, which stands for nothing being shown.
    fvt::CNaviPtr m_navi;
    std::wstring m_item;

private:
    fvt::CNaviView* m_previous;
};

}  // namespace

TEST_F(MainFrameWindowSetting, StoredBoundsAreShiftedOntoTheScreenAndEmptyOnesIgnored)
{
    // The stored rectangle is 800 wide and 600 high with its top 300 above the screen. Moving it
    // down by 300 gives 0 to 600, so the size is kept and only the position changes.
    Setting().NormalBounds = {100, -300, 900, 300};
    ApplyAndShow();
    EXPECT_EQ(RectText(WindowRect()), RectText({100, 0, 900, 600}));
    EXPECT_EQ(RectText(Frame().GetNormalRect()), RectText({100, 0, 900, 600}));

    // Three ways to be empty: no size at all, no width (300 to 300), and a bottom above the top
    // (200 to 100). The frame has to stay where the first part of the test put it, so the order of
    // the two parts matters.
    for (const RECT& bounds : {RECT{0, 0, 0, 0}, RECT{300, 200, 300, 700}, RECT{300, 200, 900, 100}}) {
        SCOPED_TRACE(RectText(bounds));
        Setting().NormalBounds = bounds;
        ApplyAndShow();
        EXPECT_EQ(RectText(WindowRect()), RectText({100, 0, 900, 600})) << "a frame of no size is never made";
    }
}

TEST_F(MainFrameWindowSetting, TheFirstShowingGivesTheViewTheKeyboardFocus)
{
    // The address bar's dialog takes the focus when it is made.
    ::SetFocus(Frame().GetAddressBarWindow());
    ApplyAndShow();
    EXPECT_EQ(::GetFocus(), Frame().GetMainView()->m_hWnd) << "keys would not reach the view";
}

TEST_F(MainFrameWindowSetting, TwoAppliesBeforeTheShowingOpenOnce)
{
    Frame().ApplySetting();
    Frame().ApplySetting();
    EXPECT_EQ(Script().CountSlot(fvt::kInitOpenSlot), 0u) << "the showing comes through the message loop";
    // The poll stops at the first open, and the pump after it gives a second posted showing the
    // chance to be counted too. The third apply then finds a frame already shown and must not open
    // again, so the count stays at 1.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return Script().CountSlot(fvt::kInitOpenSlot) > 0; }));
    fvt_test::PumpMessages();
    ApplyAndShow();
    EXPECT_EQ(Script().CountSlot(fvt::kInitOpenSlot), 1u);
}

// Counts the full-screen switches it hears of.
class CSwitchCounter : public CEventListener
{
public:
    // Keeps the sender as the bare pointer it gets, for the test to compare by address.
    void OnEvent(void* sender, void* argument) override
    {
        EXPECT_EQ(argument, nullptr);
        m_sender = sender;
        ++m_count;
    }
    void* m_sender = nullptr;
    int m_count = 0;
};

TEST_F(MainFrameWindowSetting, FullScreenStartsFromTheStoredBoundsAndLeavesToThem)
{
    // Taken before the switch, so that leaving full screen is compared with the whole style and
    // not just with the sizing bits.
    const DWORD style = Frame().GetStyle();
    auto switches = std::make_shared<CSwitchCounter>();
    Frame().m_fullScreenListeners.Add(switches);
    Setting().FullScreen = true;
    Setting().NormalBounds = {200, 100, 800, 500};
    ApplyAndShow();
    ASSERT_TRUE(Frame().IsFullScreen());
    MONITORINFOEXW monitor;
    ASSERT_TRUE(GetMonitorInfoFromWindow(Frame().m_hWnd, MONITOR_DEFAULTTONEAREST, monitor));
    // The whole monitor is expected, not the work area, so the window also covers the taskbar.
    EXPECT_EQ(RectText(WindowRect()), RectText(monitor.rcMonitor));
    EXPECT_EQ(Frame().GetStyle() & kSizingStyles, 0u);

    EXPECT_EQ(switches->m_count, 1);
    // The sender arrives as void*, which compares addresses only. A base class part can lie at
    // another address than the whole frame, so the frame is cast to CFullScreen before the
    // comparison.
    EXPECT_EQ(switches->m_sender, static_cast<CMainFrame::CFullScreen*>(&Frame()));
    // The command toggles: the start was the first switch and this one is the second, with the
    // count going from 1 to 2.
    Bed().Command(ID_FULLSCREEN);
    EXPECT_EQ(switches->m_count, 2) << "the command bar hears both switches";
    EXPECT_FALSE(Frame().IsFullScreen());
    EXPECT_EQ(Frame().GetStyle(), style);
    EXPECT_EQ(RectText(WindowRect()), RectText({200, 100, 800, 500}));
}

// The last z-order the frame was asked for: Wine 8 never sets the topmost
// flag of a window that owns popups (the frame owns the view's notice), so
// the request is what can be read back here.
class CZOrderRecorder
{
public:
    // The subclass holds the address of this object as its data, so the recorder must stay in
    // place and go before the window does. As a local of the test it ends before the fixture's
    // bed. Removal needs the same procedure and id 1 that were used to install it.
    explicit CZOrderRecorder(HWND window) : m_window(window)
    {
        ::SetWindowSubclass(m_window, &Record, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~CZOrderRecorder() { ::RemoveWindowSubclass(m_window, &Record, 1); }

    // Whether the last request put the frame among the topmost windows.
    bool TopMost() const { return m_last == HWND_TOPMOST; }

private:
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR self)
    {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // The message is compared first because lParam points to a WINDOWPOS only for this one.
        // With SWP_NOZORDER the hwndInsertAfter field has no meaning, and a request to go behind
        // some other window does not change the topmost state, so neither is recorded.
        if (message == WM_WINDOWPOSCHANGING && !(pos->flags & SWP_NOZORDER)
            && (pos->hwndInsertAfter == HWND_TOPMOST || pos->hwndInsertAfter == HWND_NOTOPMOST))
            reinterpret_cast<CZOrderRecorder*>(self)->m_last = pos->hwndInsertAfter;
        // Passed on whether or not it was recorded, so the frame behaves as it would without the
        // recorder.
        return ::DefSubclassProc(window, message, wParam, lParam);
    }

    HWND m_window;
    // Starts as not topmost, so a frame that never makes a request reads as an ordinary window.
    HWND m_last = HWND_NOTOPMOST;
};

TEST_F(MainFrameWindowSetting, TopMostFollowsTheSettingsAndFullScreen)
{
    const CZOrderRecorder zOrder(Bed().Window());
    struct
    {
        // The first two are settings, the last two the expected state in a window and in full
        // screen. TopMost holds in both; TopMostOnFullscreen adds the topmost state in full screen
        // alone, as the second case shows with false and then true.
        bool topMost, onFullScreen, windowed, fullScreen;
    } const cases[] = {
        {false, false, false, false},
        {false, true, false, true},
        {true, false, true, true},
        {true, true, true, true},
    };
    // One recorder serves the whole table, so a state from an earlier step stays until the frame
    // asks for another. In the second case, leaving full screen passes only if the frame really
    // asks to be taken out of the topmost windows.
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "TopMost " << test.topMost << " on full screen " << test.onFullScreen);
        Setting().TopMost = test.topMost;
        Setting().TopMostOnFullscreen = test.onFullScreen;
        ApplyAndShow();
        EXPECT_EQ(zOrder.TopMost(), test.windowed);
        Frame().SetFullScreen(true);
        EXPECT_EQ(zOrder.TopMost(), test.fullScreen);
        Frame().SetFullScreen(false);
        EXPECT_EQ(zOrder.TopMost(), test.windowed);
    }
}

TEST_F(MainFrameWindowSetting, MaximisedStartRestoresToTheStoredBounds)
{
    Setting().Maximized = true;
    Setting().NormalBounds = {150, 120, 750, 520};
    ApplyAndShow();
    ASSERT_TRUE(::IsZoomed(Frame().m_hWnd));
    // Sent rather than posted, so the restore has been handled when the next line looks at the
    // window.
    Frame().SendMessageW(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(::IsZoomed(Frame().m_hWnd));
    EXPECT_EQ(RectText(WindowRect()), RectText({150, 120, 750, 520}));
}

TEST_F(MainFrameWindowSetting, SaveStoresTheWindowThePinsAndTheShownPlace)
{
    // A plain child window stands in for the side bar. Its parent is the frame, so it is destroyed
    // together with the frame.
    const HWND bar = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 100, Bed().Window(), nullptr,
                                       nullptr, nullptr);
    Frame().AddAutoHideBar(CMainFrame::kSideBar, bar, CAutoHideManager::EDGE_LEFT);
    Frame().SetSidePanelPinned(true);
    // Set to the opposite of what the save must write, so that a save which leaves the flag alone
    // is noticed.
    Setting().IsScrollPinned = true;
    // Position and size become the rectangle 120, 130, 620, 530 expected below: 120 + 500 and 130
    // + 400.
    Frame().SetWindowPos(nullptr, 120, 130, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);

    CFixedNaviView view;
    view.m_navi = std::make_shared<fvt::CNavi>();
    view.m_navi->Set(L"C:\\pictures", L"");
    view.m_navi->m_sortType = fvt::SortType::FILE_SIZE;
    view.m_navi->m_searchFilter = std::make_shared<fvt::CSearchText>(true, 0, L"", L"cat");
    view.m_item = L"b.png";
    fvt::CSearchText& filter = Bed().m_setting.InitialPath.SearchFilter;

    // Not fixed, the path becomes the folder joined with the shown item, and the pattern and flags
    // come from the current search. Fixed, the path is kept, the pattern is emptied and the flags
    // stay. The sort type and the filter's use flag are stored in both cases.
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "Fixed" : "not Fixed");
        CInitialPathSetting& initial = Bed().m_setting.InitialPath;
        initial.Fixed = fixed;
        // Written again on each pass, because the save of the pass before has changed these
        // fields.
        initial.Path = L"D:\\kept";
        initial.SortType = fvt::SortType::FNAME;
        // Saved by an earlier run as not in use, with the user's choice of
        // an inverted plain-text search.
        filter.Set(false, fvt::SearchTextFlags::NOT | fvt::SearchTextFlags::ESCAPE_REGEX, L"", L"old");
        Frame().SaveSetting();
        EXPECT_FALSE(Setting().Maximized);
        EXPECT_FALSE(Setting().FullScreen);
        EXPECT_EQ(RectText(Setting().NormalBounds), RectText({120, 130, 620, 530}));
        EXPECT_TRUE(Setting().IsSidePinned);
        EXPECT_FALSE(Setting().IsScrollPinned) << "the scroll panel's own flag";
        EXPECT_EQ(initial.Path, fixed ? L"D:\\kept" : L"C:\\pictures\\b.png");
        EXPECT_EQ(filter.GetPattern(), fixed ? L"" : L"cat");
        EXPECT_TRUE(filter.GetUse()) << "the next typed search would not filter";
        EXPECT_EQ(filter.GetFlags(), fixed ? fvt::SearchTextFlags::NOT | fvt::SearchTextFlags::ESCAPE_REGEX : 0u)
            << "without a search the template keeps the user's flags";
        EXPECT_EQ(initial.SortType, fvt::SortType::FILE_SIZE);
    }
}

TEST_F(MainFrameWindowSetting, SaveWithNothingShownKeepsTheInitialPath)
{
    // Its navi stays null, so the save finds no place to store and must leave both the path and
    // the pattern as they were. Fixed is not touched here.
    CFixedNaviView view;
    CInitialPathSetting& initial = Bed().m_setting.InitialPath;
    initial.Path = L"D:\\kept";
    initial.SearchFilter.SetPattern(L"old");
    Frame().SaveSetting();
    EXPECT_EQ(initial.Path, L"D:\\kept");
    EXPECT_EQ(initial.SearchFilter.GetPattern(), L"old");
}

// At the program's start the bars the settings leave hidden come after the
// first showing and its open, with their settings and the place then shown.
TEST(MainFrameDeferredBars, HiddenBarsComeAfterTheShowingAndTakeThePlaceShown)
{
    ASSERT_GLOBAL_TEXTS();
    CFrameBed bed;
    CMainFrameSetting& setting = bed.m_setting.MainFrame;
    // The play panel is the one pinned bar here, which lets the test tell bars made with the frame
    // from those made later.
    setting.IsMenuPinned = setting.IsSidePinned = false;
    setting.IsPlayPinned = true;
    setting.SidePanelWidth = 123;
    CMainFrame& frame = bed.Frame();
    // Has to be set before Create, which is where the frame decides whether to make the unpinned
    // bars.
    frame.m_deferHiddenBars = true;
    ASSERT_TRUE(bed.Create());
    EXPECT_TRUE(frame.GetPlayPanel()->IsWindow()) << "a pinned bar is made with the frame";
    EXPECT_FALSE(frame.GetSidePanel()->IsWindow());
    EXPECT_FALSE(frame.GetMenuPanel()->IsWindow());
    EXPECT_FALSE(frame.GetAddressBar()->IsWindow());

    // Declared after the bed, so the earlier view is back in the global slot before the frame is
    // destroyed. The place is set after Create and before ApplySetting, so the late bars can have
    // it only from the time of the showing.
    CFixedNaviView shown;
    shown.m_navi = std::make_shared<fvt::CNavi>();
    shown.m_navi->Set(L"C:\\windows", L"");
    frame.ApplySetting();
    // The flag is cleared when the waiting bars have been made. That happens in the message loop,
    // so it is polled for and not read straight after ApplySetting.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !frame.m_deferHiddenBars; }));
    EXPECT_EQ(Script().CountSlot(fvt::kInitOpenSlot), 1u);
    for (const HWND bar : {frame.GetSidePanel()->m_hWnd, frame.GetMenuPanel()->m_hWnd,
                           frame.GetCommandBar()->m_hWnd, frame.GetAddressBar()->m_hWnd})
        EXPECT_TRUE(::IsWindow(bar));
    RECT side{};
    frame.GetSidePanel()->GetWindowRect(&side);
    EXPECT_EQ(side.right - side.left, 123) << "the late bar has its settings";
    EXPECT_FALSE(frame.IsSidePanelPinned());
    EXPECT_TRUE(frame.IsPlayPanelPinned());
    EXPECT_EQ(frame.GetAddressBar()->GetPathText(), L"C:\\windows") << "the open came before the bar";
    // An item with a parent lies below the tree's root, so the selection has moved on to a real
    // folder. It may take some more messages to get there, hence the poll.
    fvt::CFolderView& tree = frame.GetSidePanel()->GetSideTab().GetFolderView();
    EXPECT_TRUE(fvt_test::PollUntil([&] { return tree.GetParentItem(tree.GetSelectedItem()) != nullptr; }))
        << "the parent command would start from the desktop";
    EXPECT_EQ(::GetFocus(), frame.GetMainView()->m_hWnd) << "the address bar took the keys";
}

// A key that comes while they wait for the first page makes the rest of them
// at once: the command it runs may need one.
TEST(MainFrameDeferredBars, AKeyMakesThoseStillWaitingAtOnce)
{
    ASSERT_GLOBAL_TEXTS();
    CFrameBed bed;
    CMainFrameSetting& setting = bed.m_setting.MainFrame;
    setting.IsMenuPinned = setting.IsSidePinned = setting.IsPlayPinned = false;
    CMainFrame& frame = bed.Frame();
    frame.m_deferHiddenBars = true;
    ASSERT_TRUE(bed.Create());
    ASSERT_FALSE(frame.GetSidePanel()->IsWindow());
    // The messages are built by hand and given straight to PreTranslateMessage. ApplySetting is
    // never called and no loop is run in between, so the bars can come from nothing but the key.
    MSG input{};
    input.hwnd = frame.GetMainView()->m_hWnd;
    input.message = WM_MOUSEMOVE;
    frame.PreTranslateMessage(&input);
    EXPECT_TRUE(frame.m_deferHiddenBars) << "a move of the mouse is no input for them";
    input.message = WM_KEYDOWN;
    // Shift alone is enough: the frame does not wait to learn whether the key belongs to a
    // command.
    input.wParam = VK_SHIFT;
    frame.PreTranslateMessage(&input);
    EXPECT_FALSE(frame.m_deferHiddenBars);
    for (const HWND bar : {frame.GetSidePanel()->m_hWnd, frame.GetMenuPanel()->m_hWnd,
                           frame.GetPlayPanel()->m_hWnd, frame.GetAddressBar()->m_hWnd})
        EXPECT_TRUE(::IsWindow(bar));
}

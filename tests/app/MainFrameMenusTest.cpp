/*
 * Runs the real main frame with its menu panel, command bar, popups and message loop, using
 * commands, sent messages and posted keys. The fixture registers its loop with _Module before it
 * creates the frame, because the frame puts its filter and idle handler into that loop, and it
 * destroys the frame before it removes the loop. Results are read from the update states, the
 * command runs that the shared script records, the bar's buttons and the keyboard focus. Where a
 * popup runs a loop of its own, a timer feeds the test's next steps into it.
 */
#include "FrameBed.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"

#include "AppTestSupport.h"
#include "app/CommandBar.h"
#include "app/MenuPanel.h"
#include "atl/AtlApp.h"
#include "atl/AtlImageList.h"
#include "support/MessagePump.h"
#include "support/TimerSteps.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/menus/PopupMenu.h"
#include "uikit/menus/ToolBarResource.h"
#include "view/MainView.h"
#include "view/ViewClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace {

using app_test::CFrameBed;
using app_test::Script;

// Zero-based position in the main menu, used both to find the popup and as the low word of lParam
// in WM_INITMENUPOPUP.
constexpr int kBookmarkPopup = 6;

// The real frame on the bed, registered with a loop of this thread.
class MainFrameMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        ASSERT_TRUE(_Module.AddMessageLoop(&m_loop));
        m_bed.emplace();
        ASSERT_TRUE(Bed().Create());
    }
    void TearDown() override
    {
        // Left to the fixture's destructor, the frame would go only after TearDown, when the loop
        // is no longer registered.
        m_bed.reset();
        _Module.RemoveMessageLoop();
    }

    CFrameBed& Bed() { return *m_bed; }
    fvt::CMainFrame& Frame() { return Bed().Frame(); }
    fvt::CCommandBar& Bar() { return *Frame().GetCommandBar(); }
    fvt::CMenuPanel& Panel() { return *Frame().GetMenuPanel(); }
    HMENU BookmarkPopup() { return GetSubMenu(Bar().GetMenu(), kBookmarkPopup); }

    WTL::CMessageLoop m_loop;
    std::optional<CFrameBed> m_bed;
};

}  // namespace

TEST_F(MainFrameMenus, TheMainMenuLivesInTheCommandBarOfTheMenuPanel)
{
    // The window has no menu of its own. The command bar holds it instead, with one button for
    // each top-level item.
    EXPECT_EQ(GetMenu(Bed().Window()), nullptr);
    ASSERT_TRUE(Bar().IsWindow());
    EXPECT_EQ(Bar().GetButtonCount(), GetMenuItemCount(Bar().GetMenu()));
    ASSERT_TRUE(Panel().IsWindow());
    EXPECT_EQ(Panel().IdToIndex(fvt::CMenuPanel::kCommandBarBand), 0);
    EXPECT_TRUE(Panel().GetBandStyle(0) & RBBS_NOGRIPPER);
    EXPECT_EQ(Frame().GetAutoHide().At(fvt::CMainFrame::kMenuBar)->m_hBar, Panel().m_hWnd);
    EXPECT_EQ(Frame().GetAutoHide().At(fvt::CMainFrame::kMenuBar)->m_edge, CAutoHideManager::EDGE_TOP);
}

TEST_F(MainFrameMenus, TheCommandBarsBandIsAsHighAsItsButtons)
{
    Frame().UpdateLayout(true);
    SIZE size{};
    // TB_GETMAXSIZE gives the total size of the visible buttons; its height is what the band has
    // to give the bar, no more and no less.
    Bar().SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    RECT bar{};
    Bar().GetWindowRect(&bar);
    EXPECT_EQ(bar.bottom - bar.top, size.cy);
}

TEST_F(MainFrameMenus, TheFilterAndIdleHandlerAreInTheLoopUntilDestroy)
{
    // The loop's idle pass reaches the frame: the empty slot's id greys.
    Frame().UIEnable(ID_PAGE_DOWN, TRUE);
    m_loop.OnIdle(0);
    EXPECT_TRUE(Frame().UIGetState(ID_PAGE_DOWN) & WTL::UPDUI_DISABLED);
    EXPECT_FALSE(Frame().UIGetState(ID_PAGE_UP) & WTL::UPDUI_DISABLED);

    Bed().DestroyAndTakeQuit();
    // Enabled by hand again, so an idle handler still in the loop would grey it a second time. The
    // frame object outlives its window, so its states can still be read here.
    Frame().UIEnable(ID_PAGE_DOWN, TRUE);
    m_loop.OnIdle(0);
    EXPECT_FALSE(Frame().UIGetState(ID_PAGE_DOWN) & WTL::UPDUI_DISABLED) << "removed";
}

TEST_F(MainFrameMenus, ApplyingTheSettingsEndsWithAnIdlePass)
{
    Frame().UIEnable(ID_PAGE_DOWN, TRUE);
    // No pass of the loop is run in this test, so the greying has to come from ApplySetting
    // itself.
    Frame().ApplySetting();
    EXPECT_TRUE(Frame().UIGetState(ID_PAGE_DOWN) & WTL::UPDUI_DISABLED);
}

TEST_F(MainFrameMenus, FullScreenIsMarkedAndTheBarShowsFourButtons)
{
    Frame().ApplySetting();
    Bed().Command(ID_FULLSCREEN);
    // No loop is running here, so the idle pass that brings the check mark up to date is called
    // directly.
    Frame().OnIdle();
    EXPECT_TRUE(Frame().UIGetState(ID_FULLSCREEN) & WTL::UPDUI_CHECKED);
    EXPECT_EQ(Bar().GetShownButtons().size(), 4u);
    EXPECT_EQ(Bar().GetCaptionButton(fvt::CCommandBar::kFullScreen)->m_imageId, MAKEINTRESOURCEW(324));
    Bed().Command(ID_FULLSCREEN);
    Frame().OnIdle();
    EXPECT_FALSE(Frame().UIGetState(ID_FULLSCREEN) & WTL::UPDUI_CHECKED);
    EXPECT_EQ(Bar().GetShownButtons().size(), 2u);
}

TEST_F(MainFrameMenus, ThePinButtonTogglesTheMenuPanel)
{
    const bool pinned = Frame().IsMenuPanelPinned();
    Bar().GetCaptionButton(fvt::CCommandBar::kPin)->OnClick(nullptr);
    EXPECT_NE(Frame().IsMenuPanelPinned(), pinned);
    RECT panel{};
    Panel().GetWindowRect(&panel);
    RECT view{};
    Frame().GetMainView()->GetWindowRect(&view);
    // Holds for either starting state: the view has to begin below the panel exactly when the
    // panel is pinned, and overlap it when not.
    EXPECT_EQ(view.top >= panel.bottom, Frame().IsMenuPanelPinned()) << "a pinned panel takes its room";
}

TEST_F(MainFrameMenus, OpeningTheBookmarkPopupRunsItsSlotThenTheStatesApply)
{
    const HMENU bookmarks = BookmarkPopup();
    ASSERT_TRUE(bookmarks);
    // An item of the map, as a rebuild might leave one.
    AppendMenuW(bookmarks, MF_STRING, ID_PAGE_DOWN, L"mapped");
    // Disabled in the frame's state map only. The new menu item itself is still enabled, so a grey
    // item after the message shows that the states were applied to this popup.
    Frame().UIEnable(ID_PAGE_DOWN, FALSE);
    Frame().SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(bookmarks), kBookmarkPopup);
    EXPECT_EQ(Script().CountSlot(fvt::kBookmarkMenuSlot), 1u);
    // Adding 0u makes the constant unsigned like the left side, so the comparison does not mix
    // signed and unsigned.
    EXPECT_EQ(GetMenuState(bookmarks, ID_PAGE_DOWN, MF_BYCOMMAND) & MF_GRAYED, 0u + MF_GRAYED)
        << "the states reached the popup";
    DeleteMenu(bookmarks, ID_PAGE_DOWN, MF_BYCOMMAND);

    const HMENU other = GetSubMenu(Bar().GetMenu(), 0);
    Frame().SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(other), 0);
    // A high word of TRUE marks the popup as the window menu, so position 6 does not mean the
    // bookmark popup there. The count stays at 1 after both messages.
    Frame().SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(bookmarks), MAKELPARAM(kBookmarkPopup, TRUE));
    EXPECT_EQ(Script().CountSlot(fvt::kBookmarkMenuSlot), 1u) << "only the bookmark popup, not as a window menu";
}

TEST_F(MainFrameMenus, ASentDpiChangeReloadsTheButtonIcons)
{
    Frame().ApplySetting();
    // Lets a pending paint happen first, so that the icons can be loaded; a null image after the
    // DPI change then means it was dropped.
    Bar().UpdateWindow();
    RECT rect{};
    Frame().GetWindowRect(&rect);
    // The suggested rectangle is the frame's present one, so taking it over does not move or
    // resize the frame.
    Frame().SendMessage(WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(Bar().GetCaptionButton(fvt::CCommandBar::kPin)->m_image, nullptr) << "dropped, reloaded on paint";
}

TEST_F(MainFrameMenus, AShortcutKeyRunsItsCommandThroughTheLoop)
{
    // The settings' default keys: PageUp runs ID_PAGE_UP.
    Frame().ApplySetting();
    SetFocus(Frame().GetMainView()->m_hWnd);
    BYTE keys[256]{};
    SetKeyboardState(keys);
    // Clears what was recorded before, so that the count at the end comes from the key alone.
    Script().runs.clear();
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_PRIOR, 1);
    // Posted after the key, so the key has been handled once this marker comes out of the queue.
    // The loop is written out here because it has to stop at the marker.
    PostMessageW(Bed().Window(), WM_APP + 77, 0, 0);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_APP + 77) {
        // True means that the loop's filters used the message up, as with a key that became a
        // command; it must not be dispatched then.
        if (!m_loop.PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    EXPECT_EQ(Script().CountSlot(fvt::kPageUpSlot), 1u);
}

TEST_F(MainFrameMenus, AButtonsTooltipGivesTheShortName)
{
    NMTTDISPINFOW info{};
    info.hdr = {Bar().m_hWnd, ID_FULLSCREEN, TTN_GETDISPINFOW};
    Frame().SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    // The struct starts zeroed, so a text found here was put in by the handler.
    ASSERT_TRUE(info.lpszText);
    EXPECT_STREQ(info.lpszText, L"Full screen");
}

TEST_F(MainFrameMenus, ARightButtonChoiceCountsOnceAndOnlyForAMenusCommand)
{
    // A reference to the popup menu's own flag, so the test can set it as a right-button choice
    // would and later see that it was cleared.
    bool& chosen = Bar().GetPopupMenu()->m_rightButtonChosen;
    chosen = true;
    EXPECT_FALSE(Frame().IsRightButtonMenuCommand()) << "no command is being handled";
    Script().runs.clear();
    Bed().Command(ID_PAGE_UP);
    Bed().Command(ID_PAGE_UP);  // a later menu's choice does not inherit it
    chosen = true;
    Frame().SendMessage(WM_COMMAND, MAKEWPARAM(ID_PAGE_UP, 1), 0);  // a shortcut key
    Frame().SendMessage(WM_COMMAND, MAKEWPARAM(ID_PAGE_UP, BN_CLICKED), reinterpret_cast<LPARAM>(Bar().m_hWnd));
    Bed().Command(ID_PAGE_UP);
    std::vector<bool> seen;
    for (const app_test::CCommandRun& run : Script().runs)
        seen.push_back(run.rightButton);
    // The first menu command takes the flag and the second finds it cleared. After it is set
    // again, the shortcut key (code 1) and the control's notification (lParam not zero) both
    // report false without using it up, so the last menu command still gets true.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_FALSE(Frame().IsRightButtonMenuCommand());
    EXPECT_FALSE(chosen);
}

TEST_F(MainFrameMenus, TheMenusCarryTheToolbarsIconsAtTheFramesDpi)
{
    const auto& popup = Bar().GetPopupMenu();
    ASSERT_TRUE(popup->HasImages());
    EXPECT_EQ(popup->GetImageList()->GetImageCount(), 18);
    EXPECT_GE(popup->GetToolBar()->FindCommand(ID_FULLSCREEN), 0);
    // The bar listens for DPI changes from the first applied settings on.
    Frame().ApplySetting();
    RECT rect{};
    Frame().GetWindowRect(&rect);
    Frame().SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&rect));
    SIZE size{};
    popup->GetImageList()->GetIconSize(size);
    // 24 at 144 DPI is 16 scaled by 144 / 96. The count below stays 18, so the list was made anew
    // at the larger size without losing an icon.
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(popup->GetImageList()->GetImageCount(), 18);
}

TEST_F(MainFrameMenus, EveryMouseMessageTheLoopSeesShowsThePointerOverTheViewAgain)
{
    DWORD now = 100000;
    fvt::SetViewClock([&now] { return now; });
    struct CClockScope
    {
        // Puts the real clock back when the test ends, also when an ASSERT leaves early. It is
        // destroyed before the time variable, which the clock lambda holds by reference.
        ~CClockScope() { fvt::SetViewClock({}); }
    } clock;
    fvt::CMainView& view = *Frame().GetMainView();
    // One update with true at 100000 and one with false 60000 ms later stand for a mouse that
    // moved and then lay still for a minute.
    view.UpdateCursorAutoHide(true);
    now += 60000;
    view.UpdateCursorAutoHide(false);
    ASSERT_TRUE(view.IsCursorHidden()) << "the default hides the pointer of a still mouse";

    MSG key{view.m_hWnd, WM_KEYDOWN, 'Q', 1, 0, {}};
    m_loop.PreTranslateMessage(&key);
    EXPECT_TRUE(view.IsCursorHidden()) << "a key is no move";
    MSG move{view.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, {}};
    // The message is only shown to the loop's filters and not dispatched, so the view's own
    // handling of the move cannot be what brings the pointer back.
    EXPECT_FALSE(m_loop.PreTranslateMessage(&move)) << "the move goes on to the view";
    EXPECT_FALSE(view.IsCursorHidden());
}

namespace {

// Hands the posted messages through the loop as a user's keys go: the
// menu bar's hook, the frame's filter, then the window; until the marker.
void RunPosted(WTL::CMessageLoop& loop, HWND marker)
{
    ::PostMessageW(marker, WM_APP + 77, 0, 0);
    // A message posted while this runs lands behind the marker and stays in the queue for a later
    // pump.
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_APP + 77) {
        if (!loop.PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// A point of the band's chevron, as the rebar's own hit test finds it
// along the band's middle row; none when the rebar shows no chevron there.
std::optional<POINT> ChevronPoint(HWND rebar, int band)
{
    RECT rect{};
    // Fails for a band index that does not exist, such as the -1 that IdToIndex gives for an
    // unknown id.
    if (!::SendMessageW(rebar, RB_GETRECT, static_cast<WPARAM>(band), reinterpret_cast<LPARAM>(&rect)))
        return std::nullopt;
    // Goes from right to left because the chevron sits at the right end of its band. The right
    // edge of the rectangle is exclusive, hence the start at right - 1.
    for (LONG x = rect.right - 1; x >= rect.left; --x) {
        // Built anew for each point with no flags and band -1, so an answer left from the point
        // before cannot match.
        RBHITTESTINFO hit{{x, (rect.top + rect.bottom) / 2}, 0, -1};
        ::SendMessageW(rebar, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.flags == RBHT_CHEVRON && hit.iBand == band)
            return hit.pt;
    }
    return std::nullopt;
}

// Asks the listeners whether the menu panel may hide, without hiding it. True means that one of
// them objects and the panel stays.
bool PanelHoldsItsPlace(fvt::CMainFrame& frame)
{
    bool veto = false;
    frame.GetAutoHide().At(fvt::CMainFrame::kMenuBar)->OnBeforeHide(veto);
    return veto;
}

}  // namespace

// A user who has not found the top edge gets into the menus as in any
// program: F10, or Alt pressed and let go alone, shows the hidden panel and
// puts the keyboard on its first menu, where it stays while the mouse moves
// over the picture; Esc gives the keyboard back and lets the panel hide again.
TEST_F(MainFrameMenus, F10OrALoneAltShowsTheHiddenMenuPanelWithTheKeyboardInItsBar)
{
    Frame().ApplySetting();
    ASSERT_FALSE(Frame().IsMenuPanelPinned());
    const HWND view = Frame().GetMainView()->m_hWnd;
    struct Case
    {
        const char* name;
        WPARAM key;
        LPARAM altDown;
    };
    // The KF_ flags are meant for the high word of lParam, hence the shift by 16: KF_ALTDOWN is
    // 0x2000 and becomes bit 29. Widening to LPARAM first keeps the shift of the key-up flags,
    // which reach bit 31, out of the sign bit of an int.
    for (const Case& c : {Case{"F10", VK_F10, 0}, Case{"Alt", VK_MENU, LPARAM{KF_ALTDOWN} << 16}}) {
        SCOPED_TRACE(c.name);
        // Each round starts with the panel hidden and the focus in the view, so the second key
        // cannot pass on what the first one left behind.
        Panel().ShowWindow(SW_HIDE);
        ::SetFocus(view);
        BYTE keys[256]{};
        ::SetKeyboardState(keys);
        ::PostMessageW(view, WM_SYSKEYDOWN, c.key, 1 | c.altDown);
        ::PostMessageW(view, WM_SYSKEYUP, c.key, 1 | c.altDown | (LPARAM{KF_REPEAT | KF_UP} << 16));
        RunPosted(m_loop, Bed().Window());
        EXPECT_TRUE(Panel().IsWindowVisible());
        EXPECT_TRUE(Bar().IsKeyboardMode());
        EXPECT_EQ(::GetFocus(), Bar().m_hWnd);
        EXPECT_EQ(Bar().GetHotItem(), 0);
        EXPECT_TRUE(PanelHoldsItsPlace(Frame())) << "hidden under the keyboard";
        // The mouse moving over the picture leaves the keyboard in the bar.
        for (LONG x : {40, 41}) {
            // Two different points make the second message a real move and not a repeat of the
            // same position. The point starts in client coordinates and is turned into the screen
            // coordinates that a queued message carries.
            MSG move{view, WM_MOUSEMOVE, 0, MAKELPARAM(x, 30), 0, {x, 30}};
            ::ClientToScreen(view, &move.pt);
            m_loop.PreTranslateMessage(&move);
        }
        EXPECT_TRUE(Bar().IsKeyboardMode()) << "a mouse move ended the keyboard mode";
        EXPECT_EQ(::GetFocus(), Bar().m_hWnd);

        ::PostMessageW(Bar().m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
        RunPosted(m_loop, Bed().Window());
        EXPECT_FALSE(Bar().IsKeyboardMode());
        EXPECT_EQ(::GetFocus(), view);
        EXPECT_FALSE(PanelHoldsItsPlace(Frame()));
    }
}

// In a frame too narrow for the menu bar the rebar's chevron lists the
// menus that do not fit: a click where the rebar shows it lists them, and a
// hidden menu's Alt+letter opens it from there, its first item selected.
TEST_F(MainFrameMenus, ANarrowFrameReachesTheClippedMenusThroughTheChevron)
{
    Frame().ApplySetting();
    Frame().SetMenuPanelPinned(true);
    Frame().SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    Frame().UpdateLayout(true);
    fvt_test::PumpMessages();
    const int help = Bar().GetButtonCount() - 1;
    ASSERT_TRUE(Bar().IsButtonClipped(help)) << "the frame is wide enough for every menu";
    int firstClipped = help;
    // Walks back from the last button to the first clipped one. This relies on the clipped buttons
    // forming one run at the right end; it stops at a button that fits, or at 0.
    while (firstClipped > 0 && Bar().IsButtonClipped(firstClipped - 1))
        --firstClipped;

    const qzr::CPopupMenu& popup = *Bar().GetPopupMenu();
    struct CShown
    {
        // The defaults tell a missing result from a real one: -1 items if the reading step did not
        // run, and selection -2 if no child menu was open.
        int items = -1;
        HMENU opened = nullptr;
        int selection = -2;
    };
    // What the popup showed once its posted keys had run, after the key
    // when there is one; then it closes.
    const auto showAndClose = [&](const std::function<void()>& open, WPARAM key = 0) {
        CShown shown;
        std::deque<std::function<void()>>& steps = fvt_test::TimerSteps();
        // While the popup runs its own loop the test cannot simply go on to its next line. The
        // steps are therefore run from a timer, whose ticks the popup's loop dispatches too.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, fvt_test::RunTimerStep);
        // An empty step uses up one tick, which gives the popup time to open; the one after the
        // key gives it time to act on that key.
        steps.push_back([] {});
        if (key) {
            steps.push_back([&] { ::PostMessageW(popup.m_hWnd, WM_KEYDOWN, key, 1); });
            steps.push_back([] {});
        }
        steps.push_back([&] {
            shown.items = static_cast<int>(popup.GetItems().size());
            const auto& child = popup.GetChild();
            shown.opened = child ? child->GetMenu() : nullptr;
            shown.selection = child ? child->GetSelection() : -2;
            ::PostMessageW(popup.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
        });
        open();
        // Both conditions are needed: the steps may be used up while the popup still has its
        // window, and the window is also missing before the popup opens.
        EXPECT_TRUE(fvt_test::PollUntil([&] { return steps.empty() && !popup.m_hWnd; }));
        ::KillTimer(nullptr, timer);
        // The queue is shared and its steps refer to locals of this call. Steps left over after a
        // timeout would otherwise run with dangling references.
        steps.clear();
        return shown;
    };

    // Not through RunPosted: the click runs the popup's own loop, which
    // would take the marker that ends it.
    const std::optional<POINT> chevron =
        ChevronPoint(Panel().m_hWnd, Panel().IdToIndex(fvt::CMenuPanel::kCommandBarBand));
    ASSERT_TRUE(chevron) << "the rebar shows no chevron";
    // Posted and not sent, so the call returns at once and the popup runs inside PollUntil, where
    // the timer steps can reach it.
    const auto click = [&] { Panel().PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(chevron->x, chevron->y)); };
    const CShown clicked = showAndClose(click);
    // Both ends are included: with the last menu at position 8 and the first clipped one at 5, the
    // list has 8 - 5 + 1 = 4 items.
    EXPECT_EQ(clicked.items, help - firstClipped + 1) << "one item per clipped menu";
    EXPECT_EQ(clicked.opened, nullptr);
    // Its "&Help" opens the Help menu.
    const CShown picked = showAndClose(click, 'H');
    EXPECT_EQ(picked.opened, GetSubMenu(Bar().GetMenu(), help)) << "H in the chevron's list opened the Help menu";
    EXPECT_EQ(picked.selection, 0);

    // Alt with a letter arrives as WM_SYSCHAR at the focused view, not at the bar, so it needs the
    // loop's filters to get there. That message carries a character, here a small h, while the
    // WM_KEYDOWN used above carries a key code, which for letters is the capital.
    const CShown typed = showAndClose([&] {
        ::SetFocus(Frame().GetMainView()->m_hWnd);
        BYTE keys[256]{};
        ::SetKeyboardState(keys);
        ::PostMessageW(Frame().GetMainView()->m_hWnd, WM_SYSCHAR, 'h', 1 | (KF_ALTDOWN << 16));
        RunPosted(m_loop, Bed().Window());
    });
    EXPECT_EQ(typed.opened, GetSubMenu(Bar().GetMenu(), help)) << "Alt+H opened the Help menu";
    EXPECT_EQ(typed.selection, 0);
    EXPECT_FALSE(Bar().IsKeyboardMode());
}

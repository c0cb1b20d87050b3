/*
 * Builds the menu panel, a rebar with the command bar and a plain child as its two bands, inside a
 * bare host window and checks how the bar behaves there. The host plays the frame: it collects
 * posted commands, while callbacks in the fixture answer whether it is full screen and count the
 * requests to toggle. Events that a frame would raise are fired by the tests on their own listener
 * lists, after ApplySetting has registered the bar with them. The auto-hide tests ask a real
 * manager whether the panel may hide, once from inside an open menu.
 */
#include "app/CommandBar.h"
#include "app/MainFrame.h"
#include "app/MenuPanel.h"
#include "atl/AtlFrameBars.h"
#include "foundation/EventListener.h"
#include "resources/CommandIds.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/menus/BookmarkMenu.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A resource of the test program itself: LoadMenuW below gets that program's module handle.
constexpr UINT kMainMenu = 144;
// Serves both as the expected number of buttons and, less one, as the position of the last menu.
constexpr int kMainMenuPopups = 10;

// A top-level window that writes down the commands it receives.
class CBarHost : public ATL::CWindowImpl<CBarHost>
{
public:
    DECLARE_WND_CLASS(L"FotivaMenuBarTestHost")
    BEGIN_MSG_MAP(CBarHost)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    END_MSG_MAP()

    std::vector<UINT> m_commands;

private:
    // The low word of wParam is the command id. The high word, which tells a menu from an
    // accelerator or a control, is dropped.
    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        m_commands.push_back(LOWORD(wParam));
        return 0;
    }
};

// The menu panel with the command bar on menu 144 and a test child as the
// second band, in a frame of the given width.
class MenuBarTest : public ::testing::Test
{
protected:
    // The width is the one thing that NarrowMenuBarTest changes, so the building is kept apart
    // from SetUp.
    void SetUp() override { Build(900); }
    // The host goes first and takes the panel, the bar and the second band with it, so no window
    // still uses the menu when it is destroyed. The menu was never attached to a window with
    // SetMenu, so Windows does not free it along with the host.
    void TearDown() override
    {
        if (m_host.IsWindow())
            m_host.DestroyWindow();
        if (m_menu)
            DestroyMenu(m_menu);
    }

    void Build(int width)
    {
        ASSERT_TRUE(m_host.Create(nullptr, RECT{20, 20, 20 + width, 320}, L"bar",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE));
        m_menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMainMenu));
        ASSERT_TRUE(m_menu);
        ASSERT_TRUE(m_panel.Create(m_host));
        // The state is asked for through a callback, so a test changes it by setting m_fullScreen.
        // The two toggles only count: a click leaves m_fullScreen as it was.
        m_bar.m_frameActions.isFullScreen = [this] { return m_fullScreen; };
        m_bar.m_frameActions.toggleFullScreen = [this] { ++m_fullScreenToggles; };
        m_bar.m_frameActions.toggleMenuPanelPin = [this] { ++m_pinToggles; };
        ASSERT_TRUE(m_bar.CreateInFrame(m_host, m_menu, CDpiPair{96, 96}));
        m_second = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 24, m_panel, nullptr,
                                   nullptr, nullptr);
        m_panel.AddBands(m_bar, m_second);
        RECT client{};
        m_host.GetClientRect(&client);
        // The panel is stretched to the host's client width, which is less than the width given to
        // Build by the window's borders.
        m_panel.MoveWindow(0, 0, client.right, 60);
        fvt_test::PumpMessages();
    }

    CBarHost m_host;
    HMENU m_menu = nullptr;
    fvt::CMenuPanel m_panel;
    fvt::CCommandBar m_bar;
    // A child of the panel, destroyed with it, so TearDown does not mention it.
    HWND m_second = nullptr;
    bool m_fullScreen = false;
    int m_fullScreenToggles = 0;
    int m_pinToggles = 0;
};

TEST_F(MenuBarTest, BothBandsHaveNoGripperAndTheBarOneButtonPerMenu)
{
    ASSERT_EQ(2u, m_panel.GetBandCount());
    // The bands are looked up by id, which fixes their order as well: the command bar first, the
    // address bar's place second.
    EXPECT_EQ(0, m_panel.IdToIndex(fvt::CMenuPanel::kCommandBarBand));
    EXPECT_EQ(1, m_panel.IdToIndex(fvt::CMenuPanel::kAddressBarBand));
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(m_panel.GetBandStyle(index) & RBBS_NOGRIPPER);
        EXPECT_FALSE(m_panel.GetBandStyle(index) & RBBS_GRIPPERALWAYS);
    }
    EXPECT_EQ(kMainMenuPopups, m_bar.GetButtonCount());
    EXPECT_EQ(m_menu, m_bar.GetMenu());
    EXPECT_EQ(static_cast<LONG>(fvt::CCommandBar::kStyle),
              static_cast<LONG>(m_bar.GetStyle() & fvt::CCommandBar::kStyle));
}

TEST_F(MenuBarTest, TheBandsTakeTheHeightsTheFrameGives)
{
    m_panel.SetBandHeight(0, 27);
    m_panel.SetBandHeight(1, 33);
    // There are just two bands, 0 and 1, so this index is past the end. The heights set before it
    // must come out unharmed.
    m_panel.SetBandHeight(2, 40);
    RECT first{};
    RECT second{};
    m_panel.GetRect(0, &first);
    m_panel.GetRect(1, &second);
    // The rebar adds its own borders around each child.
    EXPECT_GE(first.bottom - first.top, 27);
    EXPECT_GE(second.bottom - second.top, 33);
    RECT bar{};
    m_bar.GetWindowRect(&bar);
    // The bar itself gets exactly the height asked for, while the band around it is only known to
    // be at least that high.
    EXPECT_EQ(27, bar.bottom - bar.top);
}

TEST_F(MenuBarTest, AWindowedFrameShowsTwoCaptionButtons)
{
    const CClientButtons& shown = m_bar.GetShownButtons();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(m_bar.GetCaptionButton(fvt::CCommandBar::kFullScreen), shown[0]);
    EXPECT_EQ(m_bar.GetCaptionButton(fvt::CCommandBar::kPin), shown[1]);
    RECT client{};
    m_bar.GetClientRect(&client);
    // The pin is last in the list and touches the right edge; the next check has it fill the bar's
    // full height.
    EXPECT_EQ(client.right, shown[1]->m_rect.right) << "at the bar's right end";
    EXPECT_EQ(client.bottom - client.top, shown[1]->m_rect.bottom - shown[1]->m_rect.top);
}

// A bar about as wide as its menus: the buttons would lie over "Help", and a
// click there must open the menu, not switch to full screen.
TEST_F(MenuBarTest, CaptionButtonsNeverCoverAMenu)
{
    RECT last{};
    ASSERT_TRUE(m_bar.GetItemRect(m_bar.GetButtonCount() - 1, &last));
    RECT client{};
    m_bar.GetClientRect(&client);
    // A precondition: unless the buttons have room beside the last menu at first, their absence
    // after the bar is narrowed would prove nothing.
    ASSERT_GT(client.right - last.right, 46) << "the frame is too narrow for this test";
    const int wide = client.right;
    const int height = client.bottom;
    // Leaves 10 pixels to the right of the last menu. The position is kept, so only the width
    // changes.
    m_bar.SetWindowPos(nullptr, 0, 0, last.right + 10, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fvt_test::PumpMessages();

    // A point 4 pixels inside the last menu's right edge, at half its height, where buttons pushed
    // in from the right would lie. A negative hit test means that no button is there.
    const POINT help{last.right - 4, (last.top + last.bottom) / 2};
    for (const auto& button : m_bar.GetShownButtons()) {
        // IntersectRect gives false for an empty rectangle too, so a button passes either by lying
        // elsewhere or by having no size.
        RECT overlap{};
        EXPECT_FALSE(::IntersectRect(&overlap, &button->m_rect, &last)) << "a caption button covers the last menu";
    }
    EXPECT_LT(m_bar.GetShownButtons().HitTest(help), 0);

    // Wide again, they come back.
    m_bar.SetWindowPos(nullptr, 0, 0, wide, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fvt_test::PumpMessages();
    ASSERT_EQ(2u, m_bar.GetShownButtons().size());
    const RECT& pin = m_bar.GetShownButtons()[1]->m_rect;
    // The count alone would not do, because a button may be in the list with an empty rectangle.
    EXPECT_GT(pin.right - pin.left, 0) << "the pin stays hidden";
}

TEST_F(MenuBarTest, FullScreenShowsFourCaptionButtonsWithTheLeavingIcon)
{
    CEventListenerList dpi;
    CEventListenerList fullScreen;
    std::vector<CIsInputKey*> keys;
    m_bar.ApplySetting(dpi, fullScreen, keys);
    // Set before the event is fired: the event carries two null arguments and no state, so the bar
    // has to ask isFullScreen for it.
    m_fullScreen = true;
    fullScreen.Fire(nullptr, nullptr);

    const CClientButtons& shown = m_bar.GetShownButtons();
    ASSERT_EQ(4u, shown.size());
    const int order[] = {fvt::CCommandBar::kMinimize, fvt::CCommandBar::kFullScreen, fvt::CCommandBar::kExit,
                         fvt::CCommandBar::kPin};
    for (size_t index = 0; index < 4; ++index)
        EXPECT_EQ(m_bar.GetCaptionButton(order[index]), shown[index]) << index;
    // MAKEINTRESOURCEW turns a number into a pointer value, so this compares the ids 324 and,
    // after leaving, 322, not any text.
    EXPECT_EQ(MAKEINTRESOURCEW(324), m_bar.GetCaptionButton(fvt::CCommandBar::kFullScreen)->m_imageId);

    m_fullScreen = false;
    fullScreen.Fire(nullptr, nullptr);
    EXPECT_EQ(2u, m_bar.GetShownButtons().size());
    EXPECT_EQ(MAKEINTRESOURCEW(322), m_bar.GetCaptionButton(fvt::CCommandBar::kFullScreen)->m_imageId);
}

TEST_F(MenuBarTest, ThePinAndFullScreenButtonsAskTheFrame)
{
    m_bar.GetCaptionButton(fvt::CCommandBar::kPin)->OnClick(nullptr);
    m_bar.GetCaptionButton(fvt::CCommandBar::kFullScreen)->OnClick(nullptr);
    EXPECT_EQ(1, m_pinToggles);
    EXPECT_EQ(1, m_fullScreenToggles);
}

TEST_F(MenuBarTest, TheExitButtonPostsAppExit)
{
    m_bar.GetCaptionButton(fvt::CCommandBar::kExit)->OnClick(nullptr);
    // The command is posted, so it reaches the host only when the loop runs. A plain check right
    // after the click would find the list empty.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !m_host.m_commands.empty(); }));
    EXPECT_EQ(UINT{ID_APP_EXIT}, m_host.m_commands.front());
}

TEST_F(MenuBarTest, TheBookmarkMenuTakesLinkFilesOnly)
{
    // The outer parentheses are needed: without them the preprocessor would take the commas
    // between the braces as separating arguments of the macro.
    EXPECT_EQ((CTokenList{L"lnk", L"url", L"txtlnk"}), m_bar.m_bookmarkMenu->m_extensions);
}

TEST_F(MenuBarTest, TheBarKeepsItsKeysWhileFocused)
{
    EXPECT_TRUE(m_bar.IsOwnWindow(m_bar));
    EXPECT_FALSE(m_bar.IsOwnWindow(m_second));
    struct Case
    {
        UINT key;
        UINT modifiers;
        bool own;
    };
    // Plain and shifted letters belong to the bar, as do Escape and Ctrl with an arrow. Ctrl+A and
    // F5 are not claimed, so they stay free for the program's commands.
    const Case cases[] = {
        {'A', 0, true},          {'A', MODIFIER_SHIFT, true}, {'A', MODIFIER_CTRL, false},
        {VK_LEFT, MODIFIER_CTRL, true}, {VK_ESCAPE, 0, true}, {VK_F5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.own, m_bar.IsInputKey(c.key, c.modifiers));
    }
}

TEST_F(MenuBarTest, ApplyingSettingsRegistersOnce)
{
    CEventListenerList dpi;
    CEventListenerList fullScreen;
    std::vector<CIsInputKey*> keys;
    m_bar.ApplySetting(dpi, fullScreen, keys);
    // Applied a second time with the same lists: a bar that added itself on each call would stand
    // in keys twice.
    m_bar.ApplySetting(dpi, fullScreen, keys);
    EXPECT_EQ((std::vector<CIsInputKey*>{&m_bar}), keys);

    // After a DPI change the buttons reload their icons at their next paint.
    auto& pin = *m_bar.GetCaptionButton(fvt::CCommandBar::kPin);
    // A paint that is due is done before the event. If it came after, the icon would be loaded
    // again and m_image would not be null at the check.
    m_bar.UpdateWindow();
    fvt::CDpiChange change{144, 144, {}};
    dpi.Fire(nullptr, &change);
    EXPECT_EQ(nullptr, pin.m_image);
}

TEST_F(MenuBarTest, ThePanelStaysWhileItsBarHoldsTheMouse)
{
    CAutoHideManager manager(m_host, m_panel);
    m_panel.ApplySetting(&manager, &m_bar);
    // Repeated on purpose, as settings can be applied more than once; the answers below have to be
    // the same as after a single call.
    m_panel.ApplySetting(&manager, &m_bar);
    bool veto = false;
    manager.OnBeforeHide(veto);
    EXPECT_FALSE(veto);

    // The captured window is a child of the panel and not the panel itself, so the veto has to
    // look at descendants as well.
    SetCapture(m_second);
    manager.OnBeforeHide(veto);
    EXPECT_TRUE(veto) << "the capture is inside the panel";
    ReleaseCapture();

    // The flag is passed by reference and is still true from the call before. It is reset because
    // the manager is not expected to clear it.
    veto = false;
    // The host holds the capture now. It is the panel's parent and not inside it, so hiding is
    // allowed.
    SetCapture(m_host);
    manager.OnBeforeHide(veto);
    EXPECT_FALSE(veto);
    ReleaseCapture();
}

// Looks at the panel's veto from inside the open menu's own loop, which
// dispatches timers, then closes the menu.
struct CVetoProbe
{
    fvt::CCommandBar* bar = nullptr;
    CAutoHideManager* manager = nullptr;
    bool vetoed = false;
    bool done = false;

    // A timer procedure gets no pointer of the caller's, so the probe is reached through this
    // static. The test sets it before starting the timer and clears it after stopping it.
    static inline CVetoProbe* s_probe = nullptr;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        CVetoProbe* probe = s_probe;
        // Ticks that come before the menu has a window, or after the probe has done its work, do
        // nothing. The veto is therefore asked for once, while the menu is open.
        if (!probe || probe->done || !probe->bar->GetPopupMenu()->m_hWnd)
            return;
        probe->manager->OnBeforeHide(probe->vetoed);
        probe->done = true;
        // Posted, so that this callback has returned to the menu's loop before Escape closes the
        // menu.
        PostMessageW(probe->bar->GetPopupMenu()->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
    }
};

TEST_F(MenuBarTest, ThePanelStaysWhileAMenuOfItsBarIsOpen)
{
    CAutoHideManager manager(m_host, m_panel);
    m_panel.ApplySetting(&manager, &m_bar);
    CVetoProbe probe{&m_bar, &manager};
    CVetoProbe::s_probe = &probe;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, CVetoProbe::Tick);
    // Posted because an open menu runs a loop of its own: a sent message would return only once
    // the menu had closed. This way the menu opens inside the poll below.
    m_bar.PostMessage(WTL::CCommandBarCtrlBase::GetAutoPopupMessage(), 0, 1);
    const bool closed = fvt_test::PollUntil([&] { return probe.done && !m_bar.IsMenuActive(); });
    // The timer and the static pointer are cleared before the fatal check, which would otherwise
    // leave the test with a pointer to a probe that no longer exists.
    KillTimer(nullptr, timer);
    CVetoProbe::s_probe = nullptr;
    ASSERT_TRUE(closed);
    EXPECT_TRUE(probe.vetoed);
    bool veto = false;
    manager.OnBeforeHide(veto);
    EXPECT_FALSE(veto) << "the menu has closed";
}

class NarrowMenuBarTest : public MenuBarTest
{
protected:
    void SetUp() override { Build(260); }
};

TEST_F(NarrowMenuBarTest, TheChevronListsTheClippedMenus)
{
    RECT client{};
    m_bar.GetClientRect(&client);
    int clipped = 0;
    for (int index = 0; index < m_bar.GetButtonCount(); ++index) {
        RECT item{};
        m_bar.GetItemRect(index, &item);
        // The comparison adds 0 or 1. A menu that is only partly cut off counts as clipped too,
        // since its right edge is past the bar's.
        clipped += item.right > client.right;
    }
    ASSERT_GT(clipped, 0) << "the frame is too wide for this test";

    const HMENU popup = WTL::BuildChevronMenu(m_bar);
    ASSERT_TRUE(popup);
    ASSERT_EQ(clipped, GetMenuItemCount(popup));
    // The clipped menus are the last ones of the bar, so the final chevron entry must be the very
    // handle of menu 9, not a copy of it.
    EXPECT_EQ(GetSubMenu(m_menu, kMainMenuPopups - 1), GetSubMenu(popup, clipped - 1)) << "the menus are borrowed";
    // DestroyMenu also destroys the submenus of a menu, so the borrowed ones have to be taken out
    // first. The check below would otherwise find a dead handle in the main menu.
    WTL::DestroyChevronMenu(popup);
    EXPECT_TRUE(IsMenu(GetSubMenu(m_menu, kMainMenuPopups - 1))) << "and given back";
}

}  // namespace

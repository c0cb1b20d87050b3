/*
 * Exercises the side panel through its windows: the tabs and their trees, the sizing border, the
 * saved settings, the pin button, and how panel and document follow each other. The first
 * ApplySetting registers the trees with the host and shows the selected one, so tests that depend
 * on this call it before they send mouse messages, fire document events or write files. The pin
 * rectangle and the rule for paths inside a folder are also checked as plain functions, without a
 * window.
 */
#include "SidePanelFixture.h"

#include "app/SideTab.h"

#include <gtest/gtest.h>

using fvt_test::SidePanelFixture;

namespace {

// WM_NCHITTEST carries screen coordinates, while the tests think in client ones.
POINT ScreenPoint(HWND window, int x, int y)
{
    POINT point{x, y};
    ::ClientToScreen(window, &point);
    return point;
}

LRESULT HitTest(HWND window, POINT screen)
{
    return ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

}  // namespace

TEST_F(SidePanelFixture, TheTabsAreFolderAndFavoriteEachWithItsTree)
{
    ASSERT_EQ(2, Tab().GetItemCount());
    for (int i = 0; i < 2; ++i) {
        wchar_t text[32]{};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 32;
        ASSERT_TRUE(::SendMessageW(Tab().m_hWnd, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(i == 0 ? L"Folder" : L"Favorite", text);
    }
    // Each tab item carries the window handle of its tree, which ties index 0 to the folder tree
    // and index 1 to the favourites.
    EXPECT_EQ(reinterpret_cast<LPARAM>(Folder().m_hWnd), Tab().GetItemParam(0));
    EXPECT_EQ(reinterpret_cast<LPARAM>(Favorite().m_hWnd), Tab().GetItemParam(1));
    // WS_VISIBLE is masked out because it depends on which tab is selected and not on the style
    // the tree was created with.
    EXPECT_EQ(fvt::CSideTab::kTreeStyle, static_cast<DWORD>(Folder().GetStyle()) & ~WS_VISIBLE);
    EXPECT_EQ(static_cast<SHCONTF>(0xE0), Favorite().m_enumFlags);
    EXPECT_FALSE(Folder().m_showFiles);
    EXPECT_FALSE(Folder().m_collapseResets);
}

TEST_F(SidePanelFixture, TheStripRightOfTheTabIsTheSizingBorder)
{
    RECT tab{};
    ::GetClientRect(Tab().m_hWnd, &tab);
    EXPECT_EQ(280 - m_panel->GetSplitterWidth(), tab.right);
    EXPECT_EQ(HTCLIENT, HitTest(m_panel->m_hWnd, ScreenPoint(m_panel->m_hWnd, 10, 100)));
    // The border begins exactly where the tab ends. With a splitter 8 wide the tab's right edge is
    // 272, so x = 271 is still client area and 272 to 279 size the panel.
    EXPECT_EQ(HTCLIENT, HitTest(m_panel->m_hWnd, ScreenPoint(m_panel->m_hWnd, tab.right - 1, 100)));
    EXPECT_EQ(HTRIGHT, HitTest(m_panel->m_hWnd, ScreenPoint(m_panel->m_hWnd, tab.right, 100)));
    EXPECT_EQ(HTRIGHT, HitTest(m_panel->m_hWnd, ScreenPoint(m_panel->m_hWnd, 279, 100)));
}

TEST_F(SidePanelFixture, ResizingRelayoutsTheFrameAndTheWidthIsSaved)
{
    m_host.m_initialOpenDone = false;
    m_host.m_relayouts = 0;
    m_panel->SetWindowPos(nullptr, 0, 0, 250, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(0, m_host.m_relayouts) << "before the first open the frame lays itself out";
    m_host.m_initialOpenDone = true;
    // The width has to differ from the 250 set before, since a window that keeps its size gets no
    // WM_SIZE and the count would stay at 0.
    m_panel->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(1, m_host.m_relayouts);
    RECT tab{};
    ::GetWindowRect(Tab().m_hWnd, &tab);
    // The panel's 200 less the 8 of the splitter.
    EXPECT_EQ(192, tab.right - tab.left);
    m_panel->SaveSetting();
    EXPECT_EQ(200, m_setting.MainFrame.SidePanelWidth);

    // Differs from the current 200, so the check below passes only if ApplySetting really resizes
    // the window.
    m_setting.MainFrame.SidePanelWidth = 300;
    m_panel->ApplySetting();
    RECT panel{};
    m_panel->GetWindowRect(&panel);
    EXPECT_EQ(300, panel.right - panel.left);
    EXPECT_EQ(300, panel.bottom - panel.top) << "the height is kept";
}

TEST_F(SidePanelFixture, TheSavedTabIndexIsAlwaysZeroOrOne)
{
    const struct
    {
        int applied;
        int saved;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {5, 0}};
    for (const auto& c : cases) {
        // Each row gets a new panel, so no row starts on the tab that the previous one selected.
        // SetUp can run again on the same folders, because create_directories accepts those that
        // exist.
        TearDown();
        SetUp();
        m_setting.InitialPath.SideViewIndex = c.applied;
        m_panel->ApplySetting();
        // Overwrites the applied value, so the result can only come from what SaveSetting writes.
        // Without this, the rows 0 and 1 would pass even if nothing were saved.
        m_setting.InitialPath.SideViewIndex = 42;
        m_panel->SaveSetting();
        EXPECT_EQ(c.saved, m_setting.InitialPath.SideViewIndex) << c.applied;
    }
}

TEST_F(SidePanelFixture, TheFirstApplyRegistersWithTheFrameOnce)
{
    m_panel->ApplySetting();
    // A second apply must not register again, or the host would hold four keys instead of two.
    m_panel->ApplySetting();
    ASSERT_EQ(2u, m_host.m_inputKeys.size());
    EXPECT_EQ(static_cast<CIsInputKey*>(&Folder()), m_host.m_inputKeys[0]);
    EXPECT_EQ(static_cast<CIsInputKey*>(&Favorite()), m_host.m_inputKeys[1]);
    EXPECT_FALSE(m_host.m_dpiListeners.IsEmpty());
    EXPECT_TRUE(Folder().GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(Favorite().GetStyle() & WS_VISIBLE);
}

// The expected numbers follow from the strip's height. For 40, 40 * 20 / 22 gives 36 high, and 36
// * 22 / 20 is 39.6, rounded to 40 wide, so the left edge is 272 - 40 = 232. The 4 left over are
// split evenly, which puts the top at 2.
TEST(SidePanelPin, TheRectangleFillsTheStripHeightAtTwentyTwoToTwenty)
{
    const RECT client{0, 0, 272, 300};
    const struct
    {
        int strip;
        RECT pin;
    } cases[] = {
        {20, {252, 1, 272, 19}},  // 18 high, centred on 10
        {22, {250, 1, 272, 21}},  // 20 high, centred on 11
        {40, {232, 2, 272, 38}},  // 36 high, centred on 20
    };
    for (const auto& c : cases) {
        const RECT display{2, c.strip, 270, 298};
        const RECT pin = fvt::CalcPinRect(client, display, RECT{});
        EXPECT_TRUE(::EqualRect(&c.pin, &pin)) << c.strip << ": " << pin.left << ", " << pin.top << ", "
                                               << pin.right << ", " << pin.bottom;
    }
    // Margins narrow the strip the button fills.
    const RECT pin = fvt::CalcPinRect(client, RECT{2, 22, 270, 298}, RECT{0, 2, 4, 0});
    EXPECT_EQ(268, pin.right);
    EXPECT_EQ(248, pin.left);
}

TEST_F(SidePanelFixture, ThePinSitsInTheStripTheControlReports)
{
    RECT client{};
    Tab().GetClientRect(&client);
    RECT display = client;
    // With FALSE the control turns its own rectangle into the area left for a page, so display.top
    // is the lower edge of the tab strip.
    Tab().AdjustRect(FALSE, &display);
    ASSERT_GT(display.top, client.top);
    const RECT expected = fvt::CalcPinRect(client, display, RECT{});
    EXPECT_TRUE(::EqualRect(&expected, &Tab().GetPinRect()));
    RECT tree{};
    // The tree's rectangle comes in screen coordinates and is mapped to the tab's, in which
    // display is given.
    Folder().GetWindowRect(&tree);
    ::MapWindowPoints(nullptr, Tab().m_hWnd, reinterpret_cast<POINT*>(&tree), 2);
    EXPECT_TRUE(::EqualRect(&display, &tree));
}

TEST_F(SidePanelFixture, TwoPinClicksRestoreTheStateAndFocusTheSelectedTree)
{
    // The parent is shown first so that the tree can take the focus checked at the end.
    m_parent->ShowOnTop();
    m_panel->ApplySetting();
    const RECT pin = Tab().GetPinRect();
    // The middle of the button in client coordinates, as the mouse messages expect. Both messages
    // go to the same point, so they make up one click.
    const LPARAM at = MAKELPARAM((pin.left + pin.right) / 2, (pin.top + pin.bottom) / 2);
    ::SendMessageW(Tab().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(Tab().m_hWnd, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(m_host.m_pinned);
    ::SendMessageW(Tab().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(Tab().m_hWnd, WM_LBUTTONUP, 0, at);
    EXPECT_FALSE(m_host.m_pinned);
    EXPECT_EQ(Folder().m_hWnd, ::GetFocus());
}

TEST_F(SidePanelFixture, FollowingTheDocumentPicksTheTreeOfTheFolder)
{
    m_panel->ApplySetting();
    // This folder lies inside FavoritePath, which selects tab 1. The next one lies outside it and
    // brings tab 0 back.
    FireOpened(m_dir / L"fav\\f1");
    EXPECT_EQ(1, Tab().GetCurSel());
    EXPECT_EQ(m_dir / L"fav\\f1", SelectedPath(Favorite()));
    EXPECT_TRUE(Favorite().GetStyle() & WS_VISIBLE);

    FireOpened(m_dir / L"tree\\a");
    EXPECT_EQ(0, Tab().GetCurSel());
    EXPECT_EQ(m_dir / L"tree\\a", SelectedPath(Folder()));
    EXPECT_FALSE(Favorite().GetStyle() & WS_VISIBLE);

    // A folder that cannot be parsed changes nothing and throws nothing.
    FireOpened(m_dir / L"gone\\away");
    EXPECT_EQ(0, Tab().GetCurSel());
}

// Case and a trailing backslash do not matter, but the match must end at a separator: "Favorites"
// begins with "Fav" and is still another folder. A parent is not inside its child.
TEST(SidePanelPath, InsideTheFolderIsTheFolderOrBelowIt)
{
    EXPECT_TRUE(fvt::IsPathInsideFolder(L"C:\\Data\\Fav", L"C:\\Data\\Fav"));
    EXPECT_TRUE(fvt::IsPathInsideFolder(L"c:\\data\\fav\\x", L"C:\\Data\\Fav\\"));
    EXPECT_FALSE(fvt::IsPathInsideFolder(L"C:\\Data\\Favorites", L"C:\\Data\\Fav"));
    EXPECT_FALSE(fvt::IsPathInsideFolder(L"C:\\Data", L"C:\\Data\\Fav"));
    EXPECT_FALSE(fvt::IsPathInsideFolder(L"C:\\Data", L""));
}

TEST_F(SidePanelFixture, AChangeOnDiskMarksTheDocumentOnlyFromTheSelectedTab)
{
    m_panel->ApplySetting();
    // The unselected tree goes first. Nothing in this test clears the flag, so after the other
    // order the check for FALSE could not hold.
    Favorite().OnSelectionModified();
    EXPECT_FALSE(m_host.m_doc.IsRefreshDirty());
    Folder().OnSelectionModified();
    EXPECT_TRUE(m_host.m_doc.IsRefreshDirty());
}

TEST_F(SidePanelFixture, AFileWrittenInTheSelectedFolderMarksTheDocument)
{
    m_panel->ApplySetting();
    ASSERT_NE(nullptr, Folder().SelectIDList(Parse(m_dir / L"tree\\a")));
    // Selecting the folder must not mark the document by itself, otherwise the poll below would
    // pass without any change on disk.
    ASSERT_FALSE(m_host.m_doc.IsRefreshDirty());
    m_dir.WriteFile(L"tree\\a\\new.txt", "n");
    // The notification comes some time after the write, so each round sends the tree a timer
    // message by hand and looks again.
    EXPECT_TRUE(fvt_test::PollUntil([&] {
        ::SendMessageW(Folder().m_hWnd, WM_TIMER, 1, 0);
        return m_host.m_doc.IsRefreshDirty();
    }));
}

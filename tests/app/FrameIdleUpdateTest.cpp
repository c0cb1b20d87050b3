/*
 * Checks one pass of the frame's idle update: which command ids it disables, which ones it marks
 * as checked and in what order it updates the ranges. A bare update-UI object holding the frame's
 * map receives the states, and a router with a settable list of runnable slots answers the probes.
 * A test sets up the settings and the router, runs the pass and reads the states back. The last
 * test adds a real button to see a state arrive in a window.
 */
#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "app/FrameIdleUpdate.h"
#include "resources/CommandIds.h"
#include "settings/SearchText.h"
#include "settings/Setting.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// The frame's UI states alone.
class CFrameUI : public WTL::CUpdateUIBase
{
public:
    // The base class is given the frame's own map; ids outside it cannot be enabled, disabled or
    // marked.
    CFrameUI() : CUpdateUIBase(fvt::GetMainFrameUIMap()) {}
};

// Probes answer from a set of slots that can run; the range updates are
// written down and check their first id.
class CProbeRouter : public fvt::ICommandRouter
{
public:
    // The stubs in this class do nothing, since the tests look at slot probes and range updates
    // alone.
    bool RunSlot(size_t) override { return false; }
    bool ProbeSlot(size_t slot) override
    {
        // The first probe of a slot creates its entry, so the map's size is the number of
        // different slots probed and a value is how often one was.
        ++m_probes[slot];
        return m_canRun.count(slot) != 0;
    }
    bool Route(UINT) override { return false; }
    bool Probe(UINT) override { return false; }
    void RunSlotCapturing(size_t, CSimpleErr&) override {}
    void SetDropData(IDataObject*) override {}
    void UpdateRangeUI(UINT firstId, WTL::CUpdateUIBase& ui) override
    {
        m_ranges.push_back(firstId);
        // Leaves a visible trace in the object it was given, so a test can tell that the pass
        // handed on the caller's own.
        ui.UISetCheck(static_cast<int>(firstId), 1);
    }

    std::set<size_t> m_canRun;
    std::map<size_t, int> m_probes;
    std::vector<UINT> m_ranges;
};

// Each probed id with its slot.
const std::map<UINT, size_t> kProbedIds = {
    {ID_OPEN_PARENT, fvt::kOpenParentSlot},
    {ID_EDIT_CUT, fvt::kCutSlot},
    {ID_EDIT_COPY, fvt::kCopySlot},
    {ID_COPY_AS_ORIGINAL, fvt::kCopyAsOriginalSlot},
    {ID_COPY_AS_RESIZED, fvt::kCopyAsResizedSlot},
    {ID_EDIT_PASTE, fvt::kPasteSlot},
    {ID_EDIT_PASTE_LINK, fvt::kPasteLinkSlot},
    {ID_DELETE, fvt::kDeleteSlot},
    {ID_DELETE_FOLDER, fvt::kDeleteFolderSlot},
    {ID_EDIT_SELECT_ALL, fvt::kSelectAllSlot},
    {ID_DESELECT_ALL, fvt::kDeselectAllSlot},
    {ID_EXPLORER, fvt::kExplorerSlot},
    {ID_SHELL_OPEN, fvt::kShellOpenSlot},
    {ID_AS_WALLPAPER, fvt::kAsWallpaperSlot},
    {ID_ROTATE_90, fvt::kRotate90Slot},
    {ID_ROTATE_180, fvt::kRotate90Slot},
    {ID_ROTATE_270, fvt::kRotate90Slot},
    {ID_LOUPE_RATE_IN, fvt::kLoupeRateInSlot},
    {ID_LOUPE_RATE_OUT, fvt::kLoupeRateOutSlot},
    {ID_LOUPE_SIZE_IN, fvt::kLoupeSizeInSlot},
    {ID_LOUPE_SIZE_OUT, fvt::kLoupeSizeOutSlot},
    {ID_INC_MARGIN_CX, fvt::kIncMarginSlot},
    {ID_DEC_MARGIN_CX, fvt::kDecMarginSlot},
    {ID_PAGE_UP, fvt::kPageUpSlot},
    {ID_PAGE_DOWN, fvt::kPageDownSlot},
    {ID_SCROLL_UP, fvt::kScrollUpSlot},
    {ID_SCROLL_DOWN, fvt::kScrollDownSlot},
    {ID_SCROLL_LEFT, fvt::kScrollLeftSlot},
    {ID_SCROLL_RIGHT, fvt::kScrollRightSlot},
    {ID_FRAME_UP, fvt::kFrameUpSlot},
    {ID_FRAME_DOWN, fvt::kFrameDownSlot},
    {ID_ZOOM_IN, fvt::kZoomInSlot},
    {ID_ZOOM_OUT, fvt::kZoomOutSlot},
    {ID_ADD_FAVORITE, fvt::kAddFavoriteSlot},
    {ID_ADD_FAVORITE_FOLDER, fvt::kAddFavoriteFolderSlot},
    {ID_OPEN_FOLDER_LINK_TARGET, fvt::kOpenFolderLinkTargetSlot},
    {ID_AS_FIRST, fvt::kAsFirstSlot},
    {ID_OPEN_LINK_TARGET, fvt::kOpenLinkTargetSlot},
    {ID_CREATE_FOLDER, fvt::kCreateFolderSlot},
    {ID_RENAME, fvt::kRenameSlot},
};

bool IsDisabled(const WTL::CUpdateUIBase& ui, UINT id)
{
    // An id that is not in the map has state 0 and thus reads as enabled and unchecked.
    return (ui.UIGetState(static_cast<int>(id)) & WTL::UPDUI_DISABLED) != 0;
}

bool IsChecked(const WTL::CUpdateUIBase& ui, UINT id)
{
    return (ui.UIGetState(static_cast<int>(id)) & WTL::UPDUI_CHECKED) != 0;
}

TEST(FrameIdleUpdateTest, TheMapHoldsTheFramesIdsInMenuOrder)
{
    const auto map = fvt::GetMainFrameUIMap();
    // The size, both ends and the child-window ids pin the map down, so adding or removing an
    // entry means updating the numbers here.
    ASSERT_EQ(192u, map.size());
    EXPECT_EQ(ID_SKIP_EMPTY_FOLDER, map.front().m_id);
    EXPECT_EQ(ID_RENAME, map.back().m_id);
    std::vector<UINT> childIds;
    for (const auto& entry : map) {
        // The kinds are bit flags, so an entry that has further kinds besides the child window is
        // found too. The ids are collected in the map's order, which the comparison then checks as
        // well.
        if (entry.m_kinds & WTL::UPDUI_CHILDWINDOW)
            childIds.push_back(entry.m_id);
    }
    EXPECT_EQ((std::vector<UINT>{ID_OPEN_PARENT, ID_VIEW_INFO, ID_SHOW_LOUPE, ID_FULLSCREEN, ID_PAGE_UP, ID_PAGE_DOWN,
                                 ID_LOOP, ID_AUTO_SKIP}),
              childIds);
}

TEST(FrameIdleUpdateTest, AnIdIsDisabledExactlyWhenItsProbeFailsAndStaysSoBetweenPasses)
{
    CFrameUI ui;
    CSetting setting;
    CProbeRouter router;
    // These five slots leave seven ids enabled, because the rotation slot serves three of them;
    // the other 33 of the 40 probed ids must be disabled.
    router.m_canRun = {fvt::kOpenParentSlot, fvt::kCopySlot, fvt::kRotate90Slot, fvt::kPageDownSlot, fvt::kRenameSlot};
    fvt::RunIdleUpdate(ui, &router, setting, false);

    for (const auto& [id, slot] : kProbedIds) {
        SCOPED_TRACE(id);
        // Comparing the two conditions checks both directions: ID_EDIT_COPY has to be enabled and
        // ID_EDIT_CUT disabled.
        EXPECT_EQ(router.m_canRun.count(slot) == 0, IsDisabled(ui, id));
    }
    // The table has 40 ids, three of which share the rotation slot, which leaves 38 slots.
    EXPECT_EQ(38u, router.m_probes.size());
    EXPECT_EQ(1, router.m_probes[fvt::kRotate90Slot]) << "the rotations share one probe";

    router.m_canRun = {};
    EXPECT_FALSE(IsDisabled(ui, ID_OPEN_PARENT)) << "nothing changes until the next pass";
    // The states are stored in the UI object, so it takes another pass to pick up the router's new
    // answers.
    fvt::RunIdleUpdate(ui, &router, setting, false);
    EXPECT_TRUE(IsDisabled(ui, ID_OPEN_PARENT));
}

TEST(FrameIdleUpdateTest, WithoutATableEveryProbedIdIsDisabledAndNoOtherId)
{
    CFrameUI ui;
    CSetting setting;
    // A null router means there is no command table; the pass must accept that and treat the
    // probes as failed.
    fvt::RunIdleUpdate(ui, nullptr, setting, false);
    // Walks the whole map instead of the probed ids, so an id disabled by mistake is noticed too.
    for (const auto& entry : fvt::GetMainFrameUIMap()) {
        SCOPED_TRACE(entry.m_id);
        EXPECT_EQ(kProbedIds.count(entry.m_id) != 0, IsDisabled(ui, entry.m_id));
    }
    for (const UINT outside :
         {ID_OPEN_DROPPED, ID_SKIP_PREV, ID_COPY_AS_SNAPSHOT, ID_ZOOMING, ID_EXPLORER_BOOKMARK, ID_EXPLORER_FAVORITE,
          ID_CUSTOM_BUTTON, ID_AS_RATIO, ID_EXPLORER_FOLDER, ID_SETTING, ID_RELOAD, ID_FILE_OPEN}) {
        SCOPED_TRACE(outside);
        // Tries to disable the id before reading its state, so the 0 below also shows that the
        // attempt left nothing behind.
        EXPECT_FALSE(ui.UIEnable(static_cast<int>(outside), FALSE)) << "not in the map";
        EXPECT_EQ(0, ui.UIGetState(static_cast<int>(outside)));
    }
}

TEST(FrameIdleUpdateTest, TheRangeClassesUpdateInTheirOrder)
{
    CFrameUI ui;
    CSetting setting;
    CProbeRouter router;
    fvt::RunIdleUpdate(ui, &router, setting, false);
    // The router notes the first id of each range update, so a range that is left out, repeated or
    // moved breaks this comparison.
    EXPECT_EQ((std::vector<UINT>{ID_SHOW_LOUPE, ID_LOUPE_RATE_1_10, ID_LOUPE_SIZE_100, ID_RATE_FIT, ID_MODE_NORMAL,
                                 ID_RATIO_MEDIAN, ID_SET_ROWS_01, ID_FILTER_NONE, ID_CC_BALANCE, ID_INVERT_NONE,
                                 ID_SPOTLIGHT, ID_SORT_FNAME, ID_PLAY, ID_LOOP, ID_SLIDESHOW_TIME_0,
                                 ID_TRANSITION_TIME_100, ID_TRANSITION_NONE}),
              router.m_ranges);
    // The router set this mark, not the pass itself, which shows that both work on the same UI
    // object.
    EXPECT_TRUE(IsChecked(ui, ID_SHOW_LOUPE));
}

TEST(FrameIdleUpdateTest, TheMarksFollowTheSettingsAndFullScreen)
{
    CFrameUI ui;
    CSetting setting;
    // The values are set explicitly in both halves, so the test does not depend on the defaults.
    setting.UI.SkipEmptyFolder = false;
    setting.Layout.ShowInfo = false;
    setting.Layout.ShowScrollBar = false;
    setting.MainFrame.TopMost = false;
    setting.Search.KeepText = false;
    // This mark runs opposite to its flag: with ESCAPE_REGEX set, ID_REGEX_SEARCH is unchecked,
    // and with flags 0 it is checked.
    setting.InitialPath.SearchFilter.SetFlags(fvt::SearchTextFlags::ESCAPE_REGEX);
    // Full screen is no setting: the last argument carries it, false here and true in the second
    // pass.
    fvt::RunIdleUpdate(ui, nullptr, setting, false);
    const UINT marked[] = {ID_SKIP_EMPTY_FOLDER, ID_VIEW_INFO,        ID_VIEW_SCROLL_BAR, ID_FULLSCREEN,
                           ID_TOPMOST,           ID_KEEP_SEARCH_TEXT, ID_REGEX_SEARCH};
    for (const UINT id : marked) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(IsChecked(ui, id));
    }

    setting.UI.SkipEmptyFolder = true;
    setting.Layout.ShowInfo = true;
    setting.Layout.ShowScrollBar = true;
    setting.MainFrame.TopMost = true;
    setting.Search.KeepText = true;
    setting.InitialPath.SearchFilter.SetFlags(0);
    // Uses the same UI object again, so the marks have to change from off to on instead of just
    // starting out right.
    fvt::RunIdleUpdate(ui, nullptr, setting, true);
    for (const UINT id : marked) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(IsChecked(ui, id));
    }
}

TEST(FrameIdleUpdateTest, AContainersFullScreenButtonShowsPressedAfterThePass)
{
    const HWND container = CreateWindowExW(0, WC_DIALOG, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                           nullptr, nullptr);
    ASSERT_TRUE(container);
    // For a child window the menu parameter is its control id, which is how the update finds the
    // button. A push-like check box looks pressed while it is checked.
    const HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_AUTOCHECKBOX | BS_PUSHLIKE, 0, 0, 40, 20,
                                        container, reinterpret_cast<HMENU>(ID_FULLSCREEN), nullptr, nullptr);
    CFrameUI ui;
    // Child windows are updated only inside containers registered like this; without it the button
    // would keep its first state.
    ui.UIAddChildWindowContainer(container);
    CSetting setting;
    fvt::RunIdleUpdate(ui, nullptr, setting, false);
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(button, BM_GETCHECK, 0, 0));
    fvt::RunIdleUpdate(ui, nullptr, setting, true);
    // Asked right after the pass with no messages pumped between, so the pass itself must send the
    // state to the button. Storing it for later would not do.
    EXPECT_EQ(BST_CHECKED, SendMessageW(button, BM_GETCHECK, 0, 0));
    // The pending mark has to be gone once the state is delivered, or the next update would send
    // it again.
    EXPECT_FALSE(ui.UIIsPending(ID_FULLSCREEN, WTL::UPDUI_CHILDWINDOW));
    // Destroying the container takes its child button with it.
    DestroyWindow(container);
}

}  // namespace

#include "app/CommandRouter.h"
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
    CFrameUI() : CUpdateUIBase(fvt::GetMainFrameUIMap()) {}
};

// Probes answer from a set of slots that can run; the range updates are
// written down and check their first id.
class CProbeRouter : public fvt::ICommandRouter
{
public:
    bool RunSlot(size_t) override { return false; }
    bool ProbeSlot(size_t slot) override
    {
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
        ui.UISetCheck(static_cast<int>(firstId), 1);
    }

    std::set<size_t> m_canRun;
    std::map<size_t, int> m_probes;
    std::vector<UINT> m_ranges;
};

// Each probed id with its slot.
const std::map<UINT, size_t> kProbedIds = {
    {ID_OPEN_PARENT, 9},      {ID_EDIT_CUT, 11},         {ID_EDIT_COPY, 12},           {ID_COPY_AS_ORIGINAL, 13},
    {ID_COPY_AS_RESIZED, 14}, {ID_EDIT_PASTE, 16},       {ID_EDIT_PASTE_LINK, 17},     {ID_DELETE, 18},
    {ID_DELETE_FOLDER, 19},   {ID_EDIT_SELECT_ALL, 20},  {ID_DESELECT_ALL, 21},        {ID_EXPLORER, 31},
    {ID_SHELL_OPEN, 79},      {ID_AS_WALLPAPER, 76},     {ID_ROTATE_90, 22},           {ID_ROTATE_180, 22},
    {ID_ROTATE_270, 22},      {ID_LOUPE_RATE_IN, 50},    {ID_LOUPE_RATE_OUT, 51},      {ID_LOUPE_SIZE_IN, 52},
    {ID_LOUPE_SIZE_OUT, 53},  {ID_INC_MARGIN_CX, 28},    {ID_DEC_MARGIN_CX, 29},       {ID_PAGE_UP, 39},
    {ID_PAGE_DOWN, 40},       {ID_SCROLL_UP, 41},        {ID_SCROLL_DOWN, 42},         {ID_SCROLL_LEFT, 43},
    {ID_SCROLL_RIGHT, 44},    {ID_FRAME_UP, 46},         {ID_FRAME_DOWN, 47},          {ID_ZOOM_IN, 55},
    {ID_ZOOM_OUT, 56},        {ID_ADD_FAVORITE, 59},     {ID_ADD_FAVORITE_FOLDER, 60}, {ID_OPEN_FOLDER_LINK_TARGET, 62},
    {ID_AS_FIRST, 74},        {ID_OPEN_LINK_TARGET, 61}, {ID_CREATE_FOLDER, 80},       {ID_RENAME, 81},
};

bool IsDisabled(const WTL::CUpdateUIBase& ui, UINT id)
{
    return (ui.UIGetState(static_cast<int>(id)) & WTL::UPDUI_DISABLED) != 0;
}

bool IsChecked(const WTL::CUpdateUIBase& ui, UINT id)
{
    return (ui.UIGetState(static_cast<int>(id)) & WTL::UPDUI_CHECKED) != 0;
}

TEST(FrameIdleUpdateTest, TheMapHoldsTheFramesIdsInMenuOrder)
{
    const auto map = fvt::GetMainFrameUIMap();
    ASSERT_EQ(192u, map.size());
    EXPECT_EQ(ID_SKIP_EMPTY_FOLDER, map.front().m_id);
    EXPECT_EQ(ID_RENAME, map.back().m_id);
    std::vector<UINT> childIds;
    for (const auto& entry : map) {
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
    router.m_canRun = {9, 12, 22, 40, 81};
    fvt::RunIdleUpdate(ui, &router, setting, false);

    for (const auto& [id, slot] : kProbedIds) {
        SCOPED_TRACE(id);
        EXPECT_EQ(router.m_canRun.count(slot) == 0, IsDisabled(ui, id));
    }
    EXPECT_EQ(38u, router.m_probes.size());
    EXPECT_EQ(1, router.m_probes[22]) << "the rotations share one probe";

    router.m_canRun = {};
    EXPECT_FALSE(IsDisabled(ui, ID_OPEN_PARENT)) << "nothing changes until the next pass";
    fvt::RunIdleUpdate(ui, &router, setting, false);
    EXPECT_TRUE(IsDisabled(ui, ID_OPEN_PARENT));
}

TEST(FrameIdleUpdateTest, WithoutATableEveryProbedIdIsDisabledAndNoOtherId)
{
    CFrameUI ui;
    CSetting setting;
    fvt::RunIdleUpdate(ui, nullptr, setting, false);
    for (const auto& entry : fvt::GetMainFrameUIMap()) {
        SCOPED_TRACE(entry.m_id);
        EXPECT_EQ(kProbedIds.count(entry.m_id) != 0, IsDisabled(ui, entry.m_id));
    }
    for (const UINT outside :
         {ID_OPEN_DROPPED, ID_SKIP_PREV, ID_COPY_AS_SNAPSHOT, ID_ZOOMING, ID_EXPLORER_BOOKMARK, ID_EXPLORER_FAVORITE,
          ID_CUSTOM_BUTTON, ID_AS_RATIO, ID_EXPLORER_FOLDER, ID_SETTING, ID_RELOAD, ID_FILE_OPEN}) {
        SCOPED_TRACE(outside);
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
    EXPECT_EQ((std::vector<UINT>{ID_SHOW_LOUPE, ID_LOUPE_RATE_1_10, ID_LOUPE_SIZE_100, ID_RATE_FIT, ID_MODE_NORMAL,
                                 ID_RATIO_MEDIAN, ID_SET_ROWS_01, ID_FILTER_NONE, ID_CC_BALANCE, ID_INVERT_NONE,
                                 ID_SPOTLIGHT, ID_SORT_FNAME, ID_PLAY, ID_LOOP, ID_SLIDESHOW_TIME_0,
                                 ID_TRANSITION_TIME_100, ID_TRANSITION_NONE}),
              router.m_ranges);
    EXPECT_TRUE(IsChecked(ui, ID_SHOW_LOUPE));
}

TEST(FrameIdleUpdateTest, TheMarksFollowTheSettingsAndFullScreen)
{
    CFrameUI ui;
    CSetting setting;
    setting.UI.SkipEmptyFolder = false;
    setting.Layout.ShowInfo = false;
    setting.Layout.ShowScrollBar = false;
    setting.MainFrame.TopMost = false;
    setting.Search.KeepText = false;
    setting.InitialPath.SearchFilter.SetFlags(fvt::SearchTextFlags::ESCAPE_REGEX);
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
    const HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_AUTOCHECKBOX | BS_PUSHLIKE, 0, 0, 40, 20,
                                        container, reinterpret_cast<HMENU>(ID_FULLSCREEN), nullptr, nullptr);
    CFrameUI ui;
    ui.UIAddChildWindowContainer(container);
    CSetting setting;
    fvt::RunIdleUpdate(ui, nullptr, setting, false);
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(button, BM_GETCHECK, 0, 0));
    fvt::RunIdleUpdate(ui, nullptr, setting, true);
    EXPECT_EQ(BST_CHECKED, SendMessageW(button, BM_GETCHECK, 0, 0));
    EXPECT_FALSE(ui.UIIsPending(ID_FULLSCREEN, WTL::UPDUI_CHILDWINDOW));
    DestroyWindow(container);
}

}  // namespace

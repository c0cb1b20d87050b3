#include "app/CommandRouter.h"
#include "app/FrameIdleUpdate.h"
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
    {797, 9},    {57635, 11}, {57634, 12}, {621, 13},   {622, 14},   {57637, 16}, {57638, 17}, {53278, 18},
    {624, 19},   {57642, 20}, {799, 21},   {804, 31},   {53279, 79}, {802, 76},   {625, 22},   {626, 22},
    {627, 22},   {630, 50},   {631, 51},   {653, 52},   {654, 53},   {719, 28},   {720, 29},   {747, 39},
    {748, 40},   {57712, 41}, {57713, 42}, {57718, 43}, {57719, 44}, {749, 46},   {750, 47},   {53280, 55},
    {53281, 56}, {753, 59},   {754, 60},   {755, 62},   {800, 74},   {803, 61},   {53274, 80}, {53277, 81},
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
    EXPECT_EQ(620, map.front().m_id);
    EXPECT_EQ(53277, map.back().m_id);
    std::vector<UINT> childIds;
    for (const auto& entry : map) {
        if (entry.m_kinds & WTL::UPDUI_CHILDWINDOW)
            childIds.push_back(entry.m_id);
    }
    EXPECT_EQ((std::vector<UINT>{797, 628, 629, 53272, 747, 748, 759, 760}), childIds);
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
    EXPECT_FALSE(IsDisabled(ui, 797)) << "nothing changes until the next pass";
    fvt::RunIdleUpdate(ui, &router, setting, false);
    EXPECT_TRUE(IsDisabled(ui, 797));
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
    for (const UINT outside : {616u, 619u, 623u, 751u, 752u, 756u, 793u, 801u, 805u, 53275u, 53276u, 57601u}) {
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
    EXPECT_EQ((std::vector<UINT>{629, 632, 655, 672, 695, 699, 709, 724, 727, 731, 735, 736, 757, 759, 761, 770,
                                 784}),
              router.m_ranges);
    EXPECT_TRUE(IsChecked(ui, 629));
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
    const UINT marked[] = {620, 628, 798, 53272, 723, 806, 807};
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
    const HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_AUTOCHECKBOX | BS_PUSHLIKE, 0, 0, 40,
                                        20, container, reinterpret_cast<HMENU>(53272), nullptr, nullptr);
    CFrameUI ui;
    ui.UIAddChildWindowContainer(container);
    CSetting setting;
    fvt::RunIdleUpdate(ui, nullptr, setting, false);
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(button, BM_GETCHECK, 0, 0));
    fvt::RunIdleUpdate(ui, nullptr, setting, true);
    EXPECT_EQ(BST_CHECKED, SendMessageW(button, BM_GETCHECK, 0, 0));
    EXPECT_FALSE(ui.UIIsPending(53272, WTL::UPDUI_CHILDWINDOW));
    DestroyWindow(container);
}

}  // namespace

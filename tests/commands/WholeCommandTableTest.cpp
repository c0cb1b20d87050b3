#include "commands/fixture/ProgramBed.h"

#include "app/FrameIdleUpdate.h"
#include "app/MainFrame.h"
#include "commands/CommandTable.h"
#include "support/ProgramMenu.h"
#include "uikit/WindowUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using commands_test::CProgramBed;

constexpr size_t kEmptySlot = 68;

// Whether the table runs something for the id: a built slot, a built range,
// a web address of a built slot or the frame's own handling.
bool IsRunnable(const CCommandTable& table, const CommandTableLayout& layout, UINT id)
{
    if (table.IsFrameId(id))
        return true;
    for (size_t slot = 0; slot < layout.slots.size(); ++slot) {
        if (layout.slots[slot].id == id)
            return table.Slot(slot) != nullptr;
    }
    for (const CommandAddressEntry& address : layout.addresses) {
        if (address.id == id)
            return table.Slot(address.slot) != nullptr;
    }
    for (const CommandRangeEntry& range : layout.ranges) {
        if (range.first <= id && id <= range.last)
            return range.make != nullptr;
    }
    return false;
}

// The visible windows of the thread: a probe that showed something (a
// message, a notice popup) would add one.
size_t CountVisibleWindows()
{
    CWindowCollector windows;
    windows.CollectThreadWindows(::GetCurrentThreadId());
    return windows.m_windows.size();
}

// The enabled state of every id of the frame's UI map after one idle pass.
std::map<UINT, bool> EnabledStates(CProgramBed& bed)
{
    bed.Frame().OnIdle();
    std::map<UINT, bool> states;
    for (const WTL::CUpdateUIEntry& entry : fvt::GetMainFrameUIMap())
        states[entry.m_nID] = !(bed.Frame().UIGetState(entry.m_nID) & WTL::UPDUI_DISABLED);
    return states;
}

}  // namespace

TEST(WholeCommandTable, EverySlotButOneAndEveryRangeHoldsItsCommand)
{
    const CommandTableLayout& layout = GetProgramCommandTable();
    for (size_t slot = 0; slot < layout.slots.size(); ++slot)
        EXPECT_EQ(slot != kEmptySlot, layout.slots[slot].make != nullptr) << "slot " << slot;
    for (const CommandRangeEntry& range : layout.ranges)
        EXPECT_NE(nullptr, range.make) << "range " << range.first;
}

TEST(WholeCommandTable, EveryItemOfTheProgramsMenusRunsSomething)
{
    CProgramBed bed;
    const CommandTableLayout& layout = GetProgramCommandTable();
    for (UINT menuId : {144u, 138u, 141u, 145u, 146u}) {
        SCOPED_TRACE(menuId);
        const MenuPtr menu = LoadProgramMenu(menuId);
        ASSERT_TRUE(menu);
        for (UINT id : CollectMenuIds(menu.get()))
            EXPECT_TRUE(IsRunnable(bed.Table(), layout, id)) << id;
    }
}

#include "commands/table/CommandTable.h"
#include "support/ProgramMenu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The program's routing with no command built, so that routing runs nothing.
CommandTableLayout RoutingOnly()
{
    CommandTableLayout layout = GetProgramCommandTable();
    for (CommandSlotEntry& slot : layout.slots)
        slot.make = nullptr;
    for (CommandRangeEntry& range : layout.ranges)
        range.make = nullptr;
    return layout;
}

}  // namespace

// Every item of the main menu runs something: a slot, a range, a web address
// of kOpenUrlSlot or the frame's own handling. An id the table does not know
// would be a menu item that silently does nothing.
TEST(MenuRouting, EveryMainMenuItemRoutesToTheTableOrTheFrame)
{
    const std::vector<UINT> ids = MainMenuIds();
    ASSERT_GT(ids.size(), 200u);
    CCommandTable table(RoutingOnly());  // routing drops the ids, runs nothing
    for (UINT id : ids)
        EXPECT_TRUE(table.IsFrameId(id) || table.Route(id)) << id;
}

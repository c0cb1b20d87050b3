#include "commands/CommandTable.h"
#include "support/ProgramMenu.h"

#include <gtest/gtest.h>

#include <vector>

// Every item of the main menu runs something: a slot, a range, a web address
// of slot 69 or the frame's own handling. An id the table does not know
// would be a menu item that silently does nothing.
TEST(MenuRouting, EveryMainMenuItemRoutesToTheTableOrTheFrame)
{
    const std::vector<UINT> ids = MainMenuIds();
    ASSERT_GT(ids.size(), 200u);
    // The program's ids without commands: routing drops the ids, runs nothing.
    CommandTableLayout layout = GetProgramCommandTable();
    for (CommandSlotEntry& slot : layout.slots)
        slot.make = nullptr;
    for (CommandRangeEntry& range : layout.ranges)
        range.make = nullptr;
    CCommandTable table(layout);
    for (UINT id : ids)
        EXPECT_TRUE(table.IsFrameId(id) || table.Route(id)) << id;
}

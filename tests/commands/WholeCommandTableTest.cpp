#include "app/CommandSlots.h"
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "resources/CommandIds.h"

#include "app/FrameIdleUpdate.h"
#include "app/MainFrame.h"
#include "commands/table/CommandTable.h"
#include "settings/Setting.h"
#include "support/ProgramMenu.h"
#include "uikit/windows/WindowUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using commands_test::CProgramBed;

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
        states[entry.m_id] = !(bed.Frame().UIGetState(entry.m_id) & WTL::UPDUI_DISABLED);
    return states;
}

}  // namespace

TEST(WholeCommandTable, EverySlotButOneAndEveryRangeHoldsItsCommand)
{
    const CommandTableLayout& layout = GetProgramCommandTable();
    for (size_t slot = 0; slot < layout.slots.size(); ++slot)
        EXPECT_EQ(slot != fvt::kUnusedSlot, layout.slots[slot].make != nullptr) << "slot " << slot;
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

namespace {

// The ids of the frame's UI map that the idle pass disables, with no
// location shown and with a folder shown and nothing selected; every other
// id is enabled.
const std::vector<UINT> kDisabledWithoutLocation = {
    ID_COPY_AS_ORIGINAL,
    ID_COPY_AS_RESIZED,
    ID_DELETE_FOLDER,
    ID_ROTATE_90,
    ID_ROTATE_180,
    ID_ROTATE_270,
    ID_PAGE_UP,
    ID_PAGE_DOWN,
    ID_FRAME_UP,
    ID_FRAME_DOWN,
    ID_ADD_FAVORITE,
    ID_ADD_FAVORITE_FOLDER,
    ID_OPEN_FOLDER_LINK_TARGET,
    ID_OPEN_PARENT,
    ID_DESELECT_ALL,
    ID_AS_FIRST,
    ID_AS_WALLPAPER,
    ID_OPEN_LINK_TARGET,
    ID_EXPLORER,
    ID_CREATE_FOLDER,
    ID_RENAME,
    ID_DELETE,
    ID_SHELL_OPEN,
    ID_EDIT_COPY,
    ID_EDIT_CUT,
    ID_EDIT_PASTE,
    ID_EDIT_PASTE_LINK,
    ID_EDIT_SELECT_ALL,
    ID_SCROLL_UP,
    ID_SCROLL_DOWN,
    ID_SCROLL_LEFT,
    ID_SCROLL_RIGHT,
};
const std::vector<UINT> kDisabledWithFolder = {
    ID_COPY_AS_ORIGINAL, ID_COPY_AS_RESIZED, ID_PAGE_UP,
    ID_PAGE_DOWN,        ID_FRAME_UP,        ID_OPEN_FOLDER_LINK_TARGET,
    ID_DESELECT_ALL,     ID_AS_FIRST,        ID_AS_WALLPAPER,
    ID_OPEN_LINK_TARGET, ID_EXPLORER,        ID_CREATE_FOLDER,
    ID_RENAME,           ID_SHELL_OPEN,      ID_EDIT_PASTE,
    ID_EDIT_PASTE_LINK,  ID_SCROLL_UP,       ID_SCROLL_DOWN,
    ID_SCROLL_LEFT,      ID_SCROLL_RIGHT,
};

std::vector<UINT> DisabledIds(const std::map<UINT, bool>& states)
{
    std::vector<UINT> ids;
    for (const auto& [id, enabled] : states) {
        if (!enabled)
            ids.push_back(id);
    }
    return ids;
}

std::string Format(const std::vector<UINT>& ids)
{
    std::string text;
    for (UINT id : ids)
        text += std::to_string(id) + ", ";
    return text;
}

}  // namespace

TEST(WholeCommandTable, TheIdlePassEnablesByOneTableAndNoProbeShowsAnything)
{
    CProgramBed bed;
    commands_test::WritePictures(bed.Root() + L"\\pictures", 3);
    // A location that cannot be opened leaves nothing shown.
    bed.Setting().InitialPath.Path = L"::{0BADF00D-0000-0000-0000-000000000000}\\";
    ASSERT_TRUE(bed.Start());
    ASSERT_FALSE(bed.Shown());
    bed.Msg().Clear();
    const size_t windows = CountVisibleWindows();
    const std::vector<UINT> withoutLocation = DisabledIds(EnabledStates(bed));
    EXPECT_EQ(kDisabledWithoutLocation, withoutLocation) << Format(withoutLocation);

    bed.OpenAddress(bed.Root() + L"\\pictures");
    ASSERT_EQ(bed.Root() + L"\\pictures", bed.ShownPath());
    ASSERT_TRUE(bed.WaitViewIdle());
    bed.Msg().Clear();
    const std::vector<UINT> withFolder = DisabledIds(EnabledStates(bed));
    EXPECT_EQ(kDisabledWithFolder, withFolder) << Format(withFolder);
    EXPECT_TRUE(bed.Msg().m_errors.empty());
    EXPECT_TRUE(bed.Msg().m_shown.empty());
    EXPECT_EQ(windows, CountVisibleWindows());
}

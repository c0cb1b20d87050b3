#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

class CCommand;
class CMsg;

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {
class CFolderView;
}

// Makes the long-lived command of one slot with its message sink.
using SlotCommandFactory = std::shared_ptr<CCommand> (*)(CMsg* msg);
// Makes the command of one id of a numbered range, for one message.
using RangeCommandFactory = std::shared_ptr<CCommand> (*)(CMsg* msg, UINT id);
// Sets the states of a range's ids in the frame's UI map from the current
// settings, in the frame's idle pass.
using RangeUIUpdater = void (*)(WTL::CUpdateUIBase& ui);

struct CommandSlotEntry
{
    UINT id = 0;  // the WM_COMMAND id that runs the slot; 0 when none does
    SlotCommandFactory make = nullptr;  // null: the slot stays empty
};

struct CommandRangeEntry
{
    UINT first = 0;
    UINT last = 0;  // inclusive
    RangeCommandFactory make = nullptr;  // null: the range's ids are dropped
};

// The updater the frame's idle pass runs for the range named by its first id.
struct CommandUpdaterEntry
{
    UINT first = 0;
    RangeUIUpdater update = nullptr;
};

// An id that runs a slot's command after selecting the web address the
// command opens (a string-table id).
struct CommandAddressEntry
{
    UINT id = 0;
    size_t slot = 0;
    UINT address = 0;
};

// The commands the windows build for one run each, through the plain
// command entry so that their errors reach the message dialog; a null verb
// does nothing. The resident command lives as long as the table.
struct CommandVerbs
{
    void (*addressOpen)(CMsg* msg, const wchar_t* pathText) = nullptr;
    void (*folderViewOpen)(CMsg* msg, fvt::CFolderView& view, HTREEITEM item, bool recordHistory) = nullptr;
    void (*searchFilter)(CMsg* msg, const wchar_t* text, bool push, void* source) = nullptr;
    SlotCommandFactory resident = nullptr;
};

// Everything the routing knows, as data; the index of a slot is its number
// (fvt::CommandSlot), and the slots past the named ones hold the commands
// that only their id runs.
struct CommandTableLayout
{
    std::vector<CommandSlotEntry> slots;
    std::vector<CommandRangeEntry> ranges;
    std::vector<CommandAddressEntry> addresses;
    // Ids the frame handles itself, without a command.
    std::vector<UINT> frameIds;
    // The idle-pass updaters of the ranges, by first id.
    std::vector<CommandUpdaterEntry> updaters;
    CommandVerbs verbs;
};

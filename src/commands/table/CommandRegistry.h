#pragma once

#include "app/CommandSlots.h"
#include "commands/table/CommandTableLayout.h"

#include <windows.h>

#include <vector>

// Collects what each command file registers into the table's layout: the
// named slots at their index, the commands only an id runs after them (by
// id), the numbered ranges (by first id), and the windows' one-run verbs.
class CCommandRegistry
{
public:
    CCommandRegistry();

    // Fills a named slot; kUnusedSlot is registered with no factory. A slot
    // registered twice is an internal error.
    void Slot(fvt::CommandSlot slot, UINT id, SlotCommandFactory make, RangeUIUpdater update = nullptr);
    // A long-lived command that only its id runs, in a slot after the named
    // ones.
    void Command(UINT id, SlotCommandFactory make, RangeUIUpdater update = nullptr);
    void Range(UINT first, UINT last, RangeCommandFactory make, RangeUIUpdater update = nullptr);
    void Address(UINT id, fvt::CommandSlot slot, UINT address);
    void FrameIds(std::vector<UINT> ids);
    CommandVerbs& Verbs() { return m_layout.verbs; }

    // How many commands came through Command().
    size_t CountIdCommands() const { return m_commands.size(); }
    // The layout; a named slot nobody registered is an internal error.
    CommandTableLayout TakeLayout();

private:
    void AddUpdater(UINT first, RangeUIUpdater update);

    CommandTableLayout m_layout;
    std::vector<bool> m_registered;
    std::vector<CommandSlotEntry> m_commands;
};

namespace fvt {

// Every command file's registration, in the order of the build's list.
void RegisterProgramCommands(CCommandRegistry& registry);

}  // namespace fvt

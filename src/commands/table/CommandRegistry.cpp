/*
 * Gathers the commands' registrations and turns them into one CommandTableLayout. Named slots go
 * straight to their index, while commands run only by id wait in m_commands. TakeLayout checks
 * that each named slot was registered, appends the waiting commands and sorts. It moves the layout
 * out, so it must be the last call on a registry.
 */
#include "commands/table/CommandRegistry.h"

#include "foundation/ErrorGuard.h"

#include <algorithm>
#include <utility>

CCommandRegistry::CCommandRegistry() : m_registered(fvt::kCommandSlotCount, false)
{
    m_layout.slots.resize(fvt::kCommandSlotCount);
}

void CCommandRegistry::Slot(fvt::CommandSlot slot, UINT id, SlotCommandFactory make, RangeUIUpdater update)
{
    // The range test comes first so that m_registered is not indexed out of bounds; a slot number
    // that is too large gives the same error.
    if (slot >= fvt::kCommandSlotCount || m_registered[slot])
        ThrowInternalError(L"command slot registered twice");
    m_registered[slot] = true;
    m_layout.slots[slot] = {id, make};
    AddUpdater(id, update);
}

void CCommandRegistry::Command(UINT id, SlotCommandFactory make, RangeUIUpdater update)
{
    m_commands.push_back({id, make});
    AddUpdater(id, update);
}

void CCommandRegistry::Range(UINT first, UINT last, RangeCommandFactory make, RangeUIUpdater update)
{
    m_layout.ranges.push_back({first, last, make});
    AddUpdater(first, update);
}

void CCommandRegistry::Address(UINT id, fvt::CommandSlot slot, UINT address)
{
    m_layout.addresses.push_back({id, slot, address});
}

void CCommandRegistry::FrameIds(std::vector<UINT> ids)
{
    m_layout.frameIds = std::move(ids);
}

void CCommandRegistry::AddUpdater(UINT first, RangeUIUpdater update)
{
    if (update)
        m_layout.updaters.push_back({first, update});
}

CommandTableLayout CCommandRegistry::TakeLayout()
{
    if (std::find(m_registered.begin(), m_registered.end(), false) != m_registered.end())
        ThrowInternalError(L"command slot never registered");
    std::stable_sort(m_commands.begin(), m_commands.end(),
                     [](const CommandSlotEntry& a, const CommandSlotEntry& b) { return a.id < b.id; });
    // Appending keeps the named slots at their own numbers: with 50 named slots, commands with ids
    // 300 and 200 land at 51 and 50.
    m_layout.slots.insert(m_layout.slots.end(), m_commands.begin(), m_commands.end());
    std::stable_sort(m_layout.ranges.begin(), m_layout.ranges.end(),
                     [](const CommandRangeEntry& a, const CommandRangeEntry& b) { return a.first < b.first; });
    std::stable_sort(m_layout.updaters.begin(), m_layout.updaters.end(),
                     [](const CommandUpdaterEntry& a, const CommandUpdaterEntry& b) { return a.first < b.first; });
    return std::move(m_layout);
}

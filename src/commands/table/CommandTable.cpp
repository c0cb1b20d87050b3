/*
 * Owns the long-lived commands and turns ids and slot numbers into runs. The constructor publishes
 * the table, then fills m_slots from the layout's factories; m_slots and m_layout.slots share
 * their indexes, so an entry found by id also gives the command. Route and Probe look an id up as
 * a slot, then as an address, then as a range. The entry points for single windows go to a fixed
 * slot, mostly through a role interface, or to one of the layout's verbs.
 */
#include "commands/table/CommandTable.h"

#include "app/CommandSlots.h"

#include "foundation/ErrorGuard.h"
#include "settings/CurrentSetting.h"
#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/messages/ProgramMsg.h"

#include <algorithm>

CCommandTable::CCommandTable() : CCommandTable(GetProgramCommandTable())
{
}

CCommandTable::CCommandTable(const CommandTableLayout& layout) : m_layout(layout), m_slots(layout.slots.size())
{
    // Published before the factories run, so a command's constructor can already reach the table;
    // slots not built yet are still empty then.
    Publish();
    try {
        CMsg* const msg = &fvt::GetMsgSink();
        for (size_t i = 0; i < m_slots.size(); ++i) {
            if (m_layout.slots[i].make)
                m_slots[i] = m_layout.slots[i].make(msg);
        }
        if (m_layout.verbs.resident)
            m_resident = m_layout.verbs.resident(msg);
    } catch (...) {
        // No table exists after a failed construction: nothing may reach it.
        ReleaseSlots();
        // The destructor does not run when construction throws, so the same cleanup is done here
        // before the error is passed on.
        Unpublish();
        throw;
    }
}

CCommandTable::~CCommandTable()
{
    // Released while still published, so a command that uses the table in its destructor can find
    // it.
    ReleaseSlots();
    Unpublish();
}

void CCommandTable::Publish()
{
    Instance = this;
    ICommandRouter::Instance = this;
}

void CCommandTable::Unpublish()
{
    if (Instance == this)
        Instance = nullptr;
    if (ICommandRouter::Instance == this)
        ICommandRouter::Instance = nullptr;
}

void CCommandTable::ReleaseSlots()
{
    // The resident command was built last and goes first, which keeps the release the reverse of
    // the construction.
    m_resident.reset();
    for (size_t i = m_slots.size(); i > 0; --i)
        m_slots[i - 1].reset();
}

const std::shared_ptr<CCommand>& CCommandTable::Slot(size_t slot) const
{
    if (slot >= m_slots.size())
        ThrowInternalError(L"command table slot out of range");
    return m_slots[slot];
}

bool CCommandTable::IsFrameId(UINT id) const
{
    return std::find(m_layout.frameIds.begin(), m_layout.frameIds.end(), id) != m_layout.frameIds.end();
}

const CommandSlotEntry* CCommandTable::FindSlot(UINT id, size_t& slot) const
{
    for (size_t i = 0; i < m_layout.slots.size(); ++i) {
        // Id 0 marks a slot that no message runs, such as kQuitSlot. Without this test, looking up
        // id 0 would find the first such slot.
        if (id != 0 && m_layout.slots[i].id == id) {
            slot = i;
            return &m_layout.slots[i];
        }
    }
    return nullptr;
}

const CommandRangeEntry* CCommandTable::FindRange(UINT id) const
{
    for (const CommandRangeEntry& range : m_layout.ranges) {
        // Both ends count: a range from 100 to 109 takes 109 but not 110. Where ranges overlap,
        // the first in layout order wins.
        if (range.first <= id && id <= range.last)
            return &range;
    }
    return nullptr;
}

const CommandAddressEntry* CCommandTable::FindAddress(UINT id) const
{
    for (const CommandAddressEntry& address : m_layout.addresses) {
        if (address.id == id)
            return &address;
    }
    return nullptr;
}

bool CCommandTable::RunSlot(size_t slot)
{
    // The copied pointer keeps the command alive for its whole run, even if the slot is released
    // meanwhile.
    const std::shared_ptr<CCommand> command = Slot(slot);
    if (!command)
        return false;
    command->Exec(true, false);
    return true;
}

bool CCommandTable::ProbeSlot(size_t slot)
{
    const std::shared_ptr<CCommand> command = Slot(slot);
    return command && command->CanExec();
}

void CCommandTable::RunSlotCapturing(size_t slot, CSimpleErr& err)
{
    const std::shared_ptr<CCommand> command = Slot(slot);
    // Calls ExecImpl, not Exec, so the reporting in Exec is bypassed and a failure reaches the
    // caller in err.
    InvokeCapturingError(err, [&] {
        if (command)
            command->ExecImpl(true);
    });
}

void CCommandTable::SetDropData(IDataObject* data)
{
    // dynamic_cast turns a null pointer into null, so an empty slot and a command without the role
    // are both passed over.
    if (auto* command = dynamic_cast<IDropDataCommand*>(Slot(fvt::kOpenDataSlot).get()))
        command->SetData(data);
}

bool CCommandTable::OfferMessage(size_t slot, const MSG& msg)
{
    auto* command = dynamic_cast<IMessageCommand*>(Slot(slot).get());
    return command && command->PreTranslate(msg);
}

void CCommandTable::RunAddressOpen(const wchar_t* pathText)
{
    if (m_layout.verbs.addressOpen)
        m_layout.verbs.addressOpen(&fvt::GetMsgSink(), pathText ? pathText : L"");
}

void CCommandTable::OpenFolderViewItem(fvt::CFolderView& view, HTREEITEM item, bool recordHistory)
{
    if (m_layout.verbs.folderViewOpen)
        m_layout.verbs.folderViewOpen(&fvt::GetMsgSink(), view, item, recordHistory);
}

void CCommandTable::ShowFolderViewMenu(POINT point)
{
    if (auto* menu = dynamic_cast<IPointMenuCommand*>(Slot(fvt::kFolderViewMenuSlot).get())) {
        menu->SetPoint(point);
        RunSlot(fvt::kFolderViewMenuSlot);
    }
}

bool CCommandTable::IsContextMenuShowing() const
{
    const auto* menu = dynamic_cast<const IMainViewMenuCommand*>(Slot(fvt::kMainViewMenuSlot).get());
    return menu && menu->IsOpen();
}

void CCommandTable::RunContextMenu(int subMenuIndex)
{
    auto* menu = dynamic_cast<IMainViewMenuCommand*>(Slot(fvt::kMainViewMenuSlot).get());
    if (!menu)
        return;
    menu->SetSubMenu(subMenuIndex);
    RunSlot(fvt::kMainViewMenuSlot);
}

bool CCommandTable::ExecAsFirst(bool doIt)
{
    const std::shared_ptr<CCommand> command = Slot(fvt::kAsFirstSlot);
    if (!command)
        return false;
    command->ExecImpl(doIt);
    return true;
}

// True means that the id belongs to the table, not that a command succeeded or even ran: an empty
// slot or a range without a factory still gives true.
bool CCommandTable::Route(UINT id)
{
    size_t slot = 0;
    if (FindSlot(id, slot)) {
        RunSlot(slot);
        return true;
    }
    if (const CommandAddressEntry* address = FindAddress(id)) {
        const std::shared_ptr<CCommand> command = Slot(address->slot);
        if (auto* target = dynamic_cast<IWebAddressCommand*>(command.get())) {
            target->SelectAddress(address->address);
            command->Exec(true, false);
        }
        return true;
    }
    if (const CommandRangeEntry* range = FindRange(id)) {
        if (!range->make)
            return true;
        CMsg& msg = fvt::GetMsgSink();
        std::shared_ptr<CCommand> command;
        my::CCtrlException err{CSimpleErr()};
        // The factory may throw too, so making the command is captured separately from running it.
        // The command runs only when ShowCtrlError returns true and the factory gave one; the
        // table keeps no pointer to it afterwards.
        CCommand::RunCapturing(err, [&] { command = range->make(&msg, id); });
        if (ShowCtrlError(msg, err) && command)
            command->Exec(true, false);
        return true;
    }
    return false;
}

bool CCommandTable::Probe(UINT id)
{
    size_t slot = 0;
    if (FindSlot(id, slot))
        return ProbeSlot(slot);
    if (const CommandAddressEntry* address = FindAddress(id))
        return ProbeSlot(address->slot);
    // Answers from the factory alone without making the command, so an id can probe true here and
    // still fail when run.
    if (const CommandRangeEntry* range = FindRange(id))
        return range->make != nullptr;
    return false;
}

void CCommandTable::UpdateRangeUI(UINT firstId, WTL::CUpdateUIBase& ui)
{
    // The updaters read the current settings.
    if (!HasCurrentSetting())
        return;
    for (const CommandUpdaterEntry& updater : m_layout.updaters) {
        if (updater.first == firstId && updater.update)
            updater.update(ui);
    }
}

void CCommandTable::RunSearchFilter(const wchar_t* text, bool push, void* source)
{
    if (m_layout.verbs.searchFilter)
        m_layout.verbs.searchFilter(&fvt::GetMsgSink(), text ? text : L"", push, source);
}

fvt::IAutoScrollStep* CCommandTable::GetAutoScroll()
{
    return dynamic_cast<fvt::IAutoScrollStep*>(Slot(fvt::kAutoScrollSlot).get());
}

bool CCommandTable::IsCreateFolderRunning() const
{
    const auto* command = dynamic_cast<const IRunningCommand*>(Slot(fvt::kCreateFolderSlot).get());
    return command && command->IsRunning();
}

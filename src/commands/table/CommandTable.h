#pragma once

#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "uikit/menus/Command.h"
#include "view/ViewCommands.h"

#include <windows.h>

#include <memory>
#include <vector>

class CMsg;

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

// Everything the routing knows, as data; the index of a slot is its number
// (fvt::CommandSlot).
struct CommandTableLayout
{
    std::vector<CommandSlotEntry> slots;
    std::vector<CommandRangeEntry> ranges;
    std::vector<CommandAddressEntry> addresses;
    // Ids the frame handles itself, without a command.
    std::vector<UINT> frameIds;
    // The idle-pass updaters of the ranges, by first id.
    std::vector<CommandUpdaterEntry> updaters;
};

// The program's table: fvt::kCommandSlotCount slots, sixteen ranges, the two
// web addresses of fvt::kOpenUrlSlot and the frame's own ids.
const CommandTableLayout& GetProgramCommandTable();

// A command that opens one of the configured web addresses; the routing
// selects the address before running it.
class IWebAddressCommand
{
public:
    virtual void SelectAddress(UINT textId) = 0;

protected:
    ~IWebAddressCommand() = default;
};

// The open-data command as the drop targets reach it: it reads the data
// object of a drag.
class IDropDataCommand
{
public:
    virtual void SetData(IDataObject* data) = 0;

protected:
    ~IDropDataCommand() = default;
};

// A command that looks at the messages of the frame's loop.
class IMessageCommand
{
public:
    // True when the command consumed the message.
    virtual bool PreTranslate(const MSG& msg) = 0;

protected:
    ~IMessageCommand() = default;
};

// The main view's context-menu command as the view reaches it.
class IMainViewMenuCommand
{
public:
    // True while its modal menu is shown.
    virtual bool IsOpen() const = 0;
    // Which popup of the menu the next run shows: 0 with a selection, 1
    // without.
    virtual void SetSubMenu(int subMenu) = 0;

protected:
    ~IMainViewMenuCommand() = default;
};

// The one place where the long-lived command objects live, built once at
// start-up after the frame object. Fixed ids run their slot's command, which
// keeps its state between runs; a range id gets a fresh command for each
// message. User-interface thread only.
class CCommandTable : public fvt::ICommandRouter, public fvt::IMainViewCommands
{
public:
    // Builds the program's table; throws what a command's constructor
    // throws, having released what was built.
    CCommandTable();
    explicit CCommandTable(const CommandTableLayout& layout);
    // Releases the slots from the last to the first.
    ~CCommandTable();
    CCommandTable(const CCommandTable&) = delete;
    CCommandTable& operator=(const CCommandTable&) = delete;

    // The command of a slot; empty for a slot without a factory.
    const std::shared_ptr<CCommand>& Slot(size_t slot) const;
    bool IsFrameId(UINT id) const;

    bool RunSlot(size_t slot) override;
    bool ProbeSlot(size_t slot) override;
    bool Route(UINT id) override;
    bool Probe(UINT id) override;
    void RunSlotCapturing(size_t slot, CSimpleErr& err) override;
    void SetDropData(IDataObject* data) override;
    void UpdateRangeUI(UINT firstId, WTL::CUpdateUIBase& ui) override;
    // Builds a search-filter command for this one search and runs it through
    // the plain entry, so its errors reach the message dialog.
    void RunSearchFilter(const wchar_t* text, bool push, void* source) override;
    void SetAutoScrollTick(const fvt::CTickStatus& tick) override;
    UINT ExecAutoScrollSilent() override;
    void RestartAutoScrollWait(DWORD now) override;
    void ResetAutoScroll() override;
    bool OfferMessage(size_t slot, const MSG& msg) override;
    void RunAddressOpen(const wchar_t* pathText) override;
    void OpenFolderViewItem(fvt::CFolderView& view, HTREEITEM item, bool recordHistory) override;
    void ShowFolderViewMenu(POINT point) override;
    bool IsCreateFolderRunning() const override;

    IMainViewCommands* GetViewCommands() override { return this; }
    bool IsContextMenuShowing() const override;
    void RunContextMenu(int subMenuIndex) override;
    // Runs the body of the "As first" command inside the caller's: its
    // errors, the probe's included, are thrown to the caller.
    bool ExecAsFirst(bool doIt) override;

    // Valid from the start of the construction until the destruction.
    static inline CCommandTable* Instance = nullptr;

private:
    const CommandSlotEntry* FindSlot(UINT id, size_t& slot) const;
    const CommandRangeEntry* FindRange(UINT id) const;
    const CommandAddressEntry* FindAddress(UINT id) const;
    void Publish();
    void Unpublish();
    void ReleaseSlots();

    CommandTableLayout m_layout;
    std::vector<std::shared_ptr<CCommand>> m_slots;
    // The folder tags' opener while the table lives.
    std::shared_ptr<CCommand> m_folderTagOpen;
};

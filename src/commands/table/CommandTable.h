#pragma once

#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "commands/table/CommandRoles.h"
#include "commands/table/CommandTableLayout.h"
#include "uikit/menus/Command.h"
#include "view/ViewCommands.h"

#include <windows.h>

#include <memory>
#include <vector>

// The program's table: every command file's registration, the web
// addresses of fvt::kOpenUrlSlot and the frame's own ids.
const CommandTableLayout& GetProgramCommandTable();

// The one place where the long-lived command objects live, built once at
// start-up after the frame object. Fixed ids run their slot's command, which
// keeps its state between runs; a range id gets a fresh command for each
// message. User-interface thread only.
class CCommandTable : public fvt::ICommandRouter,
                      public fvt::IMainViewCommands,
                      public fvt::IFolderViewCommands,
                      public fvt::IAddressCommands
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
    bool OfferMessage(size_t slot, const MSG& msg) override;

    fvt::IFolderViewCommands* GetFolderViewCommands() override { return this; }
    void OpenFolderViewItem(fvt::CFolderView& view, HTREEITEM item, bool recordHistory) override;
    void ShowFolderViewMenu(POINT point) override;
    bool IsCreateFolderRunning() const override;

    fvt::IAddressCommands* GetAddressCommands() override { return this; }
    void RunAddressOpen(const wchar_t* pathText) override;
    // Builds a search-filter command for this one search and runs it through
    // the plain entry, so its errors reach the message dialog.
    void RunSearchFilter(const wchar_t* text, bool push, void* source) override;

    // The command of its slot, null without one.
    fvt::IAutoScrollStep* GetAutoScroll() override;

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
    // The layout's resident command (the folder tags' opener) while the
    // table lives.
    std::shared_ptr<CCommand> m_resident;
};

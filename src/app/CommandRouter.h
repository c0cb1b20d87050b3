#pragma once

#include "resources/strings/commands.h"

#include <windows.h>
#include <objidl.h>
#include <commctrl.h>

#include <cstddef>

class CSimpleErr;

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

class CFolderView;
class IMainViewCommands;
struct CTickStatus;

// The folder trees' commands. Without them a tree opens nothing, shows no
// menu and runs no create-folder command.
class IFolderViewCommands
{
public:
    // Opens a tree item's folder as the current location, tagged with the
    // tree's side-view index.
    virtual void OpenFolderViewItem(CFolderView& view, HTREEITEM item, bool recordHistory) = 0;
    // The folder-tree context menu at a screen point.
    virtual void ShowFolderViewMenu(POINT point) = 0;
    // Whether the create-folder command of the tree runs.
    virtual bool IsCreateFolderRunning() const = 0;

protected:
    ~IFolderViewCommands() = default;
};

// The address bar's commands. Without them the bar opens no confirmed path
// and filters by no search text.
class IAddressCommands
{
public:
    // Opens a typed or picked path text: a folder or an archive as the
    // location, any other text its parent folder with that item current.
    virtual void RunAddressOpen(const wchar_t* pathText) = 0;
    // Filters the shown location by a search text (empty removes the filter);
    // push makes a new history record, otherwise the current one is refined.
    // The source becomes the origin of the document's change event.
    virtual void RunSearchFilter(const wchar_t* text, bool push, void* source) = 0;

protected:
    ~IAddressCommands() = default;
};

// The slideshow's auto-scroll (kAutoScrollSlot), run on every tick of a
// playing slideshow. Without it the slideshow ignores the tick and takes
// every run as IDS_NO_ROOM_TO_SCROLL "No space for scroll image position",
// so the slideshow period applies to every page.
class IAutoScrollStep
{
public:
    // The tick event the next run reads; not kept past that run.
    virtual void SetAutoScrollTick(const CTickStatus& tick) = 0;
    // Runs the auto-scroll without a report and answers the message id it
    // ended with: 0 moved or waiting, IDS_SCROLL_AT_END the path is done, any
    // other id this page cannot be auto-scrolled.
    virtual UINT ExecAutoScrollSilent() = 0;
    // A wait in progress counts again in full from now.
    virtual void RestartAutoScrollWait(DWORD now) = 0;
    // Forgets the plan, so the next run plans the current image anew.
    virtual void ResetAutoScroll() = 0;

protected:
    ~IAutoScrollStep() = default;
};

// What the frame and the panels use of the command table, which lives in a
// library above them and implements this. Published for the table's life.
class ICommandRouter
{
public:
    // Runs the command of a slot as a user's choice; false when the slot
    // holds no command.
    virtual bool RunSlot(size_t slot) = 0;
    // Whether the command of a slot could run now; false for an empty slot.
    virtual bool ProbeSlot(size_t slot) = 0;
    // Runs the command of a WM_COMMAND id. False when the id is not the
    // table's (the frame's own ids and unknown ones), which the frame then
    // handles itself; a range id without a factory is dropped.
    virtual bool Route(UINT id) = 0;
    // Whether the command of an id could run now: a fixed id probes its
    // slot, a range id is enabled when its range has a factory, any other id
    // is not the table's (false).
    virtual bool Probe(UINT id) = 0;
    // Runs the body of a slot's command directly, without its own report:
    // what it throws lands in err (id 0 when it ran through or the slot is
    // empty), and the caller decides what follows.
    virtual void RunSlotCapturing(size_t slot, CSimpleErr& err) = 0;
    // Hands the data object of a drag to the open-data command, which reads
    // it for its next probe and run; nothing without that command.
    virtual void SetDropData(IDataObject* data) = 0;
    // Shows a message of the frame's loop to the command of a slot, which
    // may act on it; true when the command consumed it. False for an empty
    // slot or a command that does not look at messages.
    virtual bool OfferMessage(size_t slot, const MSG& msg)
    {
        (void)slot;
        (void)msg;
        return false;
    }
    // Sets the states of a numbered range's ids (the range named by its first
    // id) in the frame's UI map, as the range's command class decides;
    // nothing for a range without one.
    virtual void UpdateRangeUI(UINT firstId, WTL::CUpdateUIBase& ui)
    {
        (void)firstId;
        (void)ui;
    }

    // The one-command business of the panels, each null when the router
    // has none: the folder trees' commands, the address bar's commands and
    // the slideshow's auto-scroll.
    virtual IFolderViewCommands* GetFolderViewCommands() { return nullptr; }
    virtual IAddressCommands* GetAddressCommands() { return nullptr; }
    virtual IAutoScrollStep* GetAutoScroll() { return nullptr; }

    // The commands the main view runs itself; null when the router has
    // none.
    virtual IMainViewCommands* GetViewCommands() { return nullptr; }

    // The published table, or null.
    static inline ICommandRouter* Instance = nullptr;

protected:
    ~ICommandRouter() = default;
};

// The published router's roles; null without a router or the role.
inline IFolderViewCommands* FindFolderViewCommands()
{
    return ICommandRouter::Instance ? ICommandRouter::Instance->GetFolderViewCommands() : nullptr;
}
inline IAddressCommands* FindAddressCommands()
{
    return ICommandRouter::Instance ? ICommandRouter::Instance->GetAddressCommands() : nullptr;
}
inline IAutoScrollStep* FindAutoScroll()
{
    return ICommandRouter::Instance ? ICommandRouter::Instance->GetAutoScroll() : nullptr;
}

}  // namespace fvt

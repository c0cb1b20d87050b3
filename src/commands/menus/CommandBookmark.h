#pragma once

#include "commands/table/ProgramCommand.h"

#include <windows.h>

#include <memory>

class CBookmarkMenu;
class CBookmarkMenuItem;

namespace fvt {

// kBookmarkMenuSlot: refreshes the "&Bookmark" popup of the main menu from the
// bookmark folder each time the popup opens. The folder is made when missing;
// the entries go above the popup's fixed items.
class CCommandBookmarkMenu : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;
};

// Ids ID_BOOKMARK_FIRST to ID_BOOKMARK_LAST: the bookmark entry of the last
// rebuild with that id. A left choice opens the bookmark's location; a right
// choice, and every "&Add..." entry, runs the bookmark editor.
class CCommandBookmark : public CCommand
{
public:
    CCommandBookmark(::CMsg* msg, UINT id, bool edit);

    // The range's factory: edits when the id was chosen with the right
    // mouse button.
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);

    // IDS_INTERNAL_ERROR for an id without an entry (a separator's, or none of
    // the last rebuild's) and for a folder's.
    void ExecImpl(bool doIt) override;
    // IDS_FAILED_GET_CURRENT_PATH without a current location;
    // IDS_INTERNAL_ERROR while the editor is not there.
    void EditBookmark(const std::shared_ptr<CBookmarkMenuItem>& entry);
    // Opens a shortcut's target (a folder, or a file focused in its folder)
    // or a text link's location; the open reports its own failures.
    void OpenBookmark(const std::shared_ptr<CBookmarkMenuItem>& entry);

    UINT m_id;
    bool m_edit;
};

// The command bar's bookmark model; null without a frame.
CBookmarkMenu* FindBookmarkMenu();

std::shared_ptr<::CCommand> MakeCommandBookmarkMenu(::CMsg* msg);

}  // namespace fvt

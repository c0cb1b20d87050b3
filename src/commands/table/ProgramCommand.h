#pragma once

#include "uikit/menus/Command.h"
#include "view/Action.h"

#include <windows.h>

namespace fvt {

// What a file command acts on: the items the user means, or their folder.
enum class ItemsOrFolder { Items, Folder };

class CMainView;

// Base of the program's own commands. Its run-and-report sends the notices
// the user causes constantly (no more image, already playing) to the main
// view's fading popup and drops the wheel's cool-time notice; every other
// error goes to the message sink. No control receives the focus.
class CCommand : public ::CCommand
{
public:
    using ::CCommand::CCommand;

    // As the base, with the routing; the command's own error record is left
    // as the last silent run left it.
    void Exec(bool doIt, bool rethrow) override;
};

// Marks a command whose targets come from the main view.
class CMainViewCommandImpl
{
};

class CMainViewCommand : public CMainViewCommandImpl, public CCommand
{
public:
    using CCommand::CCommand;
};

// Where a command's failure is shown, by its message id.
enum class NoticeDisplay { Dialog, Popup, Dropped };
NoticeDisplay GetNoticeDisplay(UINT messageId);

// IDS_EDIT_DISABLED_BY_SETTINGS unless "EditFlags" has "CanEditCommand". The
// editing commands call it first, in the probe too, so that their menu items
// are disabled.
void CheckEditAllowed();
// IDS_EDIT_DISABLED_BY_SETTINGS unless "EditFlags" has "CanBookmarkCommand".
void CheckBookmarkAllowed();

// How the command now running was invoked, as MK_ button flags: MK_RBUTTON
// when chosen with the right mouse button, otherwise the buttons the view
// recorded for its mouse action or context menu, else MK_LBUTTON. Valid only inside the handling of the
// invoking message.
int GetCommandOrigin();

// With doIt the main view runs the action on its next tick; without, the
// action's dry run against the view's layout and targets throws why it
// cannot run or would do nothing.
void RunViewAction(const CActionPtr& action, bool doIt);

// The published frame's main view; IDS_NO_LAYOUT "No layout" when there is
// none.
CMainView& GetCommandView();
// Null when no frame or no view exists.
CMainView* FindCommandView();
// The published frame's window, the owner of the commands' dialogs, menus
// and clipboard data; null without a frame.
HWND GetCommandFrameWindow();

}  // namespace fvt

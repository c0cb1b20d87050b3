#pragma once

#include "commands/table/CommandRoles.h"
#include "uikit/menus/Command.h"

#include <windows.h>

// The Esc key's hook in the frame's message filter: it ends this program's
// pending cut by emptying the clipboard. Another program's data stays, so
// the key that also stops the slideshow loses nothing the user copied
// elsewhere.
class CCommandClearClipboard : public CCommand, public IMessageCommand
{
public:
    // owner: the window that holds the clipboard while it is emptied; null
    // takes the frame's window at the time of the run.
    explicit CCommandClearClipboard(CMsg* msg, HWND owner = nullptr) : CCommand(msg), m_owner(owner) {}

    // IDS_CLIPBOARD_EMPTY "Clipboard is empty" when the clipboard holds
    // nothing or nothing this program cut; IDS_FAILED_OPEN_CLIPBOARD or
    // IDS_FAILED_EMPTY_CLIPBOARD when it cannot be emptied.
    void ExecImpl(bool doIt) override;
    // As the base, but IDS_CLIPBOARD_EMPTY is never shown.
    void Exec(bool doIt, bool rethrow) override;
    // Runs on a first Esc press (no auto-repeat); true when it ran.
    bool PreTranslate(const MSG& msg) override;

private:
    HWND m_owner;
};

// Whether this program has a cut pending: targets of the document or an
// item of a side tree marked as cut.
bool HasPendingCut();

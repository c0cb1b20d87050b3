/*
 * Ends a pending cut of this program by emptying the clipboard. PreTranslate turns an Esc press
 * into a call of Exec, which captures what ExecImpl throws and keeps the "nothing to clear" case
 * quiet.
 */
#include "commands/edit/CommandClearClipboard.h"

#include "app/FrameCommandHost.h"
#include "commands/edit/CommandCutCopy.h"
#include "commands/open/CommandOpen.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "document/Doc.h"
#include "document/TargetList.h"
#include "resources/strings/commands.h"
#include "shell/Clipboard.h"
#include "uikit/messages/Msg.h"

namespace {

constexpr LPARAM kPreviousKeyDownBit = 1 << 30;

bool HasCutTreeItem()
{
    const fvt::IFrameCommandHost* frame = fvt::IFrameCommandHost::Instance;
    return frame && frame->HasCutTreeItem();
}

}  // namespace

bool HasPendingCut()
{
    const fvt::CDoc* doc = fvt::CDoc::GetInstance();
    return (doc && fvt::HasCutTarget(doc->GetTargets())) || HasCutTreeItem();
}

void CCommandClearClipboard::ExecImpl(bool doIt)
{
    // Tested before doIt, so a dry run also reports whether there is a cut to end. The format
    // count comes first and spares the search through the targets when the clipboard is empty.
    if (::CountClipboardFormats() == 0 || !HasPendingCut())
        throw my::CException(IDS_CLIPBOARD_EMPTY);
    if (!doIt)
        return;
    // A named object, because the clipboard has to stay open while it is being emptied.
    const CClipboardOpener clipboard(m_owner ? m_owner : fvt::GetCommandFrameWindow(), true);
    EmptyClipboardOrThrow();
}

void CCommandClearClipboard::Exec(bool doIt, bool rethrow)
{
    my::CCtrlException record{CSimpleErr()};
    RunCapturing(record, [this, doIt] { ExecImpl(doIt); });
    if (record.m_id == 0)
        return;
    // Only the message is held back; with rethrow the caller still gets this error.
    if (record.m_id != IDS_CLIPBOARD_EMPTY)
        m_msg->ShowError(record);
    if (rethrow)
        throw record;
}

bool CCommandClearClipboard::PreTranslate(const MSG& msg)
{
    // Bit 30 of lParam is set when the key was already down, so holding Esc runs the command once
    // and the repeats return false.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE || (msg.lParam & kPreviousKeyDownBit))
        return false;
    Exec(true, false);
    return true;
}

namespace fvt {

void RegisterCommandClearClipboard(CCommandRegistry& registry)
{
    registry.Slot(kClearClipboardSlot, 0, &MakeSlotCommand<::CCommandClearClipboard>);
}

}  // namespace fvt

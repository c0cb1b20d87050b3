/*
 * Gives the program's commands their shared run, error reporting and access to the main view. Exec
 * runs ExecImpl with its errors captured, and GetNoticeDisplay picks by message id where an error
 * is shown. The helpers are for command bodies: they look the view up through the published frame
 * on each call and hold no pointer to it. Those that cannot go on throw, and Exec reports the
 * error when the body lets it through.
 */
#include "commands/table/ProgramCommand.h"

#include "app/FrameCommandHost.h"
#include "resources/strings/commands.h"
#include "resources/strings/view.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/messages/Msg.h"
#include "view/MainView.h"

#include <algorithm>
#include <iterator>

namespace fvt {

namespace {

// The layout and navigation notices shown in the view's popup. The ids between
// them that are missing here (IDS_ACTION_ALREADY_DONE, IDS_NO_ROOM_TO_SCROLL,
// IDS_SCROLL_AT_END, IDS_UNKNOWN_SCROLL_CHARACTER to
// IDS_SAME_SCROLL_DIRECTION_TWICE) are real errors and go to the dialog.
constexpr UINT kPopupNotices[] = {IDS_ACTION_NO_EFFECT,
                                  IDS_NO_MORE_IMAGE_ABOVE,
                                  IDS_NO_MORE_IMAGE_BELOW,
                                  IDS_NO_MORE_IMAGE_AREA_ABOVE,
                                  IDS_NO_MORE_IMAGE_AREA_BELOW,
                                  IDS_NO_MORE_IMAGE_AREA,
                                  IDS_MAXIMIZE_AT_LIMIT,
                                  IDS_MINIMIZE_AT_LIMIT,
                                  IDS_NO_MORE_HISTORY_BACK,
                                  IDS_NO_MORE_HISTORY_FORWARD,
                                  IDS_ALREADY_PLAYING,
                                  IDS_ALREADY_STOPPED};

void CheckEditFlag(DWORD flag)
{
    if (!GetCurrentSetting().UI.HasEditFlags(flag))
        throw my::CException(IDS_EDIT_DISABLED_BY_SETTINGS);
}

}  // namespace

NoticeDisplay GetNoticeDisplay(UINT messageId)
{
    if (messageId == IDS_SCROLL_COOL_TIME)
        return NoticeDisplay::Dropped;
    if (std::find(std::begin(kPopupNotices), std::end(kPopupNotices), messageId) != std::end(kPopupNotices))
        return NoticeDisplay::Popup;
    // An id that is not listed ends here, so a new notice goes to the dialog until it is added to
    // kPopupNotices.
    return NoticeDisplay::Dialog;
}

void CCommand::Exec(bool doIt, bool rethrow)
{
    m_silent = false;
    my::CCtrlException record{CSimpleErr()};
    RunCapturing(record, [this, doIt] { ExecImpl(doIt); });
    if (record.m_id == 0)
        return;
    switch (GetNoticeDisplay(record.m_id)) {
    case NoticeDisplay::Dropped:
        break;
    case NoticeDisplay::Popup:
        // Without a view there is no popup; the notice still reaches the user.
        if (CMainView* view = FindCommandView())
            view->GetInstantMsg().ShowError(record);
        else
            m_msg->ShowError(record);
        break;
    case NoticeDisplay::Dialog:
        m_msg->ShowError(record);
        break;
    }
    // Thrown after the display, and for a dropped notice too, so a caller that asks for it learns
    // of each failure.
    if (rethrow)
        throw record;
}

void CheckEditAllowed()
{
    CheckEditFlag(EditFlags::CanEditCommand);
}

void CheckBookmarkAllowed()
{
    CheckEditFlag(EditFlags::CanBookmarkCommand);
}

int GetCommandOrigin()
{
    const CMainView* view = FindCommandView();
    if (view && view->GetCommandPoint()) {
        // Shift and Ctrl are not buttons: the right button with Shift, 0x0002 | 0x0004 = 0x0006,
        // becomes 0x0002. Shift alone leaves 0, and the frame is asked instead.
        const UINT buttons = view->GetInvokingButtons() & ~static_cast<UINT>(MK_SHIFT | MK_CONTROL);
        if (buttons != 0)
            return static_cast<int>(buttons);
    }
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame && frame->IsRightButtonMenuCommand() ? MK_RBUTTON : MK_LBUTTON;
}

void RunViewAction(const CActionPtr& action, bool doIt)
{
    // Fetched before the choice, so a missing view throws in the probe as well as in the run.
    CMainView& view = GetCommandView();
    if (doIt)
        view.PushAction(action, false);
    else
        action->DryRun(view, view.GetLayout(), view.GetShownTargets());
}

CMainView* FindCommandView()
{
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame ? frame->GetMainView() : nullptr;
}

HWND GetCommandFrameWindow()
{
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame ? frame->GetFrameWindow() : nullptr;
}

CMainView& GetCommandView()
{
    CMainView* view = FindCommandView();
    // The exception ends the command body, so callers may use the reference unchecked; code that
    // must go on without a view calls FindCommandView instead.
    if (!view)
        throw my::CException(IDS_NO_LAYOUT);
    return *view;
}

}  // namespace fvt

/*
 * Runs a command's ExecImpl inside a capture and decides where its error is shown: nowhere, in the
 * view's popup or in the message dialog. The lookups below reach the view and the frame window
 * through IFrameCommandHost::Instance, which may be null; FindCommandView then returns null, while
 * GetCommandView throws for callers that can't go on without a view.
 */
#include "commands/ProgramCommand.h"

#include "app/FrameCommandHost.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/Msg.h"
#include "view/MainView.h"

#include <algorithm>
#include <iterator>

namespace fvt {

namespace {

constexpr UINT kErrEditDisabled = 40023;
constexpr UINT kErrNoLayout = 40024;
constexpr UINT kCoolTimeNotice = 40029;

// The layout and navigation notices shown in the view's popup. The ids
// between them that are missing here (40031, 40034, 40035, 40038 to 40041)
// are real errors and go to the dialog.
constexpr UINT kPopupNotices[] = {40030, 40032, 40033, 40036, 40037, 40042, 40043,
                                  40044, 40045, 40046, 40047, 40048};

void CheckEditFlag(DWORD flag)
{
    if (!GetCurrentSetting().UI.HasEditFlags(flag))
        throw my::CException(kErrEditDisabled);
}

}  // namespace

NoticeDisplay GetNoticeDisplay(UINT messageId)
{
    if (messageId == kCoolTimeNotice)
        return NoticeDisplay::Dropped;
    // An id that is neither listed nor the cool-time notice falls through to the dialog, so a new
    // error needs no entry here to be seen.
    if (std::find(std::begin(kPopupNotices), std::end(kPopupNotices), messageId) != std::end(kPopupNotices))
        return NoticeDisplay::Popup;
    return NoticeDisplay::Dialog;
}

void CCommand::Exec(bool doIt, bool rethrow)
{
    m_silent = false;
    my::CCtrlException record{CSimpleErr()};
    RunCapturing(record, [this, doIt] { ExecImpl(doIt); });
    // The id stays 0 unless RunCapturing recorded an error.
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
    // Rethrowing comes after the display and covers dropped notices too, so a caller may receive
    // an error the user never saw.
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
        // Shift and Ctrl are modifiers, not buttons: a right click with Shift is 2 | 4 = 6 and
        // becomes 2, while Ctrl alone becomes 0 and falls through to the frame's answer.
        const UINT buttons = view->GetInvokingButtons() & ~static_cast<UINT>(MK_SHIFT | MK_CONTROL);
        if (buttons != 0)
            return static_cast<int>(buttons);
    }
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame && frame->IsRightButtonMenuCommand() ? 2 : 1;
}

void RunViewAction(const CActionPtr& action, bool doIt)
{
    // Resolved before the branch, so a dry run without a view fails with the same error as a real
    // one.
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
    if (!view)
        throw my::CException(kErrNoLayout);
    return *view;
}

}  // namespace fvt

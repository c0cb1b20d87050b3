/*
 * Checks the rules program commands share: where a failure's message goes, which edits the
 * settings allow, which mouse button a command is taken to come from, and how an action reaches
 * the view. The fixture registers a frame that holds a main view, and the shared functions find
 * the view through that frame. Tests make a second frame without a view to see what happens when
 * there is none.
 */
#include "support/ScriptedMsg.h"
#include "TestFrame.h"
#include "resources/strings/commands.h"
#include "resources/strings/settings.h"
#include "resources/strings/shell.h"
#include "resources/strings/view.h"

#include "commands/table/ProgramCommand.h"
#include "document/Doc.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/StandInFrameHost.h"
#include "support/ThrownId.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <optional>

using fvt_test::CScriptedMsg;
using commands_test::CTestFrame;
using fvt_test::ThrownId;

namespace {

// Fails with the message id it is given.
class CFailingCommand : public fvt::CCommand
{
public:
    using fvt::CCommand::CCommand;

    // Reads the id when it runs, so a test may set m_id after making the command and run it more
    // than once.
    void ExecImpl(bool) override { throw my::CException(m_id); }

    UINT m_id = 0;
};

// A main view, without its window, in a frame the commands reach.
class ProgramCommand : public ::testing::Test
{
protected:
    // A popup whose window has not been created yet counts as not shown.
    bool IsPopupShown() { return ::IsWindowVisible(m_view.GetInstantMsg().m_hWnd) != FALSE; }

    CSetting m_setting;
    // The order of these members matters: the scope needs the setting, the view needs the host and
    // the document, and the frame needs the view.
    CCurrentSettingScope m_settingScope{m_setting};
    fvt_standin::CStandInFrameHost m_host;
    fvt::CDoc m_doc;
    fvt::CMainView m_view{m_host, m_host, m_doc};
    CTestFrame m_frame{&m_view};
    CScriptedMsg m_msg;
};

}  // namespace

TEST_F(ProgramCommand, NoticesGoToThePopupOrNowhereAndErrorsToTheSink)
{
    struct Case
    {
        UINT id;
        fvt::NoticeDisplay display;
    };
    // IDS_ACTION_ALREADY_DONE lies among the notices but is a real error.
    const Case cases[] = {
        {IDS_ACTION_NO_EFFECT, fvt::NoticeDisplay::Popup},
        {IDS_NO_MORE_IMAGE_BELOW, fvt::NoticeDisplay::Popup},
        {IDS_ALREADY_STOPPED, fvt::NoticeDisplay::Popup},
        {IDS_SCROLL_COOL_TIME, fvt::NoticeDisplay::Dropped},
        {IDS_ACTION_ALREADY_DONE, fvt::NoticeDisplay::Dialog},
        {IDS_NO_LAYOUT, fvt::NoticeDisplay::Dialog},
        {IDS_UNKNOWN_SCROLL_CHARACTER, fvt::NoticeDisplay::Dialog},
        {IDS_FAILED_CREATE_FOLDER, fvt::NoticeDisplay::Dialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(fvt::GetNoticeDisplay(c.id), c.display);
    }
    // One id for each way of showing a notice: popup, dropped and dialog.
    for (const UINT id : {IDS_ACTION_NO_EFFECT, IDS_SCROLL_COOL_TIME, IDS_ACTION_ALREADY_DONE}) {
        SCOPED_TRACE(id);
        // Hides what an earlier round may have left on screen, so a visible popup can only come
        // from this one. There may be no window yet.
        if (const HWND popup = m_view.GetInstantMsg().m_hWnd)
            ::ShowWindow(popup, SW_HIDE);
        m_msg.m_errors.clear();
        CFailingCommand command(&m_msg);
        command.m_id = id;
        // The second argument picks between the two ways out: false has the failure shown to the
        // user, true has it thrown to the caller.
        command.Exec(true, false);
        EXPECT_EQ(IsPopupShown(), id == IDS_ACTION_NO_EFFECT);
        EXPECT_EQ(m_msg.m_errors,
                  id == IDS_ACTION_ALREADY_DONE ? std::vector<UINT>{IDS_ACTION_ALREADY_DONE} : std::vector<UINT>{});
        // The command's own record is what its last silent run left.
        EXPECT_EQ(command.GetErr().m_id, 0u);
        // Asked to, each is thrown again, the dropped one too.
        EXPECT_EQ(ThrownId([&] { command.Exec(true, true); }), id);
    }
}

TEST_F(ProgramCommand, WithoutAViewANoticeStillReachesTheUser)
{
    // Takes over as the frame the commands find. This id would go to the popup, but the popup
    // belongs to a view, so the message falls back to the sink.
    CTestFrame noView;
    CFailingCommand command(&m_msg);
    command.m_id = IDS_NO_MORE_IMAGE_BELOW;
    command.Exec(true, false);
    EXPECT_EQ(m_msg.m_errors, std::vector<UINT>{IDS_NO_MORE_IMAGE_BELOW});
}

TEST_F(ProgramCommand, EditFlagsGateEditingAndBookmarking)
{
    // Each flag is set alone, to show that neither permission brings the other with it. Both
    // refusals use the same message, and 0 means that nothing was thrown.
    m_setting.UI.EditFlags = fvt::EditFlags::CanBookmarkCommand;
    EXPECT_EQ(ThrownId([] { fvt::CheckEditAllowed(); }), IDS_EDIT_DISABLED_BY_SETTINGS);
    EXPECT_EQ(ThrownId([] { fvt::CheckBookmarkAllowed(); }), 0u);
    m_setting.UI.EditFlags = fvt::EditFlags::CanEditCommand;
    EXPECT_EQ(ThrownId([] { fvt::CheckEditAllowed(); }), 0u);
    EXPECT_EQ(ThrownId([] { fvt::CheckBookmarkAllowed(); }), IDS_EDIT_DISABLED_BY_SETTINGS);
}

TEST_F(ProgramCommand, TheOriginIsTheViewsRecordedButtonsElseOne)
{
    // The result is 2 for the right button and 1 for everything else, including nothing recorded.
    EXPECT_EQ(fvt::GetCommandOrigin(), 1);
    // A word without a command point is a stale one.
    m_view.SetInvokingButtons(MK_RBUTTON);
    EXPECT_EQ(fvt::GetCommandOrigin(), 1);
    m_view.SetCommandPoint(POINT{10, 10});
    EXPECT_EQ(fvt::GetCommandOrigin(), 2);
    // Shift and Control are part of the recorded word but do not count: left with both still gives
    // 1, and right with Control gives 2.
    m_view.SetInvokingButtons(MK_LBUTTON | MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(fvt::GetCommandOrigin(), 1);
    m_view.SetInvokingButtons(MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(fvt::GetCommandOrigin(), 2);
    m_view.SetInvokingButtons(0);
    EXPECT_EQ(fvt::GetCommandOrigin(), 1);
    m_view.SetInvokingButtons(MK_RBUTTON);
    // The first view still has the right button recorded, but it is no longer the one reached, so
    // the answer is 1 again.
    CTestFrame noView;
    EXPECT_EQ(fvt::GetCommandOrigin(), 1);
}

TEST_F(ProgramCommand, ARightButtonMenuChoiceGivesTwoUnlessTheViewRecordedButtons)
{
    m_frame.m_rightButtonMenuCommand = true;
    EXPECT_EQ(fvt::GetCommandOrigin(), 2);
    // The view's own mouse action or context menu speaks first.
    m_view.SetCommandPoint(POINT{10, 10});
    // A recorded left button wins over the menu's right button, which is why the result drops from
    // 2 to 1.
    m_view.SetInvokingButtons(MK_LBUTTON);
    EXPECT_EQ(fvt::GetCommandOrigin(), 1);
    // A point without buttons leaves it to the menu.
    m_view.SetInvokingButtons(0);
    EXPECT_EQ(fvt::GetCommandOrigin(), 2);
    m_frame.m_rightButtonMenuCommand = false;
    EXPECT_EQ(fvt::GetCommandOrigin(), 1);
}

TEST_F(ProgramCommand, AViewActionIsQueuedOrDryRun)
{
    const fvt::CActionPtr action = fvt::CActionNone::Create();
    fvt::RunViewAction(action, true);
    // The view holds the same action object it was given.
    EXPECT_EQ(m_view.GetAction(), action);
    CTestFrame noView;
    // The dry run needs a view too, so it can tell beforehand that the real run would fail.
    EXPECT_EQ(ThrownId([&] { fvt::RunViewAction(action, false); }), IDS_NO_LAYOUT);
}

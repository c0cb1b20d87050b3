/*
 * Runs the settings command through the program's command table and checks what OK, Cancel, a
 * failed apply and a missing sheet leave behind. The fixture puts a lambda in place of the sheet,
 * so a test first calls ScriptSheet with a result and an optional edit, then routes a menu id and
 * reads the effects. These show in the published settings, the counters of the test frame, the
 * navigation history, the archiver list, the scripted sink and g_reloads. Much of that state is
 * global, so the constructor resets what the tests measure and the destructor puts the sink and
 * the dialog runners back.
 */
#include "support/ScriptedMsg.h"
#include "TestFrame.h"
#include "resources/CommandIds.h"
#include "resources/strings/foundation.h"
#include "resources/strings/view.h"

#include "app/CommandSlots.h"
#include "app/DialogRunners.h"
#include "archive/ArchiverManager.h"
#include "commands/table/CommandTable.h"
#include "commands/table/ProgramCommand.h"
#include "document/Doc.h"
#include "document/LoadThread.h"
#include "document/Navi.h"
#include "document/NaviHistory.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "support/StandInFrameHost.h"
#include "uikit/messages/ProgramMsg.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using fvt_test::CScriptedMsg;
using commands_test::CTestFrame;

namespace {

// Global because the table builds the reload command itself and the tests hold no pointer to it.
int g_reloads = 0;

// Stands in for the reload command of kReloadSlot.
class CRecordingReload : public fvt::CCommand
{
public:
    using fvt::CCommand::CCommand;

    void ExecImpl(bool doIt) override
    {
        // Probes come through here too, with doIt false, and must not count as a reload.
        if (doIt)
            ++g_reloads;
    }
};

// The program's table with the recording reload in kReloadSlot.
CommandTableLayout LayoutWithRecordingReload()
{
    // Copied by value, so replacing a factory leaves the program's own layout as it was.
    CommandTableLayout layout = GetProgramCommandTable();
    layout.slots[fvt::kReloadSlot].make = [](::CMsg* msg) -> std::shared_ptr<::CCommand> {
        return std::make_shared<CRecordingReload>(msg);
    };
    return layout;
}

// The view's shown location, as the main view reports it once it shows one.
class CShownLocation : public fvt::CNaviView
{
public:
    // Publishes the object's own address until the destructor clears it. A copy would clear the
    // registration while the first object still lives, hence the deleted copy operations.
    CShownLocation() { fvt::SetNaviView(this); }
    ~CShownLocation() { fvt::SetNaviView(nullptr); }
    CShownLocation(const CShownLocation&) = delete;
    CShownLocation& operator=(const CShownLocation&) = delete;

    fvt::CNaviPtr GetCurrentNavi() const override { return m_navi; }
    std::wstring GetCurrentItemName() const override { return {}; }

    // Null stands for a view that shows nothing.
    fvt::CNaviPtr m_navi;
};

// The settings command through the table with a scripted sheet, a main view
// without its window in a frame the command reaches, and a sink that records
// what is shown.
class SettingCommand : public ::testing::Test
{
protected:
    SettingCommand()
    {
        g_reloads = 0;
        m_location.m_navi = std::make_shared<fvt::CNavi>();
        m_location.m_navi->m_path = L"C:\\";
        // Differs from the 51 that applying the settings gives, so the tests can tell whether the
        // limit was touched.
        fvt::GetNaviHistory().CNaviHistoryImpl::SetMax(20);
        // Starting without factories makes a filled list proof that the settings were applied.
        CArchiverManager::GetInstance().Clear();
    }
    ~SettingCommand() override
    {
        // Runs before the members are destroyed, so the global sink never points at a dead m_msg.
        fvt::SetMsgSink(m_previousSink);
        fvt::GetDialogRunners() = m_previousRunners;
    }

    // The sheet: records its start page, checks that loading is paused and
    // that the working copy starts as the current root, applies edit to the
    // copy and ends with result.
    void ScriptSheet(INT_PTR result, void (*edit)(CSetting&))
    {
        // The lambda holds this, so it may run only while the fixture lives; restoring the saved
        // runners in the destructor ensures that.
        fvt::GetDialogRunners().setting = [this, result, edit](const fvt::CSettingDialogRequest& request,
                                                               const CSetting& current, CSetting& working) {
            m_startPages.push_back(request.startPage);
            // Must be read here, while the sheet is up, because loading goes on again before the
            // command returns.
            m_pausedWhileShown = m_view.GetLoadThread().IsPaused();
            working.Assign(current);
            EXPECT_EQ(working.Layout.ShowInfo, m_setting.Layout.ShowInfo);
            if (edit)
                edit(working);
            return result;
        };
    }

    // Members are built in this order and destroyed in reverse, so the settings are published
    // before the view and the table exist and stay so until both are gone.
    CSetting m_setting;
    CCurrentSettingScope m_settingScope{m_setting};
    fvt::CSettingManager m_manager;
    fvt_standin::CStandInFrameHost m_host;
    fvt::CDoc m_doc;
    fvt::CMainView m_view{m_host, m_host, m_doc};
    CTestFrame m_frame{&m_view};
    CShownLocation m_location;
    CScriptedMsg m_msg;
    // Before the table, whose commands keep the sink they were made with.
    ::CMsg* m_previousSink = fvt::SetMsgSink(&m_msg);
    fvt::CDialogRunners m_previousRunners = fvt::GetDialogRunners();
    CCommandTable m_table{LayoutWithRecordingReload()};
    std::vector<int> m_startPages;
    // Empty until the sheet has run, so comparing it with true also fails when the sheet never
    // opened.
    std::optional<bool> m_pausedWhileShown;
};

// Flipping the value gives a visible change whatever the default is.
void ToggleShowInfo(CSetting& setting)
{
    setting.Layout.ShowInfo = !setting.Layout.ShowInfo;
}

}  // namespace

TEST_F(SettingCommand, EachItemOpensTheSheetAtItsPage)
{
    ScriptSheet(IDCANCEL, nullptr);
    for (const UINT id : {ID_SETTING, ID_SETTING_DESIGN, ID_SETTING_SLIDESHOW})
        EXPECT_TRUE(m_table.Route(id)) << id;
    EXPECT_EQ(m_startPages, (std::vector<int>{0, 163, 168}));
}

TEST_F(SettingCommand, CancelChangesNothingAndReloadsNothing)
{
    const bool showInfo = m_setting.Layout.ShowInfo;
    // The copy is edited even though the sheet is cancelled, so an unchanged m_setting shows that
    // the command dropped the copy.
    ScriptSheet(IDCANCEL, &ToggleShowInfo);
    m_table.Route(ID_SETTING);
    EXPECT_EQ(m_pausedWhileShown, std::optional<bool>(true));
    EXPECT_FALSE(m_view.GetLoadThread().IsPaused());
    EXPECT_EQ(m_setting.Layout.ShowInfo, showInfo);
    EXPECT_EQ(m_frame.m_saved, 1) << "the sheet starts from the present window state";
    EXPECT_EQ(m_frame.m_applied, 0);
    EXPECT_EQ(fvt::GetNaviHistory().GetMax(), 20u);
    EXPECT_TRUE(CArchiverManager::GetInstance().GetFactories().empty());
    EXPECT_EQ(g_reloads, 0);
    EXPECT_TRUE(m_msg.m_errors.empty());
}

TEST_F(SettingCommand, OkMakesTheCopyCurrentAppliesItAndReloadsTheShownLocation)
{
    const bool showInfo = m_setting.Layout.ShowInfo;
    ScriptSheet(IDOK, &ToggleShowInfo);
    m_table.Route(ID_SETTING);
    EXPECT_EQ(m_setting.Layout.ShowInfo, !showInfo);
    EXPECT_EQ(m_frame.m_applied, 1);
    // The fixture set 20, so the new limit comes from applying the settings.
    EXPECT_EQ(fvt::GetNaviHistory().GetMax(), 51u);
    EXPECT_EQ(CArchiverManager::GetInstance().GetFactories().size(), 3u) << "shortcuts, zip and folders";
    EXPECT_FALSE(m_view.GetLoadThread().IsPaused());
    EXPECT_EQ(g_reloads, 1);
    EXPECT_TRUE(m_msg.m_errors.empty());
}

TEST_F(SettingCommand, OkWithNothingShownReloadsNothingAndShowsNothing)
{
    m_location.m_navi.reset();
    ScriptSheet(IDOK, nullptr);
    m_table.Route(ID_SETTING);
    EXPECT_EQ(m_frame.m_applied, 1);
    EXPECT_EQ(g_reloads, 0);
    EXPECT_TRUE(m_msg.m_errors.empty());
}

TEST_F(SettingCommand, AFailedApplyIsShownAndTheNewSettingsStay)
{
    const bool showInfo = m_setting.Layout.ShowInfo;
    m_frame.m_applyFails = true;
    ScriptSheet(IDOK, &ToggleShowInfo);
    m_table.Route(ID_SETTING);
    // The copy became current before the frame's apply failed, and the failure does not roll it
    // back.
    EXPECT_EQ(m_setting.Layout.ShowInfo, !showInfo);
    EXPECT_EQ(m_msg.m_errors, std::vector<UINT>{IDS_NO_LAYOUT});
    EXPECT_FALSE(m_view.GetLoadThread().IsPaused());
}

TEST_F(SettingCommand, WithoutASheetItReportsSoAndChangesNothing)
{
    fvt::GetDialogRunners().setting = nullptr;
    EXPECT_TRUE(m_table.ProbeSlot(fvt::kSettingSlot)) << "always enabled";
    m_table.Route(ID_SETTING_DESIGN);
    EXPECT_EQ(m_msg.m_errors, std::vector<UINT>{IDS_INTERNAL_ERROR});
    ASSERT_EQ(m_msg.m_errorTexts.size(), 1u);
    EXPECT_NE(m_msg.m_errorTexts[0].find(L"settings dialog not available"), std::wstring::npos)
        << m_msg.m_errorTexts[0];
    // The command gives up before it stores the window state; a cancelled sheet would have counted
    // one save.
    EXPECT_EQ(m_frame.m_saved, 0);
    EXPECT_EQ(m_frame.m_applied, 0);
    EXPECT_FALSE(m_view.GetLoadThread().IsPaused());
    EXPECT_EQ(g_reloads, 0);
}

/*
 * Runs filter and setting commands in the whole program, with the dialogs replaced by lambdas. A
 * test starts the bed, puts a runner in place if the command opens a dialog, sends the command,
 * and compares the setting, the shown names or the menu check marks. The runners are shared
 * through a global function, so the fixture saves them on construction and restores them in its
 * destructor.
 */
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/foundation.h"

#include "app/CommandBar.h"
#include "app/DialogRunners.h"
#include "app/MainFrame.h"
#include "settings/SearchText.h"
#include "settings/Setting.h"
#include "uikit/menus/PopupMenu.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using commands_test::CProgramBed;

// The program over a folder, its dialog runners put back afterwards.
class CommandsOnTheBed : public ::testing::Test
{
protected:
    // Runs while m_bed is still alive, and drops the lambdas that captured a test's locals.
    ~CommandsOnTheBed() override { fvt::GetDialogRunners() = m_previousRunners; }

    // As a menu item released with the right mouse button.
    void RightClick(UINT id)
    {
        m_bed.Frame().GetCommandBar()->GetPopupMenu()->m_rightButtonChosen = true;
        m_bed.Command(id);
    }

    bool IsChecked(UINT id)
    {
        // Check marks are refreshed in the idle pass, so that pass is run by hand before the state
        // is read.
        m_bed.Frame().OnIdle();
        return (m_bed.Frame().UIGetState(static_cast<int>(id)) & WTL::UPDUI_CHECKED) != 0;
    }

    fvt::CDialogRunners m_previousRunners = fvt::GetDialogRunners();
    CProgramBed m_bed;
};

}  // namespace

TEST_F(CommandsOnTheBed, RawImagesChosenHidesTheRawFilesAndChosenAgainBringsThemBack)
{
    for (const wchar_t* name : {L"a.jpg", L"b.nef", L"c.jpg", L"d.nef"})
        commands_test::WritePicture(m_bed.Root() + L"\\" + name);
    ASSERT_TRUE(m_bed.Start());
    const std::vector<std::wstring> all{L"a.jpg", L"b.nef", L"c.jpg", L"d.nef"};
    ASSERT_EQ(m_bed.ShownNames(), all);
    // A reference, so GetUse() below reads the state after each command.
    const fvt::CSearchTexts& filters = m_bed.Setting().Search.FileFilters;

    m_bed.Command(ID_FILE_FILTER_FIRST);
    EXPECT_TRUE(filters[0]->GetUse());
    EXPECT_EQ(m_bed.ShownNames(), (std::vector<std::wstring>{L"a.jpg", L"c.jpg"}));
    m_bed.Command(ID_FILE_FILTER_FIRST);
    EXPECT_EQ(m_bed.ShownNames(), all);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());

    // One past the last filter: with n filters the valid ids run from FIRST to FIRST + n - 1, so
    // this one must be refused and leave the filters and the shown names alone.
    m_bed.Command(static_cast<UINT>(ID_FILE_FILTER_FIRST + filters.size()));
    EXPECT_EQ(m_bed.Msg().m_errors, std::vector<UINT>{IDS_INTERNAL_ERROR});
    EXPECT_EQ(m_bed.ShownNames(), all);
    for (const fvt::CSearchTextPtr& filter : filters)
        EXPECT_FALSE(filter->GetUse());
}

TEST_F(CommandsOnTheBed, ARightClickOpensTheDialogLiveAndItsCancelSwitchesTheFilterOffAgain)
{
    ASSERT_TRUE(m_bed.Start());
    CSetting& setting = m_bed.Setting();
    ASSERT_EQ(setting.Filter.Flags & FilterFlags::Level, 0u);
    const int min = setting.Filter.Level.Min;
    std::vector<bool> checkedWhileOpen;
    HWND owner = nullptr;
    fvt::GetDialogRunners().filters.Of<fvt::CLevelSetting>() =
        [&](HWND dialogOwner, const CSimpleFontSetting&, fvt::CLevelSetting& record,
            const std::function<void(const fvt::CLevelSetting&)>& changed) {
        owner = dialogOwner;
        // Stands in for an edit in the open dialog: calling changed must bring the new minimum
        // into the live setting before the dialog returns.
        record.Min = min + 10;
        changed(record);
        EXPECT_EQ(setting.Filter.Level.Min, min + 10);
        checkedWhileOpen.push_back(IsChecked(ID_CC_LEVEL));
        return static_cast<INT_PTR>(IDCANCEL);
    };
    RightClick(ID_CC_LEVEL);
    EXPECT_EQ(checkedWhileOpen, std::vector<bool>{true});
    EXPECT_EQ(owner, m_bed.FrameWindow()) << "the active window owns the dialog";
    // IDCANCEL must undo both parts of the preview, the flag and the minimum raised by 10.
    EXPECT_EQ(setting.Filter.Flags & FilterFlags::Level, 0u);
    EXPECT_EQ(setting.Filter.Level.Min, min);
    EXPECT_FALSE(IsChecked(ID_CC_LEVEL));

    // The left button only toggles.
    m_bed.Command(ID_CC_LEVEL);
    EXPECT_TRUE(IsChecked(ID_CC_LEVEL));
    EXPECT_EQ(checkedWhileOpen.size(), 1u);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

TEST_F(CommandsOnTheBed, SettingsConfirmedInTheSheetReachTheFrame)
{
    ASSERT_TRUE(m_bed.Start());
    ASSERT_FALSE(m_bed.Setting().Layout.ShowInfo);
    fvt::CSettingDialogRequest sheet;
    fvt::GetDialogRunners().setting = [&](const fvt::CSettingDialogRequest& request, const CSetting& current,
                                          CSetting& working) {
        sheet = request;
        // working is filled from current first, so the confirmed setting differs from the old one
        // in ShowInfo alone.
        working.Assign(current);
        working.Layout.ShowInfo = true;
        return static_cast<INT_PTR>(IDOK);
    };
    m_bed.Command(ID_SETTING);
    EXPECT_EQ(sheet.owner, m_bed.FrameWindow());
    // The Design page's preview draws on the main view's device.
    ASSERT_TRUE(m_bed.View().GetDevice());
    EXPECT_EQ(sheet.previewDevice, m_bed.View().GetDevice());
    EXPECT_EQ(sheet.previewDpi, m_bed.View().GetDpi());
    EXPECT_TRUE(m_bed.Setting().Layout.ShowInfo);
    // The frame's apply ends with its idle pass, which marks the menu item.
    EXPECT_NE(m_bed.Frame().UIGetState(ID_VIEW_INFO) & WTL::UPDUI_CHECKED, 0);
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

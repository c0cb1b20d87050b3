/*
 * Exercises the General, Edit and Layout pages in a live sheet, then checks for the whole page
 * list that Load followed by Store changes nothing in the written file. The sheet tests prepare
 * m_current, queue steps on m_driver and call Run with a page id; Run blocks while the steps act
 * on the sheet and on the boxes it opens, in the order they were queued. OK puts the edits into
 * m_working, while clearing the history changes m_current at once. The last test needs no window:
 * it calls the pages directly and compares file bytes.
 */
#include "resources/strings/settings_dialog.h"
#include "resources/strings/uikit.h"
#include "settings_dialog/SettingDlg.h"

#include "commands/fixture/FileDialogAnswer.h"
#include "document/Navi.h"
#include "document/NaviHistory.h"
#include "foundation/ResString.h"
#include "settings/CommandNames.h"
#include "settings/CurrentSetting.h"
#include "settings/SettingFile.h"
#include "settings_dialog/SettingDlgRunner.h"
#include "settings_dialog/SheetTesting.h"
#include "support/RecordingMsg.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using fvt_test::kSheetCaption;
using namespace fvt_test;

namespace {

constexpr int kGeneralPage = IDD_PAGE_GENERAL;
constexpr int kEditPage = IDD_PAGE_EDIT;
constexpr int kLayoutPage = IDD_PAGE_LAYOUT;

// General.
constexpr int kPathBrowseId = IDC_GENERAL_BROWSE;
constexpr int kMaxHistoryId = IDC_GENERAL_MAX_HISTORY;
constexpr int kClearHistoryId = IDC_GENERAL_CLEAR_HISTORY;

// Layout.
constexpr int kMarginCxId = IDC_LAYOUT_MARGIN_HORIZONTAL;
constexpr int kMargin1TopId = IDC_LAYOUT_MARGIN1_TOP;
constexpr int kCellMarginTopId = IDC_LAYOUT_CELL_MARGIN_TOP;
constexpr int kCellMargin1TopId = IDC_LAYOUT_CELL_MARGIN1_TOP;

class SettingPages : public testing::Test, protected CSheetBed
{
protected:
    INT_PTR Run(int page) { return fvt::RunSettingDialog({.startPage = page}, *m_current, *m_working); }
};

// The texts of four consecutive combos: top, left, right, bottom.
std::wstring ComboTexts(HWND page, int firstId)
{
    // Relies on the four combos having consecutive ids, starting with the top one. Each text is
    // followed by a space, so the defaults read "8 7 7 7 ".
    std::wstring texts;
    for (int id = firstId; id < firstId + 4; ++id)
        texts += WindowText(ComboEdit(page, id)) + L" ";
    return texts;
}

// Joins the entries in list order, each followed by a semicolon, so a comparison covers order and
// count as well as content.
std::wstring Texts(const CSharedTextList& items)
{
    std::wstring texts;
    for (const auto& item : items)
        texts += *item + L";";
    return texts;
}

}  // namespace

TEST_F(SettingPages, LayoutDerivesTheCellMarginsThatAreNotSwitchedOn)
{
    std::wstring defaults;
    std::wstring defaults1;
    std::wstring derived;
    std::wstring derived1;
    bool enabled[3] = {};
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        // Taken before the edit: a wide margin of 16 gives left (16 - 1) / 2 = 7 and right (16 -
        // 2) / 2 = 7.
        defaults = ComboTexts(page, kCellMarginTopId);
        defaults1 = ComboTexts(page, kCellMargin1TopId);
        enabled[0] = IsEnabled(page, kMargin1TopId);
        enabled[1] = IsEnabled(page, kCellMarginTopId);
        enabled[2] = IsEnabled(page, kCellMargin1TopId);
        Retype(ComboEdit(page, kMarginCxId), L"0");
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        // The derived texts are read in a new step, after the one that typed the margin has
        // returned.
        const HWND page = ActivePage(sheet);
        derived = ComboTexts(page, kCellMarginTopId);
        derived1 = ComboTexts(page, kCellMargin1TopId);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(kLayoutPage), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(defaults, L"8 7 7 7 ");
    EXPECT_EQ(defaults1, L"16 0 0 16 ");
    EXPECT_TRUE(enabled[0]);
    EXPECT_FALSE(enabled[1]);
    EXPECT_FALSE(enabled[2]);
    // Truncation toward zero: (0 - 1) / 2 is 0, (0 - 2) / 2 is -1.
    EXPECT_EQ(derived, L"8 0 -1 7 ");
    // Unchanged by the new Margin.cx, since Margin1 is in use here and the one-row cell margins
    // follow that instead.
    EXPECT_EQ(derived1, L"16 0 0 16 ");
    const fvt::CLayoutSetting& layout = m_working->Layout;
    EXPECT_EQ(layout.Margin.cx, 0);
    // The initialiser runs left, top, right, bottom, cx, cy, while the texts above run top, left,
    // right, bottom. The disabled combos are stored too, with their derived values.
    EXPECT_EQ(layout.CellMargin, (CMargin{0, 8, -1, 7, 0, 16}));
    EXPECT_EQ(layout.CellMargin1, (CMargin{0, 16, 0, 16, 1, 1}));
}

TEST_F(SettingPages, LayoutSwitchesMoveTheDerivationAndTheEnabling)
{
    // Both flags start at the opposite of what is expected, so a step that did not run fails the
    // test.
    bool margin1Enabled = true;
    bool cellMarginEnabled = false;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        Click(page, IDC_LAYOUT_USE_MARGIN1);
        // Must come before the new margin is typed: from here on the cell margins keep the values
        // derived from 16 and no longer follow.
        Click(page, IDC_LAYOUT_USE_CELL_MARGIN);
        Retype(ComboEdit(page, kMarginCxId), L"4");
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        margin1Enabled = IsEnabled(page, kMargin1TopId);
        cellMarginEnabled = IsEnabled(page, kCellMarginTopId);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(kLayoutPage), IDOK);
    EXPECT_FALSE(margin1Enabled);
    EXPECT_TRUE(cellMarginEnabled);
    const fvt::CLayoutSetting& layout = m_working->Layout;
    EXPECT_FALSE(layout.UseMargin1);
    EXPECT_TRUE(layout.UseCellMargin);
    // Switched on: the last derived values stay and stop following.
    EXPECT_EQ(layout.CellMargin, (CMargin{7, 8, 7, 7, 16, 16}));
    // One row without its own margins follows Margin.
    EXPECT_EQ(layout.CellMargin1, (CMargin{1, 16, 1, 16, 4, 16}));
}

TEST_F(SettingPages, EditEnablesTheVisibleFilesBoxesByTheBitsTheyNeed)
{
    // Not a value this page edits; it must come through OK unchanged.
    m_current->UI.MaxRows = 3;
    std::vector<std::pair<bool, bool>> enabling;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        // Each pair is (visible files enabled, query enabled), read right after a click.
        const auto record = [&] {
            enabling.emplace_back(IsEnabled(page, IDC_EDIT_VISIBLE_FILES), IsEnabled(page, IDC_EDIT_QUERY_VISIBLE_FILES));
        };
        // Switches visible files off, which disables the query box that depends on it.
        Click(page, IDC_EDIT_VISIBLE_FILES);
        record();
        // With commands off, the visible files box is disabled as well. The next click brings it
        // back.
        Click(page, IDC_EDIT_COMMANDS);
        record();
        Click(page, IDC_EDIT_COMMANDS);
        record();
        Click(page, IDC_EDIT_VISIBLE_FILES);
        record();
        // Unchecks the five boxes, dependent ones first: query needs visible files, and visible
        // files needs commands. In the reverse order a box would already be disabled when its turn
        // came and its bit could stay set, so EditFlags would not reach 0.
        for (const int id : {IDC_EDIT_QUERY_VISIBLE_FILES, IDC_EDIT_VISIBLE_FILES, IDC_EDIT_FAVORITES, IDC_EDIT_COMMANDS,
                             IDC_EDIT_FILE_OPERATIONS})
            Click(page, id);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(kEditPage), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    const std::vector<std::pair<bool, bool>> expected{{true, false}, {false, false}, {true, false}, {true, true}};
    EXPECT_EQ(enabling, expected);
    EXPECT_EQ(m_working->UI.EditFlags, 0u);
    EXPECT_EQ(m_working->UI.MaxRows, 3);
}

TEST_F(SettingPages, GeneralTakesThePathTextOnlyForAFixedPath)
{
    struct Case
    {
        bool uncheck;
        const wchar_t* path;
    };
    for (const Case& c : {Case{true, L"C:\\start\\"}, Case{false, L"C:\\typed\\"}}) {
        SCOPED_TRACE(c.uncheck);
        // Set again on each pass, so both cases start from the same fixed path.
        m_current->InitialPath.Fixed = true;
        m_current->InitialPath.Path = L"C:\\start\\";
        bool enabledBefore = false;
        bool enabledAfter = true;
        m_driver.Then(kSheetCaption, [&](HWND sheet) {
            const HWND page = ActivePage(sheet);
            // Both controls must be enabled here, hence the and. Below, the or makes an expected
            // false mean that both are disabled.
            enabledBefore = IsEnabled(page, kPathId) && IsEnabled(page, kPathBrowseId);
            Retype(ComboEdit(page, kPathId), L"C:\\typed\\");
            if (c.uncheck)
                Click(page, kFixedPathId);
            enabledAfter = IsEnabled(page, kPathId) || IsEnabled(page, kPathBrowseId);
            Press(sheet, IDOK);
        });
        EXPECT_EQ(Run(kGeneralPage), IDOK);
        EXPECT_TRUE(m_driver.Finished());
        EXPECT_TRUE(enabledBefore);
        EXPECT_EQ(enabledAfter, !c.uncheck);
        EXPECT_EQ(m_working->InitialPath.Fixed, !c.uncheck);
        EXPECT_EQ(m_working->InitialPath.Path, c.path);
    }
}

TEST_F(SettingPages, GeneralBrowsesForTheFixedFolder)
{
    const CTempDir dir;
    const std::filesystem::path start = dir.Path() / L"pictures";
    const std::filesystem::path chosen = start / L"chosen";
    // Also creates start, the parent folder that the setting names.
    std::filesystem::create_directories(chosen);
    m_current->InitialPath.Fixed = true;
    m_current->InitialPath.Path = start.wstring() + L"\\";
    bool answered = false;
    std::wstring shown;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        // The folder mode's dialog takes a name that does not exist and
        // gives back its folder.
        commands_test::CFileDialogAnswer answer(::GetCurrentThreadId(), (chosen / L"Select this folder").wstring());
        ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(kPathBrowseId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page, kPathBrowseId)));
        // The browse message was sent, so the code gets here after the page has handled it and the
        // folder dialog is gone. That is why the answer object has to exist before the message is
        // sent.
        answered = answer.Wait();
        shown = WindowText(ComboEdit(page, kPathId));
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(kGeneralPage), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(answered);
    // The page shows the chosen folder, without the made-up file name, and ends it with a
    // backslash.
    EXPECT_EQ(shown, chosen.wstring() + L"\\");
    EXPECT_EQ(m_working->InitialPath.Path, chosen.wstring() + L"\\");
}

TEST_F(SettingPages, GeneralRefusesANegativeCountAndCutsTheListsToTheCount)
{
    // Both lists get three entries, more than the count of 1 typed later, so the cut is visible.
    for (const wchar_t* text : {L"Z:\\a", L"Z:\\b", L"Z:\\c"}) {
        m_current->OpenPathes.Items.push_back(std::make_shared<std::wstring>(text));
        m_current->SearchTexts.Items.push_back(std::make_shared<std::wstring>(text));
    }
    bool focusOnCount = false;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        Retype(ComboEdit(ActivePage(sheet), kMaxHistoryId), L"-1");
        Press(sheet, IDOK);
    });
    // The refused OK leaves the sheet open behind this box. Once it is closed, the next step meets
    // the same sheet again.
    m_driver.Then(L"Error", [&](HWND box) { Press(box, IDOK); });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND edit = ComboEdit(ActivePage(sheet), kMaxHistoryId);
        const HWND focus = ::GetFocus();
        // The focus may be on the combo itself or on its inner edit, so both are accepted.
        focusOnCount = focus == edit || focus == ::GetParent(edit);
        Retype(edit, L"1");
        Click(ActivePage(sheet), IDC_GENERAL_SAVE_HISTORY);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(kGeneralPage), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(focusOnCount);
    EXPECT_EQ(m_working->UI.MaxHistory, 1);
    // The count does two things to both lists: it cuts them to their first entry and becomes their
    // MaxSize. The save box, clicked off, reaches them as SaveContents.
    for (const CMruStrings* list : {&m_working->OpenPathes, &m_working->SearchTexts}) {
        EXPECT_EQ(Texts(list->Items), L"Z:\\a;");
        EXPECT_EQ(list->MaxSize, 1u);
        EXPECT_FALSE(list->SaveContents);
    }
}

TEST_F(SettingPages, ClearTheHistoryActsAtOnceAndCancelKeepsIt)
{
    CRecordingMsg msg;
    const CMsgSinkScope sink(&msg);
    // Makes m_current the published current setting for the length of the test, since the button
    // acts on live data and not on the sheet's copy.
    const CCurrentSettingScope published(*m_current);
    m_current->OpenPathes.Items.push_back(std::make_shared<std::wstring>(L"Z:\\a"));
    m_current->SearchTexts.Items.push_back(std::make_shared<std::wstring>(L"b"));
    // Gives the navigation history an entry, so the final count of 0 proves that it was cleared
    // too.
    fvt::GetNaviHistory().Push(std::make_shared<fvt::CNavi>());
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(ActivePage(sheet), kClearHistoryId); });
    // The question is a real window answered by this step, while the notice that follows goes to
    // the recording sink.
    m_driver.Then(CResString(IDS_QUERY_CAPTION).Get(), [&](HWND question) { Press(question, IDOK); });
    // Cancel drops the sheet's edits but cannot bring back the history, because the button did not
    // wait for OK.
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDCANCEL); });
    EXPECT_NE(Run(kGeneralPage), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(msg.m_lastText, CResString(IDS_PATH_HISTORY_ERASED_NOW).Get());
    EXPECT_TRUE(m_current->OpenPathes.Items.empty());
    EXPECT_TRUE(m_current->SearchTexts.Items.empty());
    EXPECT_EQ(fvt::GetNaviHistory().GetCount(), 0u);
}

namespace {

// A record whose every field that the built pages edit differs from the default.
void ChangePageFields(CSetting& s)
{
    // Must be on, or General would ignore the path text when it stores.
    s.InitialPath.Fixed = true;
    s.InitialPath.Path = L"Z:\\fixed\\";
    s.UI.UIFlags = 3;
    s.UI.ContextMenuFlags = 6;
    s.UI.SaveHistory = false;
    s.UI.MaxHistory = 5;
    s.UI.DefaultSortType = fvt::SortType::RANDOM;
    s.UI.CustomButtonType = fvt::CustomButtonType::DeleteFolder;
    s.UI.EditFlags = 9;
    s.OpenPathes.Items.push_back(std::make_shared<std::wstring>(L"Z:\\a"));
    s.SearchTexts.Items.push_back(std::make_shared<std::wstring>(L"b"));
    // Matches MaxHistory above, because General gives its lists the count as their MaxSize.
    s.SearchTexts.MaxSize = 5;
    s.Layout.Margin = {1, 2, 3, 4, 5, 6};
    s.Layout.Margin1 = {7, 8, 9, 10, 11, 12};
    s.Layout.CellMargin = {1, 1, 1, 1, 2, 2};
    s.Layout.CellMargin1 = {3, 3, 3, 3, 4, 4};
    // With both cell margin switches on, nothing is derived, so the uneven values above have to
    // survive as they are.
    s.Layout.UseMargin1 = false;
    s.Layout.UseCellMargin = true;
    s.Layout.UseCellMargin1 = true;
    s.Layout.Rows = 6;
    s.UI.WheelAction = ::WheelAction::Zoom;
    s.UI.LoupeContextMenuWheelAction = ::WheelAction::MarginCx;
    s.UI.WheelScrollCoolTime = 150;
    s.UI.ReverseDragScroll = true;
    // Lies between two steps of the sense table, so rounding to a track bar position would show up
    // in the file.
    s.UI.WheelSense = 1250;
    s.UI.AutoHideCursorType = fvt::AutoHideCursorType::Playing;
    s.UI.AutoHideCursorTime = 700;
    s.Play.SetAutoScrollDirs(L"FD|BU");
    s.Play.AutoScrollFlags = 1;
    s.Play.AutoScrollSpeed = 420;
    s.Play.AutoScrollTime = 9000;
    s.Play.AutoScrollTurnTime = 200;
    s.Play.SlideshowTime = 3000;
    s.Motion.RefreshRate = 30;
    s.Motion.UseMultimediaTimer = false;
    s.Motion.PagePeriod = 700;
    s.Motion.ScrollPosDelta = 50;
    s.System.ThreadCount = 6;
    s.System.ThumbnailSize = {320, 200};
    s.System.CacheSize = 512;
    s.System.PreloadCount = 40;
    s.MainFrame.TopMostOnFullscreen = true;
}

}  // namespace

TEST_F(SettingPages, LoadThenStoreLeavesTheWrittenFileAsItWas)
{
    CCommandNames names;
    // The writer takes its menu ids from these names, so they are loaded before the first write.
    names.Load(nullptr);
    const CTempDir dir;
    // Writes a setting with a new writer and returns the bytes of the file, adding the writer's
    // error text if that fails.
    const auto write = [&](const CSetting& setting, const std::wstring& name) {
        CSettingWriter writer(names.m_menuIds);
        EXPECT_TRUE(WriteSettingFile(writer, setting, dir / name)) << writer.m_doc.m_err.m_text;
        return fvt_test::ReadFileBytes(dir / name);
    };
    ChangePageFields(*m_current);
    const auto sheet = std::make_unique<fvt::CSettingDlg>();
    // Pages are checked one at a time from a fresh copy, so a field lost by one page is reported
    // under that page's dialog id and does not carry over to the next.
    for (fvt::CSettingPage* page : sheet->m_pageList) {
        SCOPED_TRACE(page->GetDialogId());
        // The copy keeps its own random seed: it is compared with itself.
        m_working->Assign(*m_current);
        const std::string before = write(*m_working, L"before.config");
        page->Load(*m_current);
        page->Store(*m_working);
        // Comparing inside EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print both
        // files.
        EXPECT_TRUE(write(*m_working, L"after.config") == before);
    }
}

/*
 * Adds, edits, resets and sorts accelerators on the keyboard page of the settings sheet and
 * compares the rows shown with the records stored. A test queues steps under the captions of the
 * windows it expects in turn, the sheet, the key editor or the question box, and then calls Run,
 * which blocks until a step has closed the sheet. Steps copy the list's rows and selection into
 * locals while the windows exist. The fixture puts two known keys into m_current, and what OK
 * stores is read from m_working.
 */
#include "resources/strings/uikit.h"
#include "settings_dialog/SettingPageAccel.h"

#include "app/GlobalResources.h"
#include "resources/Accelerators.h"
#include "resources/CommandIds.h"
#include "foundation/ResString.h"
#include "imaging/WicFactory.h"
#include "settings_dialog/AccelDlg.h"
#include "settings_dialog/KeyInput.h"
#include "settings_dialog/ListViewFunctions.h"
#include "settings_dialog/SettingDlgRunner.h"
#include "settings_dialog/SheetTesting.h"
#include "support/DialogFit.h"
#include "support/ImagingGlobals.h"
#include "support/RecordingMsg.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace fvt_test;

namespace {

constexpr int kKeyboardPage = IDD_PAGE_ACCEL;
constexpr int kListId = IDC_ACCEL_LIST;

// Read from the string resources, so the step looks for the very text the resources hold.
std::wstring QueryCaption()
{
    return CResString(IDS_QUERY_CAPTION).Get();
}

// Joins the three cells of a row with a bar after each, the last included, as in
// "Ctrl+O|function|description|". Tests compare whole rows, or cut at the first bar to get the
// key; an empty second or third cell shows up as two bars together.
std::vector<std::wstring> Rows(HWND page)
{
    const HWND list = ::GetDlgItem(page, kListId);
    std::vector<std::wstring> rows;
    const int count = ListView_GetItemCount(list);
    for (int row = 0; row < count; ++row) {
        std::wstring text;
        for (int column = 0; column < 3; ++column) {
            // Room for 255 characters and the terminator; longer text arrives cut off.
            wchar_t cell[256] = {};
            ListView_GetItemText(list, row, column, cell, 256);
            text += cell + std::wstring(L"|");
        }
        rows.push_back(text);
    }
    return rows;
}

// Places are counted from 0 in the order the list has at the moment of the call, so they change
// with the sorting.
std::vector<int> SelectedRows(HWND page)
{
    std::vector<int> rows;
    GetSelectedItems(::GetDlgItem(page, kListId), rows);
    return rows;
}

// No row focused or selected: Add starts from a blank record.
void ClearRowStates(HWND page)
{
    SetAllItemsState(::GetDlgItem(page, kListId), 0, LVIS_SELECTED | LVIS_FOCUSED);
}

// Clears the other rows first, so that exactly this row is selected and focused when the editor is
// opened for it.
void FocusAccelRow(HWND page, int row)
{
    ClearRowStates(page);
    ListView_SetItemState(::GetDlgItem(page, kListId), row, LVIS_FOCUSED | LVIS_SELECTED,
                          LVIS_FOCUSED | LVIS_SELECTED);
}

// A double click on the list as the list view reports it; posted, since the
// editor it opens runs its own loop.
void PostDoubleClick(HWND page)
{
    // The posted message carries only a pointer, so the structure must outlive this function,
    // which static storage ensures. The next call overwrites it: an earlier click must have been
    // handled by then.
    static NMITEMACTIVATE click;
    click = {};
    click.hdr.hwndFrom = ::GetDlgItem(page, kListId);
    click.hdr.idFrom = kListId;
    click.hdr.code = NM_DBLCLK;
    ::PostMessageW(page, WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&click));
}

class AccelPage : public testing::Test, protected CSheetBed
{
protected:
    AccelPage() : m_sinkScope(&m_msg)
    {
        const CAccels& commands = m_resources.GetCommands();
        // The places 0, 3 and 6 rise, and the command table is in menu order, so A comes before B
        // and B before C. The expected row numbers in the tests rest on this.
        m_commandA = *commands[0];
        m_commandB = *commands[3];
        m_commandC = *commands[6];
        // Ctrl+O stored without FNOINVERT, as older files have it.
        CAccels& accels = m_current->MainFrame.Accels;
        // Leaves exactly two rows to count from, Ctrl+O for A and Ctrl+P for B, whatever the
        // record held before.
        accels.clear();
        accels.push_back(Record(FVIRTKEY | FCONTROL, 'O', m_commandA));
        accels.push_back(Record(FVIRTKEY | FNOINVERT | FCONTROL, 'P', m_commandB));
    }

    // Gives a new record on each call and leaves the command as it was, so one command can serve
    // several keys, as A does for Ctrl+O and Ctrl+Q in the sorting test.
    static CAccelPtr Record(BYTE flags, WORD key, const CAccel& command)
    {
        auto record = std::make_shared<CAccel>(flags, key, command.cmd);
        record->Assign(command);
        return record;
    }

    // Opens the sheet straight on the keyboard page. The steps must be queued before this call,
    // since one of them has to close the sheet for it to return.
    INT_PTR Run() { return fvt::RunSettingDialog({.startPage = kKeyboardPage}, *m_current, *m_working); }

    CImagingFactoryScope m_imaging;
    CGlobalResources m_resources;
    // Declared before m_sinkScope, which holds its address: it is built before the scope and
    // destroyed after it.
    CRecordingMsg m_msg;
    CMsgSinkScope m_sinkScope;
    CAccel m_commandA;
    CAccel m_commandB;
    CAccel m_commandC;
};

}  // namespace

// The queue follows the windows: Add on the sheet opens the editor, the editor starts the key
// capture, the keys typed there return to the editor, and its OK leads back to the sheet.
TEST_F(AccelPage, AddTakesRealKeyPressesIntoTheList)
{
    std::vector<std::wstring> rows;
    std::vector<int> selected;
    m_driver.Then(kSheetCaption, [](HWND sheet) {
        const HWND page = ActivePage(sheet);
        EXPECT_TRUE(FitsWorkArea(sheet));
        EXPECT_TRUE(FitsWorkArea(page));
        ClearRowStates(page);
        Press(page, IDC_ACCEL_ADD);
    });
    m_driver.Then(kEditorCaption, [this](HWND editor) {
        PickComboText(editor, IDC_SHORTCUT_FUNCTION, m_commandC.m_menuPath);
        Press(editor, IDC_SHORTCUT_INPUT_BY_TYPING);
    });
    // The step is matched by the editor's caption but works on the capture window, which it has to
    // look up itself.
    m_driver.Then(kEditorCaption, [](HWND) {
        const HWND capture = FindKeyCapture();
        // An ASSERT in a step returns from that lambda only; the later steps and the checks after
        // Run still go ahead.
        ASSERT_NE(capture, nullptr);
        // Real key input goes to whichever window has the focus, so nothing is typed before the
        // capture is active.
        ASSERT_TRUE(ActivateForInput(capture));
        PressKeys({VK_CONTROL, VK_SHIFT, VK_F5});
    });
    m_driver.Then(kEditorCaption, [](HWND editor) { Press(editor, IDOK); });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        rows = Rows(ActivePage(sheet));
        selected = SelectedRows(ActivePage(sheet));
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    // Ctrl+Shift+F5 clashes with neither Ctrl+O nor Ctrl+P, so there is nothing to ask.
    EXPECT_EQ(m_msg.m_count, 0);
    const CAccels& stored = m_working->MainFrame.Accels;
    ASSERT_EQ(stored.size(), 3u);
    // Sorted by menu order: A, B, C.
    EXPECT_EQ(stored[2]->cmd, m_commandC.cmd);
    EXPECT_EQ(stored[2]->key, VK_F5);
    // FNOINVERT is stored along with the modifiers typed: 1 + 2 + 8 + 4 = 15.
    EXPECT_EQ(stored[2]->fVirt, FVIRTKEY | FNOINVERT | FCONTROL | FSHIFT);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], L"Ctrl+Shift+F5|" + m_commandC.m_menuPath + L"|" + m_commandC.m_description + L"|");
    EXPECT_EQ(selected, std::vector<int>{2});
}

TEST_F(AccelPage, AClashIsAskedAboutAlsoWhenOnlyFnoinvertDiffers)
{
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        // A driver and a message counter for each round, so that Finished and m_count speak for
        // that round alone.
        CDialogDriver driver;
        CRecordingMsg msg;
        const CMsgSinkScope sink(&msg);
        std::vector<std::wstring> before;
        std::vector<std::wstring> after;
        std::vector<int> selected;
        driver.Then(kSheetCaption, [&](HWND sheet) {
            before = Rows(ActivePage(sheet));
            ClearRowStates(ActivePage(sheet));
            Press(ActivePage(sheet), IDC_ACCEL_ADD);
        });
        driver.Then(kEditorCaption, [this](HWND editor) {
            PickComboText(editor, IDC_SHORTCUT_FUNCTION, m_commandC.m_menuPath);
            Click(editor, IDC_SHORTCUT_CTRL);
        });
        driver.Then(kEditorCaption, [](HWND editor) { PickComboText(editor, IDC_SHORTCUT_KEY, L"O"); });
        driver.Then(kEditorCaption, [](HWND editor) { Press(editor, IDOK); });
        // Either answer leads back to the sheet, not to the editor: the next step expects the
        // sheet's caption.
        driver.Then(QueryCaption(), [overwrite](HWND question) { Press(question, overwrite ? IDOK : IDCANCEL); });
        driver.Then(kSheetCaption, [&](HWND sheet) {
            after = Rows(ActivePage(sheet));
            selected = SelectedRows(ActivePage(sheet));
            Press(sheet, IDOK);
        });
        EXPECT_EQ(Run(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(msg.m_count, 1);
        // The question names the function that holds the key now, on a line of its own.
        EXPECT_NE(msg.m_lastText.find(L"\n" + m_commandA.m_menuPath + L"\n"), std::wstring::npos) << msg.m_lastText;
        const CAccels& stored = m_working->MainFrame.Accels;
        if (!overwrite) {
            // A refused clash drops the new record, so the rows and the stored table equal what
            // the sheet opened with.
            EXPECT_EQ(after, before);
            EXPECT_EQ(stored, m_current->MainFrame.Accels);
            continue;
        }
        // One Ctrl+O, now running C, in its sorted place (B before C) and selected.
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[0]->cmd, m_commandB.cmd);
        EXPECT_EQ(stored[1]->cmd, m_commandC.cmd);
        EXPECT_EQ(stored[1]->key, 'O');
        // The loaded Ctrl+O has the flags 1 + 8 = 9 and the new one 1 + 2 + 8 = 11. Comparing raw
        // flags would take them for different keys and keep both, giving three records.
        EXPECT_EQ(stored[1]->fVirt, FVIRTKEY | FNOINVERT | FCONTROL);
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(after[1].substr(0, 7), L"Ctrl+O|");
        EXPECT_EQ(selected, std::vector<int>{1});
    }
}

TEST_F(AccelPage, EditingARowAndKeepingItsKeyAsksNothing)
{
    std::vector<std::wstring> before;
    std::vector<std::wstring> after;
    std::wstring editorKey;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        before = Rows(ActivePage(sheet));
        // Row 1 is Ctrl+P, since its function B follows A in the menu.
        FocusAccelRow(ActivePage(sheet), 1);
        PostDoubleClick(ActivePage(sheet));
    });
    m_driver.Then(kEditorCaption, [&](HWND editor) {
        editorKey = WindowText(::GetDlgItem(editor, IDC_SHORTCUT_KEY));
        PickComboText(editor, IDC_SHORTCUT_FUNCTION, m_commandC.m_menuPath);
        Press(editor, IDOK);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        after = Rows(ActivePage(sheet));
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    // The only record with Ctrl+P is the one being edited, and it must not count as a clash with
    // itself.
    EXPECT_EQ(m_msg.m_count, 0);
    EXPECT_EQ(editorKey, L"P");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], L"Ctrl+P|" + m_commandC.m_menuPath + L"|" + m_commandC.m_description + L"|");
    const CAccels& stored = m_working->MainFrame.Accels;
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->cmd, m_commandC.cmd);
    EXPECT_EQ(stored[1]->key, 'P');
}

TEST_F(AccelPage, ResetAsksAndOnlyOkStoresTheBuiltInKeys)
{
    // A key code no key has, from a hand-edited file: shown, never fatal.
    m_current->MainFrame.Accels.push_back(Record(FVIRTKEY, 0x1234, m_commandC));
    // Holds the pointers themselves. The std::equal below compares addresses, so it fails even
    // when a record has been replaced by an equal copy.
    const std::vector<CAccelPtr> records(m_current->MainFrame.Accels.begin(), m_current->MainFrame.Accels.end());
    const CAccels loaded = m_current->MainFrame.Accels;
    CAccels defaults;
    defaults.LoadResource(IDR_DEFAULT_KEYS, &m_resources.GetCommands());
    // By function, ascending, the order in which the page stores its table; without it the
    // comparison with m_working would fail on order alone.
    defaults.Sort(1, false);
    // Both rounds open with the same three rows, because neither closing the sheet by Cancel nor
    // by OK may alter m_current.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        CDialogDriver driver;
        std::vector<std::wstring> loadedRows;
        size_t resetRows = 0;
        driver.Then(kSheetCaption, [&](HWND sheet) {
            loadedRows = Rows(ActivePage(sheet));
            Press(ActivePage(sheet), IDC_ACCEL_RESET);
        });
        // The reset itself is confirmed in both rounds; they differ only in how the sheet is
        // closed afterwards.
        driver.Then(QueryCaption(), [](HWND question) { Press(question, IDOK); });
        driver.Then(kSheetCaption, [&](HWND sheet) {
            resetRows = Rows(ActivePage(sheet)).size();
            Press(sheet, ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(Run() == IDOK, ok);
        EXPECT_TRUE(driver.Finished());
        ASSERT_EQ(loadedRows.size(), 3u);
        // A key without a name is shown as its code in hex. The row is the third because its
        // function C comes last in the menu.
        EXPECT_EQ(loadedRows[2].substr(0, 7), L"0x1234|");
        EXPECT_EQ(resetRows, defaults.size());
        // The settings' own records stay as they were, whatever the sheet did.
        EXPECT_TRUE(std::equal(records.begin(), records.end(), m_current->MainFrame.Accels.begin(),
                               m_current->MainFrame.Accels.end()));
        EXPECT_EQ(m_current->MainFrame.Accels, loaded);
        EXPECT_EQ(m_working->MainFrame.Accels, ok ? defaults : loaded);
    }
}

namespace {

// Sent rather than posted: the list is sorted when the call returns, and the notification can live
// on the stack.
void ClickColumn(HWND page, int column)
{
    NMLISTVIEW click{};
    click.hdr.hwndFrom = ::GetDlgItem(page, kListId);
    click.hdr.idFrom = kListId;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = column;
    ::SendMessageW(page, WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&click));
}

}  // namespace

TEST_F(AccelPage, AColumnClickSortsAscendingThenDescendingAndShowsTheArrow)
{
    // Ctrl+Q runs A: by key it comes last, by function first.
    m_current->MainFrame.Accels.push_back(Record(FVIRTKEY | FCONTROL, 'Q', m_commandA));
    struct Step
    {
        int column;
        std::vector<std::wstring> keys;
        int arrowColumn;
        bool descending;
    };
    // Column -1 makes no click and checks the opening state, sorted by function. A second click on
    // the same column reverses the order, and a click on another one starts ascending again.
    // Column 2 sorts as the function does and puts the arrow on column 1. Ctrl+O and Ctrl+Q both
    // run A, so the key decides between them: O before Q ascending, Q before O descending.
    const Step steps[] = {
        {-1, {L"Ctrl+O", L"Ctrl+Q", L"Ctrl+P"}, 1, false},
        {0, {L"Ctrl+O", L"Ctrl+P", L"Ctrl+Q"}, 0, false},
        {0, {L"Ctrl+Q", L"Ctrl+P", L"Ctrl+O"}, 0, true},
        {2, {L"Ctrl+O", L"Ctrl+Q", L"Ctrl+P"}, 1, false},
        {2, {L"Ctrl+P", L"Ctrl+Q", L"Ctrl+O"}, 1, true},
    };
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.column);
            if (step.column >= 0)
                ClickColumn(page, step.column);
            std::vector<std::wstring> keys;
            for (const std::wstring& row : Rows(page))
                keys.push_back(row.substr(0, row.find(L'|')));
            EXPECT_EQ(keys, step.keys);
            bool descending = false;
            // Sets descending through its second argument, so this must stay ahead of the check of
            // that flag.
            EXPECT_EQ(GetSortColumn(ListView_GetHeader(::GetDlgItem(page, kListId)), descending), step.arrowColumn);
            EXPECT_EQ(descending, step.descending);
        }
        Press(sheet, IDCANCEL);
    });
    EXPECT_NE(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
}

// The settings record as the program makes it, after the global resources:
// its built-in keys name their commands, and the function column sorts in
// the main menu's order.
TEST_F(AccelPage, TheBuiltInKeysShowTheirFunctionAndDescription)
{
    m_current = std::make_unique<CSetting>();
    const CAccels& commands = m_resources.GetCommands();
    const CAccel* open = commands.FindCommand(ID_FILE_OPEN);
    ASSERT_NE(open, nullptr);
    ASSERT_FALSE(open->m_description.empty());
    // A row's place in the main menu, from its function text.
    const auto menuPlace = [&](const std::wstring& row) {
        // In "Ctrl+O|x|y|" the first bar is at 6, so start is 7; the next bar is at 8, and 8 - 7 =
        // 1 character gives "x".
        const size_t start = row.find(L'|') + 1;
        const std::wstring function = row.substr(start, row.find(L'|', start) - start);
        for (size_t i = 0; i < commands.size(); ++i) {
            if (commands[i]->m_menuPath == function)
                return static_cast<int>(i);
        }
        return -1;
    };
    std::vector<std::wstring> ascending;
    std::vector<std::wstring> descending;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        ascending = Rows(page);
        // The list opens sorted by function, ascending, so a single click on that column already
        // reverses it.
        ClickColumn(page, 1);
        descending = Rows(page);
        Press(sheet, IDCANCEL);
    });
    EXPECT_NE(Run(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    ASSERT_EQ(ascending.size(), m_current->MainFrame.Accels.size());
    EXPECT_NE(std::find(ascending.begin(), ascending.end(),
                        L"Ctrl+O|" + open->m_menuPath + L"|" + open->m_description + L"|"),
              ascending.end());
    for (size_t i = 0; i < ascending.size(); ++i) {
        SCOPED_TRACE(ascending[i]);
        EXPECT_EQ(ascending[i].find(L"||"), std::wstring::npos) << "a row without function or description";
        ASSERT_GE(menuPlace(ascending[i]), 0);
        ASSERT_GE(menuPlace(descending[i]), 0);
        // Neighbours may be equal, since two keys can run the same function and then share its
        // place in the menu.
        if (i > 0) {
            EXPECT_LE(menuPlace(ascending[i - 1]), menuPlace(ascending[i]));
            EXPECT_GE(menuPlace(descending[i - 1]), menuPlace(descending[i]));
        }
    }
}

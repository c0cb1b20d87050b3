/*
 * Walks the whole settings sheet like a user, changing controls on page after page, and checks
 * what OK, Cancel and a failed check do to the record. The helpers turn the sheet into a map of
 * control states by page index and control id, so two showings can be compared. The main test goes
 * from the sheet to m_working, to a file, to a new record and back into a second sheet. Pages get
 * their windows when first shown, so ShowEveryPage or ChangeEveryPage has to run before the state
 * of the sheet is read.
 */
#include "settings/CommandNames.h"
#include "settings/SearchText.h"
#include "settings/SettingFile.h"
#include "settings_dialog/SettingDlgRunner.h"
#include "settings_dialog/SettingPageDesign.h"
#include "settings_dialog/SheetTesting.h"
#include "support/DialogFit.h"
#include "support/TempDir.h"
#include "uikit/bound_controls/ComboUtil.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace fvt_test;

namespace {

constexpr int kPageCount = 12;
// Zero-based positions in the sheet's page order, as PSM_INDEXTOHWND takes them, not dialog ids.
// If the pages are reordered, these must follow.
constexpr int kKeyboardIndex = 4;
constexpr int kPreviewIndex = 7;
constexpr int kSearchIndex = 8;
constexpr int kSlideshowIndex = 9;
// The list pages' lists and the buttons the walk presses on them: their Add,
// Edit and Reset open dialogs and are left alone.
constexpr int kAccelListId = IDC_ACCEL_LIST;
constexpr int kAccelDeleteId = IDC_ACCEL_DELETE;
constexpr int kTitleFilterListId = IDC_PREVIEW_LIST;
constexpr int kTitleFilterDownId = IDC_PREVIEW_DOWN;
constexpr int kFileFilterListId = IDC_SEARCH_LIST;
constexpr int kFileFilterDeleteId = IDC_SEARCH_DELETE;

// Every control's state by page index and control id.
using CSheetState = std::map<int, std::map<int, std::wstring>>;

// Gives null for a page that has not been created yet.
HWND PageAt(HWND sheet, int index)
{
    return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
}

// Creates every page by showing it, then goes back to the first.
void ShowEveryPage(HWND sheet)
{
    // Runs backwards, so the loop itself ends on page 0.
    for (int index = kPageCount - 1; index >= 0; --index)
        SelectPage(sheet, index);
}

bool HasClass(HWND window, const wchar_t* name)
{
    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    // Window class names are compared without regard to case.
    return _wcsicmp(className, name) == 0;
}

bool IsCheckBox(HWND window)
{
    // The button type is a number in the low style bits, not a set of flags, so it is masked out
    // and compared whole.
    const LONG type = ::GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return HasClass(window, L"Button") && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX);
}

bool IsDropDownList(HWND window)
{
    // The low two bits hold the combo's kind, and the drop-down list is the value with both set.
    // These bits mean something else in other classes, so callers test the class first.
    return (::GetWindowLongW(window, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
}

// Every cell, row by row.
std::wstring RowsText(HWND list)
{
    const int columns = Header_GetItemCount(ListView_GetHeader(list));
    std::wstring text;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        for (int column = 0; column < columns; ++column) {
            // Longer cells are cut to 255 characters, which is the same on both sides of a
            // comparison.
            wchar_t cell[256] = {};
            ListView_GetItemText(list, row, column, cell, 256);
            text += cell + std::wstring(L"|");
        }
        text += L"\n";
    }
    return text;
}

// The order of the tests matters for combos: a drop-down list is recorded by its selected index,
// and those that remain by their text. An empty result means that there is nothing to record, as
// for labels and push buttons.
std::wstring StateOf(HWND control)
{
    if (HasClass(control, WC_LISTVIEWW))
        return RowsText(control);
    if (IsCheckBox(control))
        return std::to_wstring(::SendMessageW(control, BM_GETCHECK, 0, 0));
    // A typed text that equals an entry selects it when it is shown again.
    if (HasClass(control, L"ComboBox") && IsDropDownList(control))
        return std::to_wstring(::SendMessageW(control, CB_GETCURSEL, 0, 0));
    if (HasClass(control, L"ComboBox"))
        return WindowText(control);
    if (HasClass(control, TRACKBAR_CLASSW))
        return std::to_wstring(::SendMessageW(control, TBM_GETPOS, 0, 0));
    return std::wstring();
}

CSheetState SheetState(HWND sheet)
{
    CSheetState state;
    for (int index = 0; index < kPageCount; ++index) {
        // Visits the page's direct children. If the page has no window yet, the loop does not run
        // and the page is missing from the map.
        for (HWND child = ::GetWindow(PageAt(sheet, index), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            const std::wstring text = StateOf(child);
            if (!text.empty())
                state[index][::GetDlgCtrlID(child)] = text;
        }
    }
    return state;
}

std::wstring ComboItemText(HWND combo, int index)
{
    std::wstring text;
    GetComboItemText(combo, index, text);
    return text;
}

// What the user does to a control: a check box is clicked, a list moves to
// its next entry, an edit takes another entry of its list (the path, a text
// of its own). Disabled controls and buttons are left alone.
void ChangeControl(HWND page, HWND control)
{
    const int id = ::GetDlgCtrlID(control);
    // Tested when the walk reaches the control, so a box clicked earlier on the page can decide
    // whether a later control is changed.
    if (!::IsWindowEnabled(control))
        return;
    if (IsCheckBox(control)) {
        Click(page, id);
    } else if (HasClass(control, L"ComboBox") && IsDropDownList(control)) {
        const LRESULT count = ::SendMessageW(control, CB_GETCOUNT, 0, 0);
        // Wraps from the last entry to the first, and from no selection (-1) to entry 0. The count
        // is the divisor, so the list must not be empty.
        const LRESULT next = (::SendMessageW(control, CB_GETCURSEL, 0, 0) + 1) % count;
        PickComboItem(page, id, static_cast<int>(next));
    } else if (HasClass(control, L"ComboBox")) {
        // Takes the second entry, or the third if the second is already shown, so the text differs
        // from the present one.
        std::wstring text = id == kPathId ? L"Z:\\typed\\" : ComboItemText(control, 1);
        if (text == WindowText(control))
            text = ComboItemText(control, 2);
        Retype(ComboEdit(page, id), text);
    }
}

// Selects the list's first row alone and presses one of its page's buttons.
void PressOnFirstRow(HWND sheet, int index, int list, int button)
{
    const HWND page = SelectPage(sheet, index);
    const HWND listView = ::GetDlgItem(page, list);
    // Index -1 addresses all rows, which clears any earlier selection before row 0 is selected and
    // focused.
    ListView_SetItemState(listView, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(listView, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Press(page, button);
}

// Every check box and list changes; the list pages lose or move a row.
void ChangeEveryPage(HWND sheet)
{
    for (int index = 0; index < kPageCount; ++index) {
        const HWND page = SelectPage(sheet, index);
        for (HWND child = ::GetWindow(page, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            ChangeControl(page, child);
    }
    // These presses come after the walk over the controls, and each one selects its page again.
    PressOnFirstRow(sheet, kKeyboardIndex, kAccelListId, kAccelDeleteId);
    PressOnFirstRow(sheet, kPreviewIndex, kTitleFilterListId, kTitleFilterDownId);
    PressOnFirstRow(sheet, kSearchIndex, kFileFilterListId, kFileFilterDeleteId);
}

std::vector<std::wstring> FilterNames(const fvt::CSearchTexts& filters)
{
    std::vector<std::wstring> names;
    for (const auto& filter : filters)
        names.push_back(filter->GetName());
    return names;
}

class SheetRoundTrip : public testing::Test, protected CSheetBed
{
protected:
    // Setting the picker returns the one it replaces, which the destructor puts back so that later
    // tests are not affected.
    SheetRoundTrip() : m_previousPicker(fvt::SetBackgroundPicker(&PickPicture)) { m_names.Load(nullptr); }
    ~SheetRoundTrip() override { fvt::SetBackgroundPicker(m_previousPicker); }

    // "Custom" on the Design page asks for a picture: this one.
    static bool PickPicture(std::wstring& path)
    {
        path = L"C:\\pictures\\bk.png";
        return true;
    }

    INT_PTR Run(int page) { return fvt::RunSettingDialog({.startPage = page}, *m_current, *m_working); }

    std::string Write(const CSetting& setting, const std::wstring& name)
    {
        CSettingWriter writer(m_names.m_menuIds);
        EXPECT_TRUE(WriteSettingFile(writer, setting, m_dir / name)) << writer.m_doc.m_err.m_text;
        return fvt_test::ReadFileBytes(m_dir / name);
    }

    CCommandNames m_names;
    CTempDir m_dir;
    fvt::BackgroundPicker m_previousPicker;
};

}  // namespace

TEST_F(SheetRoundTrip, OkKeepsEveryChangeThroughTheWrittenFile)
{
    CSheetState before, changed, reloaded;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        ShowEveryPage(sheet);
        before = SheetState(sheet);
        ChangeEveryPage(sheet);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        // Read in a step of its own, after the walk has returned and before OK closes the sheet.
        changed = SheetState(sheet);
        Press(sheet, IDOK);
    });
    // Copies taken before Run, for comparison with the edited record afterwards.
    const fvt::CUISetting mouseBefore = m_current->UI;
    const size_t accelsBefore = m_current->MainFrame.Accels.size();
    std::vector<std::wstring> titleFilters = FilterNames(m_current->Load.TitleFilters);
    const size_t fileFiltersBefore = m_current->Search.FileFilters.size();
    ASSERT_EQ(Run(0), IDOK);
    // The walk changed the record: a push action, and a row on each list page.
    EXPECT_NE(m_working->UI.LAction, mouseBefore.LAction);
    EXPECT_EQ(m_working->MainFrame.Accels.size(), accelsBefore - 1);
    // The swap below needs two names. It repeats on the expected list what Down does to the first
    // row.
    ASSERT_GE(titleFilters.size(), 2u);
    std::swap(titleFilters[0], titleFilters[1]);
    EXPECT_EQ(FilterNames(m_working->Load.TitleFilters), titleFilters);
    EXPECT_EQ(m_working->Search.FileFilters.size(), fileFiltersBefore - 1);
    Write(*m_working, L"changed.config");
    auto read = std::make_unique<CSetting>();
    CSettingReader reader(m_names.m_menuIds);
    ASSERT_TRUE(ReadSettingFile(reader, *read, m_dir / L"changed.config")) << reader.Err().m_text;
    // So did the written file.
    EXPECT_EQ(read->UI.LAction, m_working->UI.LAction);
    EXPECT_TRUE(read->MainFrame.Accels == m_working->MainFrame.Accels);
    EXPECT_TRUE(read->Load.TitleFilters == m_working->Load.TitleFilters);
    EXPECT_TRUE(read->Search.FileFilters == m_working->Search.FileFilters);
    // The second sheet is loaded from the record read back from the file, so a value lost in
    // writing or reading shows up as a differing control.
    m_current = std::move(read);
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        ShowEveryPage(sheet);
        reloaded = SheetState(sheet);
        Press(sheet, IDCANCEL);
    });
    // This showing is just for looking, so it is left with Cancel. Its steps could be queued after
    // the first Run because the driver had finished the earlier ones.
    EXPECT_NE(Run(0), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    size_t changes = 0;
    for (const auto& [index, controls] : changed) {
        for (const auto& [id, state] : controls) {
            SCOPED_TRACE(testing::Message() << "page " << index << ", control " << id);
            // A control missing from the second showing reads as an empty string here and fails
            // the comparison, since recorded states are not empty.
            EXPECT_EQ(reloaded[index][id], state);
            changes += before[index][id] != state ? 1 : 0;
        }
    }
    // Nearly every control of the twelve pages; some were disabled.
    EXPECT_GE(changes, 100u);
    // m_current now holds the reloaded record, so this shows that the walk's choice of a custom
    // background and the picker's path both survived the file.
    EXPECT_EQ(m_current->Design.BkType, BkType::CUSTOM);
    EXPECT_EQ(m_current->Design.BkPath, L"C:\\pictures\\bk.png");
}

TEST_F(SheetRoundTrip, CancelLeavesTheRecordAndItsFileAsTheyWere)
{
    // Each record writes its own random seed: the working copy is compared
    // with itself.
    m_working->Assign(*m_current);
    const std::string before = Write(*m_working, L"before.config");
    // The changes are made exactly as in the OK test; only the way out differs.
    m_driver.Then(kSheetCaption, [&](HWND sheet) { ChangeEveryPage(sheet); });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDCANCEL); });
    EXPECT_NE(Run(0), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    // Comparing whole files also covers fields that no control shows.
    EXPECT_TRUE(Write(*m_working, L"after.config") == before);
}

TEST_F(SheetRoundTrip, AFailingCheckOnAnotherPageSelectsItAndKeepsTheSheetOpen)
{
    std::wstring errorText;
    // The error step receives the box as its argument, so the sheet's handle is kept for asking
    // which page is active.
    HWND shown = nullptr;
    int pageAtError = -1;
    int pageAfter = -1;
    bool focusOnDirs = false;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        shown = sheet;
        // Two equal directions in a row are what the check refuses.
        Retype(ComboEdit(ActivePage(sheet), kDirsId), L"D|F|F");
        // Leaving the page with the bad text is allowed; the check runs when OK is pressed from
        // page 0.
        SelectPage(sheet, 0);
        Press(sheet, IDOK);
    });
    m_driver.Then(L"Error", [&](HWND box) {
        // The page has to be selected before the box appears, so that the user sees the field the
        // message is about.
        pageAtError = ActivePageIndex(shown);
        errorText = WindowText(::GetDlgItem(box, 0xFFFF));
        Press(box, IDOK);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        pageAfter = ActivePageIndex(sheet);
        const HWND combo = ::GetDlgItem(ActivePage(sheet), kDirsId);
        const HWND focus = ::GetFocus();
        // The focus may be on the combo or on the edit inside it.
        focusOnDirs = focus == combo || ::IsChild(combo, focus);
        Press(sheet, IDCANCEL);
    });
    EXPECT_NE(Run(kSlideshowPage), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(pageAtError, kSlideshowIndex);
    EXPECT_EQ(pageAfter, kSlideshowIndex);
    EXPECT_TRUE(focusOnDirs);
    // rfind from position 0 finds the text just at the start, so the message may go on after it.
    EXPECT_EQ(errorText.rfind(L"The same scroll direction is given twice in a row", 0), 0u) << errorText;
    EXPECT_EQ(m_working->Play.AutoScrollDirsString, m_current->Play.AutoScrollDirsString);
}

TEST_F(SheetRoundTrip, FitsTheWorkAreaWithEveryPageShown)
{
    // Starts as a failure, so the test cannot pass if the step does not run.
    testing::AssertionResult fits = testing::AssertionFailure();
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        ShowEveryPage(sheet);
        fits = FitsWorkArea(sheet);
        // Stops at the first page that does not fit, so that page's message is the one reported.
        for (int index = 0; index < kPageCount && fits; ++index)
            fits = FitsWorkArea(PageAt(sheet, index));
        Press(sheet, IDCANCEL);
    });
    EXPECT_NE(Run(0), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(fits);
}

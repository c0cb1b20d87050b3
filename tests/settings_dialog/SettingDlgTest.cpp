/*
 * Opens the settings sheet in its modal loop and checks the page it starts on, what OK and Cancel
 * leave in the records, page turning by keys, and the font size. The sheet tests queue steps on
 * m_driver before opening the sheet, because the call that runs it returns only once a step has
 * pressed OK or Cancel. The steps copy what they see into locals, which are checked after that
 * call. The template test at the end needs no window: it writes a template to memory, has it
 * changed there and parses it back.
 */
#include "settings_dialog/SettingDlg.h"

#include "settings_dialog/SettingDlgRunner.h"
#include "settings_dialog/SheetTesting.h"
#include "uikit/dialog_templates/DialogTemplate.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

using fvt_test::kSheetCaption;

namespace {

// The sheet control's own Apply button.
constexpr int kApplyButtonId = 0x3021;
// The page's place in the sheet, counted from 0; startPage takes a dialog id instead.
constexpr int kEditPageIndex = 1;
constexpr int kEditCommandsId = IDC_EDIT_COMMANDS;

// A control that does not exist and one that is hidden both count as not shown. IsWindowVisible is
// also false while a parent is hidden, so ask only once the sheet is on screen.
bool IsShownChild(HWND dialog, int id)
{
    const HWND child = ::GetDlgItem(dialog, id);
    return child && ::IsWindowVisible(child);
}

// The character height of a window's font in pixels.
LONG FontHeight(HWND window)
{
    // Null means the window uses the system font; the 0 returned then never equals the height
    // expected for 12 points.
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    if (!font || !::GetObjectW(font, sizeof(logFont), &logFont))
        return 0;
    return logFont.lfHeight;
}

LONG HeightOfPoints(int points)
{
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // Negative as in LOGFONT, where that means character height: 12 points at 96 DPI give -(12 *
    // 96 / 72) = -16.
    return -::MulDiv(points, dpi, 72);
}

// Empty because TEST_F derives each test from this class, which is how the bodies reach the driver
// and records of CSheetBed.
class SettingSheet : public testing::Test, protected fvt_test::CSheetBed
{
};

}  // namespace

TEST_F(SettingSheet, OpensOnThePageOfTheDialogIdWithoutApplyOrHelp)
{
    struct Case
    {
        int dialogId;
        int index;
    };
    for (const Case& c : {Case{IDD_PAGE_DESIGN, 5}, Case{IDD_PAGE_SLIDESHOW, 9}, Case{0, 0}}) {
        SCOPED_TRACE(c.dialogId);
        // These three start with values the checks reject, so a step that never ran cannot pass
        // for a good result.
        int shownIndex = -1;
        bool apply = true;
        bool help = true;
        DWORD style = 0;
        DWORD exStyle = 0;
        m_driver.Then(kSheetCaption, [&](HWND sheet) {
            shownIndex = fvt_test::ActivePageIndex(sheet);
            apply = IsShownChild(sheet, kApplyButtonId);
            help = IsShownChild(sheet, IDHELP);
            style = static_cast<DWORD>(::GetWindowLongPtrW(sheet, GWL_STYLE));
            exStyle = static_cast<DWORD>(::GetWindowLongPtrW(sheet, GWL_EXSTYLE));
            fvt_test::Press(sheet, IDCANCEL);
        });
        EXPECT_NE(fvt::RunSettingDialog({.startPage = c.dialogId}, *m_current, *m_working), IDOK);
        EXPECT_TRUE(m_driver.Finished());
        EXPECT_EQ(shownIndex, c.index);
        EXPECT_FALSE(apply);
        EXPECT_FALSE(help);
        EXPECT_EQ(style & DS_CONTEXTHELP, 0u);
        EXPECT_EQ(exStyle & WS_EX_CONTEXTHELP, 0u);
    }
}

TEST_F(SettingSheet, OkStoresEveryPageAlsoThoseNeverShown)
{
    m_current->UI.EditFlags = 5;
    m_current->Layout.Margin.top = 3;
    m_current->UI.MaxHistory = 7;
    const auto sheet = std::make_unique<fvt::CSettingDlg>();
    sheet->LoadPages(*m_current);
    sheet->AddPages();
    bool editShown = true;
    m_driver.Then(kSheetCaption, [&](HWND window) {
        // A null m_hWnd means the page never got a window, so its values can only have come from
        // what LoadPages gave it.
        editShown = sheet->m_edit.m_hWnd != nullptr || sheet->m_layout.m_hWnd != nullptr;
        fvt_test::Press(window, IDOK);
    });
    EXPECT_EQ(sheet->DoModal(nullptr), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_FALSE(editShown);
    // The working copy was built with the defaults: only the pages wrote these.
    EXPECT_EQ(sheet->m_setting.UI.EditFlags, 5u);
    EXPECT_EQ(sheet->m_setting.Layout.Margin.top, 3);
    EXPECT_EQ(sheet->m_setting.UI.MaxHistory, 7);
}

TEST_F(SettingSheet, CancelStoresNothing)
{
    m_current->UI.EditFlags = 31;
    m_current->InitialPath.Fixed = false;
    // Must be gone afterwards: a cancelled run still overwrites the working record with the
    // current settings.
    m_working->UI.MaxRows = 3;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        fvt_test::Click(fvt_test::ActivePage(sheet), fvt_test::kFixedPathId);
        fvt_test::Click(fvt_test::SelectPage(sheet, kEditPageIndex), kEditCommandsId);
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { fvt_test::Press(sheet, IDCANCEL); });
    EXPECT_NE(fvt::RunSettingDialog({.startPage = 0}, *m_current, *m_working), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(m_current->UI.EditFlags, 31u);
    EXPECT_FALSE(m_current->InitialPath.Fixed);
    // The working copy is the current settings, untouched by the pages.
    EXPECT_EQ(m_working->UI.EditFlags, 31u);
    EXPECT_FALSE(m_working->InitialPath.Fixed);
    EXPECT_EQ(m_working->UI.MaxRows, m_current->UI.MaxRows);
}

// As Windows' own sheet: Ctrl+Tab and Ctrl+PageDown go on a page,
// Ctrl+Shift+Tab and Ctrl+PageUp back, round the ends, from the control of
// the page that has the focus.
TEST_F(SettingSheet, CtrlTabTurnsThePagesBothWaysAndRoundTheEnds)
{
    const struct
    {
        WPARAM key;
        bool shift;
    } keys[] = {{VK_TAB, false}, {VK_TAB, true}, {VK_TAB, true}, {VK_NEXT, false}, {VK_PRIOR, false}};
    // The place of the last of twelve pages, counted from 0; it changes when a page is added or
    // removed.
    const int last = 11;
    std::vector<int> shown;
    for (const auto& key : keys) {
        // key refers to an element of keys, which outlives the loop, so the capture by reference
        // still holds when the sheet runs the step.
        m_driver.Then(kSheetCaption, [&](HWND sheet) {
            shown.push_back(fvt_test::ActivePageIndex(sheet));
            const HWND focus = ::GetFocus();
            // A posted key message does not change the thread's key state, so the modifiers are
            // set by hand; 0x80 is the bit for a key held down.
            BYTE state[256]{};
            state[VK_CONTROL] = 0x80;
            state[VK_SHIFT] = key.shift ? 0x80 : 0;
            ::SetKeyboardState(state);
            ::PostMessageW(focus ? focus : sheet, WM_KEYDOWN, key.key, 1);
        });
    }
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        shown.push_back(fvt_test::ActivePageIndex(sheet));
        // Releases Ctrl and Shift again, since the key state belongs to the thread and would
        // outlast this sheet.
        BYTE state[256]{};
        ::SetKeyboardState(state);
        fvt_test::Press(sheet, IDCANCEL);
    });
    EXPECT_NE(fvt::RunSettingDialog({.startPage = 0}, *m_current, *m_working), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    // Each step notes the page before it posts its key: start on 0, forward to 1, back to 0, back
    // round the end to 11, forward to 0, back to 11.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, last, 0, last}));
}

TEST_F(SettingSheet, SheetAndPagesTakeThePointSizeOfTheDialogFont)
{
    // A character height of 16 pixels at 96 DPI is 12 points.
    m_current->Design.DlgFont.m_size = -16;
    LONG pageHeight = 0;
    LONG sheetHeight = 0;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        pageHeight = FontHeight(fvt_test::ActivePage(sheet));
        sheetHeight = FontHeight(sheet);
        fvt_test::Press(sheet, IDCANCEL);
    });
    fvt::RunSettingDialog({.startPage = 0}, *m_current, *m_working);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(pageHeight, HeightOfPoints(12));
    EXPECT_EQ(sheetHeight, HeightOfPoints(12));
}

// The sheet control hands its template over in either form.
TEST(SheetTemplate, LosesTheHelpButtonAndTakesThePointSizeInBothForms)
{
    CDialogTemplate source;
    source.m_style = DS_SETFONT | DS_MODALFRAME | DS_CONTEXTHELP | WS_POPUP | WS_CAPTION;
    source.m_cx = 200;
    source.m_cy = 100;
    source.m_title = L"Sheet";
    source.m_pointSize = 8;
    source.m_typeface = L"MS Shell Dlg";
    auto item = std::make_shared<CDialogItemTemplate>();
    item->m_style = WS_CHILD | WS_VISIBLE;
    item->m_id = IDOK;
    item->m_class = {0x0080, {}};
    item->m_title = {0, L"OK"};
    source.m_items.push_back(item);
    source.m_cDlgItems = 1;
    // 0xFFFF is the signature of the extended form, DLGTEMPLATEEX; 0 stands for the plain
    // DLGTEMPLATE.
    for (const WORD signature : {WORD{0xFFFF}, WORD{0}}) {
        SCOPED_TRACE(signature);
        source.m_signature = signature;
        const size_t size = source.Write(nullptr, true);
        // Rounds up to whole DWORDs and adds one as a guard: 90 bytes would take (90 + 3) / 4 = 23
        // and leave the 24th as 0xCDCDCDCD.
        std::vector<DWORD> bytes((size + 3) / 4 + 1, 0xCDCDCDCD);
        source.Write(bytes.data(), false);
        const std::vector<DWORD> before = bytes;

        PrepareSheetTemplate(bytes.data(), 12);

        CDialogTemplate prepared;
        // The size measured before the change still fits, because style and point size are
        // replaced in place and nothing moves.
        prepared.Parse(bytes.data(), size);
        EXPECT_EQ(prepared.m_signature, signature);
        EXPECT_EQ(prepared.m_pointSize, 12);
        EXPECT_EQ(prepared.m_style, source.m_style & ~static_cast<DWORD>(DS_CONTEXTHELP));
        EXPECT_EQ(prepared.m_typeface, source.m_typeface);
        EXPECT_TRUE(AreEqualItems(prepared.m_items, source.m_items));
        EXPECT_EQ(bytes.back(), before.back()) << "written past the template";
    }
}

#pragma once

#include "foundation/StartupGlobals.h"
#include "resources/SettingPages.h"
#include "settings/Setting.h"
#include "support/DialogDriver.h"
#include "uikit/windows/Dpi.h"

#include <windows.h>

#include <memory>
#include <string>

namespace fvt_test {

// The settings sheet's caption, by which the driver finds it.
inline constexpr wchar_t kSheetCaption[] = L"Settings";
// Pages and controls that the tests of several pages reach.
inline constexpr int kSlideshowPage = IDD_PAGE_SLIDESHOW;
inline constexpr int kFixedPathId = IDC_GENERAL_FIXED_PATH;
inline constexpr int kPathId = IDC_GENERAL_PATH;
inline constexpr int kDirsId = IDC_SLIDESHOW_DIRS;
// The shortcut-key editor's caption.
inline constexpr wchar_t kEditorCaption[] = L"Edit shortcut key";

// The page the sheet shows; null when none.
HWND ActivePage(HWND sheet);
int ActivePageIndex(HWND sheet);
// Shows the page at index, creating it on its first showing.
HWND SelectPage(HWND sheet, int index);
// Posts the click of a dialog's button, as the button itself sends it.
void Press(HWND dialog, int id);
// Types the text over the whole text of an edit, key by key.
void Retype(HWND edit, const std::wstring& text);
// The edit of a dialog's combo box.
HWND ComboEdit(HWND dialog, int id);
std::wstring WindowText(HWND window);
bool IsChecked(HWND dialog, int id);
void Click(HWND dialog, int id);
bool IsEnabled(HWND dialog, int id);
LRESULT ComboCount(HWND dialog, int id);
LRESULT ComboSelection(HWND dialog, int id);
// Selects the combo's item at index and tells the dialog, as a pick in the list does.
void PickComboItem(HWND dialog, int id, int index);

// The screen's DPI, measured before any record is made, as at start-up: the
// default fonts derive from the system font, kept at 96 DPI.
struct CMeasuredDpi : CDpi
{
    CMeasuredDpi() { Create(); }
};

// What every sheet test needs: the start-up tables the pages read, the
// driver and a current and a working record.
class CSheetBed
{
public:
    CSheetBed();
    ~CSheetBed();
    CSheetBed(const CSheetBed&) = delete;
    CSheetBed& operator=(const CSheetBed&) = delete;

    CStartupGlobals m_globals;
    CDialogDriver m_driver;
    CMeasuredDpi m_dpi;
    std::unique_ptr<CSetting> m_current = std::make_unique<CSetting>();
    std::unique_ptr<CSetting> m_working = std::make_unique<CSetting>();
};

}  // namespace fvt_test

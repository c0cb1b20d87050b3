/*
 * Drives a settings sheet and its pages by window messages, much as a user's input would. Helpers
 * that send a message return once it has been handled, so a test can check the result at once;
 * Press posts its click, so the caller isn't held while the button's handler runs a modal box.
 * CSheetBed keeps the tables, the driver and the records of a test together.
 */
#include "settings_dialog/SheetTesting.h"

#include "settings/NamedValueLists.h"
#include "uikit/bound_controls/ComboUtil.h"
#include "uikit/messages/UikitGlobals.h"

#include <commctrl.h>

namespace fvt_test {

HWND ActivePage(HWND sheet)
{
    return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

int ActivePageIndex(HWND sheet)
{
    const HWND page = ActivePage(sheet);
    // A sheet without a current page gives -1, which is also the message's own answer for a window
    // that is not a page.
    return page ? static_cast<int>(::SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page), 0)) : -1;
}

HWND SelectPage(HWND sheet, int index)
{
    ::SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return ActivePage(sheet);
}

void Press(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void Retype(HWND edit, const std::wstring& text)
{
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    // The backspace has already removed the selected text, so an empty string leaves the edit
    // empty.
    for (const wchar_t c : text)
        ::SendMessageW(edit, WM_CHAR, c, 1);
}

HWND ComboEdit(HWND dialog, int id)
{
    return GetComboEdit(::GetDlgItem(dialog, id));
}

std::wstring WindowText(HWND window)
{
    // The extra character is for the terminating null: a text of 5 gets a buffer of 6, and the
    // count returned below, which leaves the null out, cuts it back to 5.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsChecked(HWND dialog, int id)
{
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// A click as the user makes it: the button changes its check and notifies.
void Click(HWND dialog, int id)
{
    ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool IsEnabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

LRESULT ComboCount(HWND dialog, int id)
{
    return ::SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
}

LRESULT ComboSelection(HWND dialog, int id)
{
    return ::SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
}

void PickComboItem(HWND dialog, int id, int index)
{
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification has to follow by
    // hand.
    const HWND combo = ::GetDlgItem(dialog, id);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// The tables are the first member, so they are set up before the DPI is measured and the records
// are made.
CSheetBed::CSheetBed() : m_globals{kFoundationGlobals, kUikitGlobals, kSettingsGlobals} {}

CSheetBed::~CSheetBed() = default;

}  // namespace fvt_test

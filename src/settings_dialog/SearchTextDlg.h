#pragma once

#include "resources/SettingPages.h"
#include "settings/SearchText.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundStringCombo.h"
#include "uikit/bound_controls/SameNamedStrings.h"
#include "uikit/dialog_templates/TemplateDlg.h"

#include <windows.h>

namespace fvt {

// "Search condition": edits a copy of one name filter, its name, its
// pattern and its NOT bit. The pattern's error shows below it as the user
// types; OK takes the condition as it is, error or not. Use and the other
// flag bits keep the values the opener gave.
class CSearchTextDlg : public CTemplateDlgImpl<CSearchTextDlg, CDlgTemplate, ATL::CDialogWT<ATL::CWindowW>>
{
public:
    static constexpr WORD IDD = IDD_SEARCH_CONDITION;

    CSearchTextDlg() = default;
    CSearchTextDlg(const CSearchTextDlg&) = delete;
    CSearchTextDlg& operator=(const CSearchTextDlg&) = delete;

    // The pattern's error text, or nothing, into the label under it.
    void UpdateErrorText();

    // What the dialog edits: the opener copies the condition in and reads it
    // back after IDOK.
    CSearchText m_condition;
    // Each holds the condition's value at the opening only: no history.
    CSameNamedStrings m_names;
    CSameNamedStrings m_patterns;
    CComboBoxString<CSearchText, CSameNamedStrings> m_nameCombo;
    CButtonFlags<CSearchText, DWORD> m_not;
    CComboBoxString<CSearchText, CSameNamedStrings> m_patternCombo;

    BEGIN_MSG_MAP(CSearchTextDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        if (uMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            EndDialog(LOWORD(wParam));
            lResult = 0;
            return TRUE;
        }
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    void OnPatternChanged(void*, void*) { UpdateErrorText(); }
};

}  // namespace fvt

#pragma once

#include "foundation/NamedValues.h"
#include "resources/SettingPages.h"
#include "settings/GeneralSettings.h"
#include "settings/MruStrings.h"
#include "settings/UISetting.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundListCombo.h"
#include "uikit/bound_controls/BoundStringCombo.h"
#include "uikit/bound_controls/BoundValueCombo.h"
#include "uikit/bound_controls/SameNamedStrings.h"

#include <array>
#include <string>

namespace fvt {

// The "General" page: the start folder, the context-menu options, the size
// and saving of the two history lists, the default sort order and the play
// panel's custom button. "Clear the history" acts at once, on the running
// program's lists too, whatever becomes of the sheet.
class CSettingPageGeneral : public CTemplatePageImpl<CSettingPageGeneral>
{
public:
    static constexpr WORD IDD = IDD_PAGE_GENERAL;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;
    // The path text becomes the fixed path; both lists take the count and
    // the saving switch, cut to the count. A count that is no number
    // stops OK here.
    void ValidateCtrls() override;

    BOOL OnInitDialog();

    BEGIN_MSG_MAP(CSettingPageGeneral)
        COMMAND_ID_HANDLER(IDC_GENERAL_BROWSE, OnBrowse)
        COMMAND_ID_HANDLER(IDC_GENERAL_CLEAR_HISTORY, OnClearHistory)
        CHAIN_MSG_MAP(CTemplatePageImpl<CSettingPageGeneral>)
    END_MSG_MAP()

    CInitialPathSetting m_initialPath;
    // UIFlags, SaveHistory, MaxHistory, ContextMenuFlags, CustomButtonType
    // and DefaultSortType are used.
    CUISetting m_ui;
    CMruStrings m_openPathes;
    CMruStrings m_searchTexts;
    // The path combo's text; the fixed path only at OK.
    std::wstring m_pathText;
    // What the path combo offers: the default start folder.
    CSameNamedStrings m_pathList;

    CButtonBool<CInitialPathSetting> m_fixed;
    CComboBoxString<CSettingPageGeneral, CSameNamedStrings> m_path;
    // All with and without a selection, the wheel hint.
    std::array<CButtonFlags<CUISetting, DWORD>, 3> m_contextMenu;
    CComboBoxInt<CUISetting> m_maxHistory;
    CButtonBool<CUISetting> m_saveHistory;
    CComboBoxEnum<CUISetting, CNamedInts, int> m_sortType;
    // Reset on start, on opening a folder.
    std::array<CButtonFlags<CUISetting, DWORD>, 2> m_sortReset;
    CComboBoxEnum<CUISetting, CNamedInts, int> m_customButton;

private:
    LRESULT OnBrowse(WORD, WORD, HWND, BOOL&);
    LRESULT OnClearHistory(WORD, WORD, HWND, BOOL&);
    // The path combo and "Browse..." only for a fixed path.
    void UpdatePathEnabling();
    void OnFixedChanged(void*, void*) { UpdatePathEnabling(); }
};

}  // namespace fvt

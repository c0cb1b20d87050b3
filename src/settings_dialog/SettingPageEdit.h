#pragma once

#include "resources/SettingPages.h"
#include "settings/UISetting.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"

#include <array>

namespace fvt {

// The "Edit" page: the five switches of the file-editing features, one
// check box per bit of EditFlags.
class CSettingPageEdit : public CTemplatePageImpl<CSettingPageEdit>
{
public:
    static constexpr WORD IDD = IDD_PAGE_EDIT;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    // Only EditFlags is used.
    CUISetting m_ui;
    // The boxes from IDC_EDIT_FILE_OPERATIONS to IDC_EDIT_QUERY_VISIBLE_FILES,
    // one bit each from 1 to 16.
    std::array<CButtonFlags<CUISetting, DWORD>, 5> m_flags;

private:
    // The visible-files boxes need the edit commands, the question also
    // the visible-files edit.
    void UpdateEnabling();
    void OnFlagsChanged(void*, void*) { UpdateEnabling(); }
};

}  // namespace fvt

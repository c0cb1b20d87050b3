#pragma once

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
    static constexpr WORD IDD = 159;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    // Only EditFlags is used.
    CUISetting m_ui;
    // The boxes 468 to 472, one bit each from 1 to 16.
    std::array<CButtonFlags<CUISetting, DWORD>, 5> m_flags;

private:
    // The visible-files boxes need the edit commands, the question also
    // the visible-files edit.
    void UpdateEnabling();
    void OnFlagsChanged(void*, void*) { UpdateEnabling(); }
};

}  // namespace fvt

#pragma once

#include "settings_dialog/SettingPage.h"

namespace fvt {

// A page of the sheet whose controls are not built yet: it has its dialog
// and its title, shows nothing it edits and leaves the settings alone.
template <WORD Id>
class CSettingPagePlaceholder : public CTemplatePageImpl<CSettingPagePlaceholder<Id>>
{
public:
    static constexpr WORD IDD = Id;

    void Load(const CSetting&) override {}
    void Store(CSetting&) override {}

    BOOL OnInitDialog() { return TRUE; }
};

}  // namespace fvt

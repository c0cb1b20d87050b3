#pragma once

#include "resources/SettingPages.h"
#include "settings/GeneralSettings.h"
#include "settings_dialog/SearchTextList.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"

namespace fvt {

// The "Preview" page: the title filters that pick the file a folder or an
// archive is previewed by (an upper filter wins), and "Ignore invalid
// color profile", bit 0 of the Load flags.
class CSettingPagePreview : public CTemplatePageImpl<CSettingPagePreview>
{
public:
    static constexpr WORD IDD = IDD_PAGE_PREVIEW;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    // Only Flags is used.
    CLoadSetting m_load;
    // Add starts from a filter in use.
    CSearchTextList m_titleFilters{true};
    CButtonFlags<CLoadSetting, DWORD> m_skipInvalidProfile;

    BEGIN_MSG_MAP(CSettingPagePreview)
        COMMAND_ID_HANDLER(IDC_PREVIEW_ADD, OnAdd)
        CHAIN_MSG_MAP(CTemplatePageImpl<CSettingPagePreview>)
    END_MSG_MAP()

private:
    LRESULT OnAdd(WORD, WORD, HWND, BOOL&)
    {
        m_titleFilters.Add();
        return 0;
    }
};

}  // namespace fvt

#pragma once

#include "resources/SettingPages.h"
#include "settings_dialog/SearchTextList.h"
#include "settings_dialog/SettingPage.h"

namespace fvt {

// The "Search" page: the file filters the search menu shows or hides as
// groups. "KeepText" of the Search section is not on it.
class CSettingPageSearch : public CTemplatePageImpl<CSettingPageSearch>
{
public:
    static constexpr WORD IDD = IDD_PAGE_SEARCH;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    // Add starts from a filter not in use.
    CSearchTextList m_fileFilters{false};

    BEGIN_MSG_MAP(CSettingPageSearch)
        COMMAND_ID_HANDLER(IDC_SEARCH_ADD, OnAdd)
        CHAIN_MSG_MAP(CTemplatePageImpl<CSettingPageSearch>)
    END_MSG_MAP()

private:
    LRESULT OnAdd(WORD, WORD, HWND, BOOL&)
    {
        m_fileFilters.Add();
        return 0;
    }
};

}  // namespace fvt

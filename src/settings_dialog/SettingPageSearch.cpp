/*
 * Hands the file filters to the list control at Load and takes the edited ones back at Store.
 */
#include "settings_dialog/SettingPageSearch.h"

#include "settings/Setting.h"

namespace fvt {

void CSettingPageSearch::Load(const CSetting& setting)
{
    m_fileFilters.m_filters = setting.Search.FileFilters;
}

void CSettingPageSearch::Store(CSetting& setting)
{
    setting.Search.FileFilters = m_fileFilters.m_filters;
}

BOOL CSettingPageSearch::OnInitDialog()
{
    m_fileFilters.Bind(m_hWnd, {IDC_SEARCH_LIST, IDC_SEARCH_UP, IDC_SEARCH_DOWN, IDC_SEARCH_DELETE});
    return TRUE;
}

}  // namespace fvt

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
    m_fileFilters.Bind(m_hWnd, {583, 584, 585, 587});
    return TRUE;
}

}  // namespace fvt

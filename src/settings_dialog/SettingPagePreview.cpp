#include "settings_dialog/SettingPagePreview.h"

#include "settings/Setting.h"

namespace fvt {

void CSettingPagePreview::Load(const CSetting& setting)
{
    m_load.Flags = setting.Load.Flags;
    m_titleFilters.m_filters = setting.Load.TitleFilters;
}

void CSettingPagePreview::Store(CSetting& setting)
{
    setting.Load.Flags = m_load.Flags;
    setting.Load.TitleFilters = m_titleFilters.m_filters;
}

BOOL CSettingPagePreview::OnInitDialog()
{
    m_titleFilters.Bind(m_hWnd, {577, 578, 579, 581});
    m_skipInvalidProfile.m_mask = 1;
    m_skipInvalidProfile.Bind(GetDlgItem(kSkipInvalidProfileId), &m_load, FieldAccessor<&CLoadSetting::Flags>());
    m_skipInvalidProfile.ShowValue();
    return TRUE;
}

}  // namespace fvt

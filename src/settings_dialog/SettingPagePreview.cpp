/*
 * Carries the title filters and the Load flags between the settings and the page's controls.
 */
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
    m_titleFilters.Bind(m_hWnd, {IDC_PREVIEW_LIST, IDC_PREVIEW_UP, IDC_PREVIEW_DOWN, IDC_PREVIEW_DELETE});
    // Limits the box to bit 0. Store writes back the whole Flags value, which is why Load takes
    // all of it.
    m_skipInvalidProfile.m_mask = 1;
    m_skipInvalidProfile.Bind(GetDlgItem(IDC_PREVIEW_SKIP_INVALID_PROFILE), &m_load,
                              FieldAccessor<&CLoadSetting::Flags>());
    m_skipInvalidProfile.ShowValue();
    return TRUE;
}

}  // namespace fvt

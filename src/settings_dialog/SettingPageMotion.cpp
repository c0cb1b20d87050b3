#include "settings_dialog/SettingPageMotion.h"

#include "settings/Setting.h"
#include "settings_dialog/NumberLists.h"
#include "settings_dialog/PageCombos.h"

namespace fvt {

namespace {

// The five fields the page edits; the rest of the section stays.
void CopyPageFields(const CMotionSetting& from, CMotionSetting& to)
{
    to.RefreshRate = from.RefreshRate;
    to.UseMultimediaTimer = from.UseMultimediaTimer;
    to.PagePeriod = from.PagePeriod;
    to.ScrollPeriod = from.ScrollPeriod;
    to.DefaultPeriod = from.DefaultPeriod;
}

}  // namespace


void CSettingPageMotion::Load(const CSetting& setting)
{
    CopyPageFields(setting.Motion, m_motion);
}

void CSettingPageMotion::Store(CSetting& setting)
{
    CopyPageFields(m_motion, setting.Motion);
}

// The view divides by the rate and the motions by their periods, so a typed
// value takes the section's ranges, which start at 1.
BOOL CSettingPageMotion::OnInitDialog()
{
    BindFieldCombo<&CMotionSetting::RefreshRate>(m_refreshRate, GetDlgItem(IDC_MOTION_REFRESH_RATE), &m_motion,
                                                 &FillFrameRateCombo);
    m_multimediaTimer.Bind(GetDlgItem(IDC_MOTION_MULTIMEDIA_TIMER), &m_motion,
                           FieldAccessor<&CMotionSetting::UseMultimediaTimer>());
    m_multimediaTimer.ShowValue();
    BindFieldCombo<&CMotionSetting::PagePeriod>(m_pagePeriod, GetDlgItem(IDC_MOTION_PAGE_PERIOD), &m_motion,
                                                &FillPeriodCombo);
    BindFieldCombo<&CMotionSetting::ScrollPeriod>(m_scrollPeriod, GetDlgItem(IDC_MOTION_SCROLL_PERIOD), &m_motion,
                                                  &FillPeriodCombo);
    BindFieldCombo<&CMotionSetting::DefaultPeriod>(m_defaultPeriod, GetDlgItem(IDC_MOTION_DEFAULT_PERIOD), &m_motion,
                                                   &FillPeriodCombo);
    return TRUE;
}

}  // namespace fvt

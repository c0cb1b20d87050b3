#pragma once

#include "resources/SettingPages.h"
#include "settings/MotionSetting.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundValueCombo.h"

class CSetting;

namespace fvt {

// The "Motion" page: the view's frame rate, its timer and the durations of
// page transitions, scrolling and other motions. It loads and stores only
// those five fields of the Motion section; the scroll-position motion, the
// transition kind and the wipe are edited elsewhere.
class CSettingPageMotion : public CTemplatePageImpl<CSettingPageMotion>
{
public:
    static constexpr WORD IDD = IDD_PAGE_MOTION;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    CMotionSetting m_motion;
    CComboBoxInt<CMotionSetting> m_refreshRate;
    CButtonBool<CMotionSetting> m_multimediaTimer;
    CComboBoxDword<CMotionSetting> m_pagePeriod;
    CComboBoxDword<CMotionSetting> m_scrollPeriod;
    CComboBoxDword<CMotionSetting> m_defaultPeriod;
};

}  // namespace fvt

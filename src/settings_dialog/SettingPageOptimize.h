#pragma once

#include "resources/SettingPages.h"
#include "settings/GeneralSettings.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundValueCombo.h"

class CSetting;

namespace fvt {

// The "Optimize" page: decoding threads, thumbnail size, image cache, the
// images the loading dialog reads first and the topmost full-screen window.
// Only these five fields pass through its Load and Store.
class CSettingPageOptimize : public CTemplatePageImpl<CSettingPageOptimize>
{
public:
    static constexpr WORD IDD = IDD_PAGE_OPTIMIZE;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    CSystemSetting m_system;
    CMainFrameSetting m_mainFrame;
    CComboBoxInt<CSystemSetting> m_threadCount;
    // One number for both sides: the larger is shown, a commit sets both.
    CComboBoxLONG<CSystemSetting> m_thumbnailSize;
    CComboBoxInt<CSystemSetting> m_cacheSize;
    CComboBoxInt<CSystemSetting> m_preloadCount;
    CButtonBool<CMainFrameSetting> m_topMostOnFullscreen;
};

}  // namespace fvt

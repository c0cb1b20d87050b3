#pragma once

#include "commands/slideshow/CommandScrollDirs.h"
#include "foundation/NamedValues.h"
#include "resources/SettingPages.h"
#include "settings/PlaySetting.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundListCombo.h"
#include "uikit/bound_controls/BoundStringCombo.h"
#include "uikit/bound_controls/BoundValueCombo.h"
#include "uikit/bound_controls/SameNamedStrings.h"

#include <deque>
#include <memory>

class CSetting;

namespace fvt {

// The "Slideshow" page: the auto-scroll of the Play section. The direction
// list is typed, picked from presets or built with the direction buttons,
// whose commands edit the page's record through IScrollDirsPage; how the
// scroll speed is found and the five times and speeds. The direction text is
// checked only at the sheet's OK.
class CSettingPageSlideshow : public CTemplatePageImpl<CSettingPageSlideshow>, public IScrollDirsPage
{
public:
    static constexpr WORD IDD = IDD_PAGE_SLIDESHOW;
    static constexpr int kAddCount = 8;

    CSettingPageSlideshow();

    // Throws the direction text's error as naming the direction box.
    void ValidateCtrls() override;
    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    CPlaySetting& GetWorkingPlay() override { return m_play; }
    HWND GetScrollDirsBox() const override { return m_dirs.m_hWnd; }

    BOOL OnInitDialog();
    // Scroll time and scroll speed as the speed type asks; both stay as they
    // are for a mode without an entry.
    void UpdateEnabling();

    CPlaySetting m_play;
    CSameNamedStrings m_presets;
    CComboBoxString<CPlaySetting, CSameNamedStrings> m_dirs;
    CButtonFlags<CPlaySetting, DWORD> m_loopOnMovie;
    CComboBoxList2<CPlaySetting, CNamedDwords, DWORD> m_speedType;
    // Scroll time, scroll speed, start, turn and end time: one per row of
    // the page's table.
    std::deque<CComboBoxDword<CPlaySetting>> m_times;
    std::shared_ptr<CCommandAutoScrollDirsDelete> m_delete;
    std::shared_ptr<CCommandAutoScrollDirsClear> m_clear;
    // The buttons from IDC_SLIDESHOW_ADD_FORWARD on, in id order.
    std::shared_ptr<CCommandAutoScrollDirsAdd> m_add[kAddCount];

    BEGIN_MSG_MAP(CSettingPageSlideshow)
        COMMAND_ID_HANDLER(IDC_SLIDESHOW_DELETE, OnCommandButton)
        COMMAND_ID_HANDLER(IDC_SLIDESHOW_CLEAR, OnCommandButton)
        COMMAND_RANGE_HANDLER(IDC_SLIDESHOW_ADD_FORWARD, IDC_SLIDESHOW_ADD_FORWARD + kAddCount - 1, OnCommandButton)
        CHAIN_MSG_MAP(CTemplatePageImpl<CSettingPageSlideshow>)
    END_MSG_MAP()

private:
    void BindTimes();
    void OnSpeedTypeChanged(void* sender, void* argument);
    LRESULT OnCommandButton(WORD code, WORD id, HWND control, BOOL& handled);
};

}  // namespace fvt

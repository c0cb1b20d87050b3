#pragma once

#include "foundation/NamedValues.h"
#include "resources/SettingPages.h"
#include "settings/UISetting.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundListCombo.h"
#include "uikit/bound_controls/BoundTrackBars.h"
#include "uikit/bound_controls/BoundValueCombo.h"

#include <vector>

class CSetting;

namespace fvt {

// The wheel senses the track bar steps through: 0.1 to 2 in tenths, kept
// with three implied decimals.
std::vector<int> MakeWheelSenseTable();
// The index of the first entry not less than sense; the last index when
// every entry is less. The table is sorted and not empty.
int FindWheelSensePosition(const std::vector<int>& table, int sense);

// The "Wheel" page: what the wheel does with each modifier, without and
// with the loupe; the wheel sense as a number and on a track bar that keep
// each other in step; the cool time between image and page scrolling, the
// drag direction and the hiding of the cursor. It stores only its fifteen
// fields of the UI section.
class CSettingPageUI : public CTemplatePageImpl<CSettingPageUI>
{
public:
    static constexpr WORD IDD = IDD_PAGE_UI;
    static constexpr int kActionCount = 10;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    CUISetting m_ui;
    const std::vector<int> m_senseTable = MakeWheelSenseTable();
    // The track bar's field: an index into m_senseTable, never stored.
    int m_sensePosition = 0;
    CComboBoxEnum<CUISetting, CNamedInts, int> m_actions[kActionCount];
    CComboBoxDword<CUISetting> m_coolTime;
    CButtonBool<CUISetting> m_reverseDrag;
    CComboBoxValue<CUISetting, CIntConverter<int, 3>> m_sense;
    CTrackBarInt<CSettingPageUI, int> m_senseBar;
    CComboBoxList2<CUISetting, CNamedInts, int> m_hideCursor;
    CComboBoxDword<CUISetting> m_hideCursorTime;

private:
    void BindActions();
    void BindSense();
    // The combo committed a sense: the track bar follows without telling
    // its listeners; the field keeps the typed value.
    void OnSenseChanged(void* sender, void* argument);
    // The track bar moved: the sense becomes its table entry.
    void OnSenseBarChanged(void* sender, void* argument);
};

}  // namespace fvt

#pragma once

#include "resources/Dialogs.h"
#include "settings/MotionSetting.h"
#include "settings_dialog/ToolDlg.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundTrackBars.h"
#include "uikit/bound_controls/BoundValueCombo.h"

namespace fvt {

// "Wipe": the wipe transition's edge, direction, inversions and the step of
// its random directions, each number a combo box and a track bar in step.
// The transition command previews every change it fires.
class CWipeDlg : public CToolDlgImpl<CWipeDlg>
{
public:
    static constexpr WORD IDD = IDD_WIPE;

    enum : int
    {
        kPowerCombo = IDC_WIPE_POWER,
        kPowerBar = IDC_WIPE_POWER_BAR,
        kStartCombo = IDC_WIPE_START,
        kStartBar = IDC_WIPE_START_BAR,
        kInvertOnBackCheck = IDC_WIPE_INVERT_ON_BACK,
        kInvertOnRightCheck = IDC_WIPE_INVERT_ON_RIGHT,
        kCyclicCheck = IDC_WIPE_CYCLIC,
        kStepCombo = IDC_WIPE_STEP,
        kStepBar = IDC_WIPE_STEP_BAR,
    };

    void InitControls();
    // The edge sharpness, and the step while random directions are on; the
    // direction takes any whole number.
    void ValidateCtrls() override;
    void UpdateEnabling();

    CWipeSetting m_record;

    CComboBoxInt<CWipeSetting> m_power;
    CTrackBarInt<CWipeSetting, int> m_powerBar;
    CComboBoxInt<CWipeSetting> m_start;
    CTrackBarInt<CWipeSetting, int> m_startBar;
    CButtonFlags<CWipeSetting, DWORD> m_invertOnBack;
    CButtonFlags<CWipeSetting, DWORD> m_invertOnRight;
    CButtonFlags<CWipeSetting, DWORD> m_cyclic;
    CComboBoxInt<CWipeSetting> m_step;
    CTrackBarInt<CWipeSetting, int> m_stepBar;

private:
    void InitFlags();
};

}  // namespace fvt

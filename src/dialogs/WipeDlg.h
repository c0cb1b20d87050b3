#pragma once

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
    static constexpr WORD IDD = 155;

    enum : int
    {
        kPowerCombo = 433,
        kPowerBar = 434,
        kStartCombo = 435,
        kStartBar = 436,
        kInvertOnBackCheck = 437,
        kInvertOnRightCheck = 438,
        kCyclicCheck = 439,
        kStepCombo = 440,
        kStepBar = 441,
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

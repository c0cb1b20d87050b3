/*
 * Binds the wipe dialog's controls to one working record, so that a combo box and its track bar
 * edit the same field and are coupled to follow each other. Changes end in FireChanged. The Cyclic
 * flag decides which controls are enabled and whether validation covers the step.
 */
#include "dialogs/WipeDlg.h"

#include "dialogs/ControlCoupling.h"
#include "settings_dialog/TrackBarSetup.h"
#include "uikit/bound_controls/ComboUtil.h"

namespace fvt {

namespace {

constexpr DWORD kStepTexts[] = {1, 15, 30, 45, 60, 90, 180, 360};

// The edge runs from dull to sharp; the section's range caps what is typed.
constexpr CSettingRange<int> kWipePowerRange{0, CWipeSetting::kPower.max};

}  // namespace

void CWipeDlg::InitControls()
{
    const auto changed = [this] { FireChanged(nullptr); };
    m_power.Bind(GetDlgItem(kPowerCombo), &m_record, FieldAccessor<&CWipeSetting::Power>());
    m_power.SetRange(kWipePowerRange);
    // The list and the bar offer 0 to 10; the range set above is what limits typing.
    FillComboRange(m_power, 0, 10, 1, 0);
    m_power.ShowValue();
    m_powerBar.Bind(GetDlgItem(kPowerBar), &m_record, FieldAccessor<&CWipeSetting::Power>());
    CouplePair(m_power, m_powerBar, changed);
    SetUpTrackBar(m_powerBar, CTrackBarNumbers{0, 10, 1, 1, 1});

    m_start.Bind(GetDlgItem(kStartCombo), &m_record, FieldAccessor<&CWipeSetting::Start>());
    // Offers 13 directions, 90, 105, 120 up to 270. The bar covers the full circle and stops at
    // 359, since 360 would repeat 0.
    FillComboRange(m_start, 90, 270, 15, 0);
    m_start.ShowValue();
    m_startBar.Bind(GetDlgItem(kStartBar), &m_record, FieldAccessor<&CWipeSetting::Start>());
    CouplePair(m_start, m_startBar, changed);
    SetUpTrackBar(m_startBar, CTrackBarNumbers{0, 359, 1, 30, 30});

    InitFlags();

    // A step of 0 would divide the circle by zero.
    m_step.Bind(GetDlgItem(kStepCombo), &m_record, FieldAccessor<&CWipeSetting::Step>());
    m_step.SetRange(CWipeSetting::kStep);
    AddComboNumbers(m_step, kStepTexts);
    m_step.ShowValue();
    m_stepBar.Bind(GetDlgItem(kStepBar), &m_record, FieldAccessor<&CWipeSetting::Step>());
    CouplePair(m_step, m_stepBar, changed);
    SetUpTrackBar(m_stepBar, CTrackBarNumbers{1, 360, 1, 30, 30});

    // The record may arrive with Cyclic set or clear, so the first state is set here and not left
    // to a click.
    UpdateEnabling();
}

void CWipeDlg::InitFlags()
{
    const auto flags = FieldAccessor<&CWipeSetting::Flags>();
    const struct
    {
        // References, so that the loop sets up the dialog's own members and not copies.
        CButtonFlags<CWipeSetting, DWORD>& check;
        int id;
        DWORD mask;
    } checks[] = {{m_invertOnBack, kInvertOnBackCheck, WipeFlags::InvertOnBack},
                  {m_invertOnRight, kInvertOnRightCheck, WipeFlags::InvertOnRight},
                  {m_cyclic, kCyclicCheck, WipeFlags::Cyclic}};
    for (const auto& c : checks) {
        // All three boxes are bound to the same Flags field; the mask is what limits each to its
        // own bit.
        c.check.m_mask = c.mask;
        // The callback outlives this function and its table, so it copies the comparison's result
        // and does not capture c.
        BindControl(c.check, GetDlgItem(c.id), &m_record, flags, [this, cyclic = c.mask == WipeFlags::Cyclic] {
            if (cyclic)
                UpdateEnabling();
            FireChanged(nullptr);
        });
    }
}

void CWipeDlg::ValidateCtrls()
{
    m_power.Commit(false, true);
    // Only while it counts: a disabled box cannot take the focus to be mended.
    if (m_record.Flags & WipeFlags::Cyclic)
        m_step.Commit(false, true);
}

// Reads the record, not the check box, so the record must already hold the new flag when this
// runs.
void CWipeDlg::UpdateEnabling()
{
    // The inversions turn a fixed direction; the step spaces random ones.
    const bool random = (m_record.Flags & WipeFlags::Cyclic) != 0;
    for (const int id : {kInvertOnBackCheck, kInvertOnRightCheck})
        ::EnableWindow(GetDlgItem(id), !random);
    for (const int id : {kStepCombo, kStepBar})
        ::EnableWindow(GetDlgItem(id), random);
}

}  // namespace fvt

#pragma once

#include "settings/LoupeSetting.h"
#include "settings_dialog/ToolDlg.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundListCombo.h"
#include "uikit/bound_controls/BoundTrackBars.h"
#include "uikit/bound_controls/BoundValueCombo.h"

namespace fvt {

// "Loupe": every parameter of the magnifier at the cursor. Each number is
// a combo box and a track bar that show the same value; every committed
// change fires the change list, on which the loupe command previews.
class CLoupeDlg : public CToolDlgImpl<CLoupeDlg>
{
public:
    static constexpr WORD IDD = 156;

    enum : int
    {
        kRateCombo = 442,
        kRateBar = 443,
        kShapeList = 444,
        kPosList = 445,
        kInvertPosCheck = 446,
        kForceInsideCheck = 447,
        kMarginCombo = 448,
        kMarginBar = 449,
        kWidthCombo = 450,
        kWidthBar = 451,
        kUseHeightCheck = 452,
        kHeightCombo = 453,
        kHeightBar = 454,
        kLineWidthCombo = 455,
        kLineWidthBar = 456,
        kLineColorButton = 457,
        kPowerCombo = 458,
        kPowerBar = 459,
    };

    void InitControls();
    // Rate, width, the height while it is used, and the line width.
    void ValidateCtrls() override;
    void UpdateEnabling();

    CLoupeSetting m_record;

    CComboBoxSimpleCalc<CLoupeSetting, 3> m_rate;
    CTrackBarDouble<CLoupeSetting> m_rateBar;
    CComboBoxList<CLoupeSetting> m_shape;
    CComboBoxList<CLoupeSetting> m_pos;
    CButtonFlags<CLoupeSetting, DWORD> m_invertPos;
    CButtonFlags<CLoupeSetting, DWORD> m_forceInside;
    CComboBoxInt<CLoupeSetting> m_margin;
    CTrackBarInt<CLoupeSetting, int> m_marginBar;
    CComboBoxLONG<CLoupeSetting> m_width;
    CTrackBarInt<CLoupeSetting, long> m_widthBar;
    CButtonFlags<CLoupeSetting, DWORD> m_useHeight;
    CComboBoxLONG<CLoupeSetting> m_height;
    CTrackBarInt<CLoupeSetting, long> m_heightBar;
    // Tenths of a pixel, shown with one decimal.
    CComboBoxValue<CLoupeSetting, CIntConverter<int, 1>> m_lineWidth;
    CTrackBarInt<CLoupeSetting, int> m_lineWidthBar;
    CButtonColor<CLoupeSetting> m_lineColor;
    CComboBoxInt<CLoupeSetting> m_power;
    CTrackBarInt<CLoupeSetting, int> m_powerBar;

private:
    void InitRate();
    void InitLists();
    void InitFlags();
    void InitSizes();
    void InitLine();
    // Fires the change list; with the rule, the enabling is applied first.
    void Changed(bool rule);
};

}  // namespace fvt

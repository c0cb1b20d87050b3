#pragma once

#include "resources/Dialogs.h"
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
    static constexpr WORD IDD = IDD_LOUPE;

    enum : int
    {
        kRateCombo = IDC_LOUPE_RATE,
        kRateBar = IDC_LOUPE_RATE_BAR,
        kShapeList = IDC_LOUPE_SHAPE,
        kPosList = IDC_LOUPE_POSITION,
        kInvertPosCheck = IDC_LOUPE_INVERT_POSITION,
        kForceInsideCheck = IDC_LOUPE_FORCE_INSIDE,
        kMarginCombo = IDC_LOUPE_MARGIN,
        kMarginBar = IDC_LOUPE_MARGIN_BAR,
        kWidthCombo = IDC_LOUPE_WIDTH,
        kWidthBar = IDC_LOUPE_WIDTH_BAR,
        kUseHeightCheck = IDC_LOUPE_USE_HEIGHT,
        kHeightCombo = IDC_LOUPE_HEIGHT,
        kHeightBar = IDC_LOUPE_HEIGHT_BAR,
        kLineWidthCombo = IDC_LOUPE_LINE_WIDTH,
        kLineWidthBar = IDC_LOUPE_LINE_WIDTH_BAR,
        kLineColorButton = IDC_LOUPE_LINE_COLOR,
        kPowerCombo = IDC_LOUPE_POWER,
        kPowerBar = IDC_LOUPE_POWER_BAR,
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

#pragma once

#include "resources/Dialogs.h"
#include "settings_dialog/ToolDlg.h"
#include "uikit/bound_controls/BoundEdits.h"
#include "uikit/bound_controls/BoundTrackBars.h"

namespace fvt {

// "Custom ratio": the grid's cell proportion as horizontal : vertical, or on
// a track bar in tenths of a power of two (-20 to 20: 0.25 to 4). Its
// controls edit members of its own; every change fires the change list, on
// which the ratio command previews the grid.
class CCustomRatioDlg : public CToolDlgImpl<CCustomRatioDlg>
{
public:
    static constexpr WORD IDD = IDD_CUSTOM_RATIO;

    enum : int
    {
        kHorizontalEdit = IDC_RATIO_HORIZONTAL,
        kVerticalEdit = IDC_RATIO_VERTICAL,
        kPositionBar = IDC_RATIO_POSITION,
    };
    static constexpr int kMinPosition = -20;
    static constexpr int kMaxPosition = 20;

    // A ratio that is not a positive number is taken as 1.
    void SetRatio(double ratio);
    // 1 unless both members are positive; kept in the Layout section's range.
    double GetRatio() const;

    void InitControls();

    double m_horizontal = 1.0;
    double m_vertical = 1.0;
    int m_position = 0;
    CEditFloat<CCustomRatioDlg, double, 3> m_horizontalEdit;
    CEditFloat<CCustomRatioDlg, double, 3> m_verticalEdit;
    CTrackBarInt<CCustomRatioDlg, int> m_positionBar;

private:
    void OnEdited();
    void OnTracked();
};

}  // namespace fvt

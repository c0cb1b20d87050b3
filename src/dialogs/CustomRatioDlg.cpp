#include "dialogs/CustomRatioDlg.h"

#include "dialogs/ControlCoupling.h"
#include "settings/LayoutSetting.h"
#include "settings_dialog/TrackBarSetup.h"

#include <algorithm>
#include <cmath>

namespace fvt {

namespace {

// Tenths of a power of two, truncated toward zero and kept on the track
// bar; the ratio is positive and finite.
int PositionOf(double ratio)
{
    const double tenths = std::trunc(std::log2(ratio) * 10.0);
    return static_cast<int>(std::clamp(tenths, static_cast<double>(CCustomRatioDlg::kMinPosition),
                                       static_cast<double>(CCustomRatioDlg::kMaxPosition)));
}

}  // namespace

void CCustomRatioDlg::SetRatio(double ratio)
{
    // log2 of 0, of a negative number or of NaN has no position.
    if (!std::isfinite(ratio) || ratio <= 0.0)
        ratio = 1.0;
    m_horizontal = ratio;
    m_vertical = 1.0;
    m_position = PositionOf(ratio);
}

double CCustomRatioDlg::GetRatio() const
{
    if (!(m_horizontal > 0.0) || !(m_vertical > 0.0))
        return 1.0;
    // The grid takes the ratio as it comes: 100000 : 0.001 would leave its
    // cells no height.
    return CLayoutSetting::kRatio.Clamp(m_horizontal / m_vertical);
}

void CCustomRatioDlg::InitControls()
{
    BindControl(m_horizontalEdit, GetDlgItem(kHorizontalEdit), this, FieldAccessor<&CCustomRatioDlg::m_horizontal>(),
                [this] { OnEdited(); });
    BindControl(m_verticalEdit, GetDlgItem(kVerticalEdit), this, FieldAccessor<&CCustomRatioDlg::m_vertical>(),
                [this] { OnEdited(); });
    m_positionBar.Bind(GetDlgItem(kPositionBar), this, FieldAccessor<&CCustomRatioDlg::m_position>());
    m_positionBar.m_changed.Add(std::make_shared<CFunctionListener>([this] { OnTracked(); }));
    SetUpTrackBar(m_positionBar, CTrackBarNumbers{kMinPosition, kMaxPosition, 1, 10, 10});
}

void CCustomRatioDlg::OnEdited()
{
    m_position = PositionOf(GetRatio());
    m_positionBar.ShowValue();
    FireChanged(nullptr);
}

void CCustomRatioDlg::OnTracked()
{
    m_vertical = 1.0;
    m_horizontal = std::exp2(m_position / 10.0);
    m_horizontalEdit.ShowValue();
    m_verticalEdit.ShowValue();
    FireChanged(nullptr);
}

}  // namespace fvt

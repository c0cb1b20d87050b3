#pragma once

#include "resources/SettingPages.h"
#include "settings/LayoutSetting.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundValueCombo.h"

#include <array>
#include <span>

namespace fvt {

// The "Layout" page: the image margins for several rows and for one row,
// and the cell margins of both. A cell margin that is not switched on
// follows the margins: the page shows it derived and keeps it so while the
// margins change.
class CSettingPageLayout : public CTemplatePageImpl<CSettingPageLayout>
{
public:
    static constexpr WORD IDD = IDD_PAGE_LAYOUT;

    using MarginCombo = CComboBoxLONG<CMargin>;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    // The whole record: Store writes back the fields this page does not show too.
    CLayoutSetting m_layout;
    std::array<MarginCombo, 6> m_margin;
    std::array<MarginCombo, 5> m_margin1;
    std::array<MarginCombo, 4> m_cellMargin;
    std::array<MarginCombo, 4> m_cellMargin1;
    CButtonBool<CLayoutSetting> m_useMargin1;
    CButtonBool<CLayoutSetting> m_useCellMargin;
    CButtonBool<CLayoutSetting> m_useCellMargin1;

private:
    // The combos of a group have consecutive ids from firstId; the n-th
    // takes the field the n-th letter of "TLRBXY" names.
    void BindMarginGroup(std::span<MarginCombo> combos, int firstId, CMargin& margin, const char* letters,
                         bool derives);
    void BindSwitch(CButtonBool<CLayoutSetting>& box, int id, CSettingAccessor<CLayoutSetting, bool> accessor);
    void UpdateDerivedMargins();
    void UpdateEnabling();
    void OnMarginChanged(void*, void*) { UpdateDerivedMargins(); }
    void OnSwitchChanged(void*, void*)
    {
        UpdateDerivedMargins();
        UpdateEnabling();
    }
};

// The cell margin a margin gives when the cell margin is not switched on:
// the multi-row one from Margin, the one-row one from Margin1 when that is
// used, else from Margin.
CMargin DerivedCellMargin(const CLayoutSetting& layout, bool oneRow);

}  // namespace fvt

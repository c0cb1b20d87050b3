/*
 * Edits the four mouse-action records and ZoomDirection on a page-owned CUISetting, m_ui, to whose
 * parts the controls are bound. Load fills m_ui and the untouched copy m_loaded, and OnInitDialog
 * then binds the controls and shows what m_ui holds, so Load has to come first. Reset and undo
 * overwrite m_ui and show the controls again. The settings themselves change only in Store.
 */
#include "settings_dialog/SettingPageMouse.h"

#include "app/GlobalResources.h"
#include "settings/NamedValueLists.h"
#include "settings/Setting.h"
#include "uikit/bound_controls/ComboUtil.h"

namespace fvt {

namespace {

// The records of the push combos by threes and of the drag combos, in id order.
constexpr CMouseActionSetting CUISetting::*kRecords[] = {&CUISetting::LAction, &CUISetting::RAction,
                                                         &CUISetting::OuterLAction, &CUISetting::OuterRAction};
// The order within each group of three push combos, picked by i % 3, so it has to follow the order
// of the control ids.
constexpr CPushAction CMouseActionSetting::*kPushes[] = {&CMouseActionSetting::Click, &CMouseActionSetting::DblClk,
                                                         &CMouseActionSetting::LongPush};
// The clicks whose "Clear the selection" boxes edit, in id order.
constexpr CMouseActionSetting CUISetting::*kDeselectRecords[] = {&CUISetting::OuterLAction,
                                                                 &CUISetting::OuterRAction};

// Names in list order, the drop-down as wide as the longest, the field's
// entry selected.
template <class TCombo>
void ShowList(TCombo& combo)
{
    combo.ResetContent();
    combo.AddNames();
    FitComboDroppedWidth(combo.m_hWnd);
    combo.ShowValue();
}

// The fields the page stores; the rest of the UI section belongs to other
// pages.
void CopyMouseFields(const CUISetting& from, CUISetting& to)
{
    // Whole records are copied, so the flags of a click travel along with its action and the drag.
    for (const auto record : kRecords)
        to.*record = from.*record;
    to.ZoomDirection = from.ZoomDirection;
}

}  // namespace

void CSettingPageMouse::Load(const CSetting& setting)
{
    CopyMouseFields(setting.UI, m_ui);
    CopyMouseFields(setting.UI, m_loaded);
}

void CSettingPageMouse::Store(CSetting& setting)
{
    CopyMouseFields(m_ui, setting.UI);
}

const CAccels& CSettingPageMouse::Commands()
{
    // Callers take the address of the result, so the fallback has to outlive the call.
    static const CAccels none;
    const CGlobalResources* resources = CGlobalResources::Get();
    return resources ? resources->GetCommands() : none;
}

BOOL CSettingPageMouse::OnInitDialog()
{
    const CNamedValueLists& lists = GetNamedValueLists();
    for (int i = 0; i < kPushCount; ++i) {
        // Combo 7, for example, gets record 7 / 3 = 2, OuterLAction, and push 7 % 3 = 1, DblClk:
        // the left double click outside the images.
        CMouseActionSetting& record = m_ui.*kRecords[i / 3];
        m_push[i].Bind(GetDlgItem(IDC_MOUSE_IMAGE_L_CLICK + i), &(record.*kPushes[i % 3]), &Commands());
        ShowList(m_push[i]);
    }
    for (int i = 0; i < kDeselectCount; ++i) {
        // The box shares its CPushAction with the push combo of the same click, m_push[6] or
        // m_push[9]; the mask names the one flag it stands for.
        m_deselect[i].m_mask = PushActionFlags::DESELECT_IF;
        m_deselect[i].Bind(GetDlgItem(IDC_MOUSE_OUT_L_DESELECT + i), &(m_ui.*kDeselectRecords[i]).Click,
                           FieldAccessor<&CPushAction::Flags>());
        m_deselect[i].ShowValue();
    }
    for (int i = 0; i < kDragCount; ++i) {
        m_drag[i].Bind(GetDlgItem(IDC_MOUSE_IMAGE_L_DRAG + i), &(m_ui.*kRecords[i]),
                       IntFieldAccessor<&CMouseActionSetting::Drag>(), &lists.dragAction);
        ShowList(m_drag[i]);
    }
    m_zoomDirection.Bind(GetDlgItem(IDC_MOUSE_ZOOM_DIRECTION), &m_ui, IntFieldAccessor<&CUISetting::ZoomDirection>(),
                         &lists.zoomDirection);
    ShowList(m_zoomDirection);
    return TRUE;
}

void CSettingPageMouse::ShowFields(const CUISetting& from)
{
    // The controls are bound to addresses inside m_ui, so new values are copied into it and the
    // bindings stay as they are.
    CopyMouseFields(from, m_ui);
    ShowValues();
}

void CSettingPageMouse::ShowValues()
{
    // Only the shown values are refreshed; the names that OnInitDialog added to the lists stay.
    for (auto& combo : m_push)
        combo.ShowValue();
    for (auto& box : m_deselect)
        box.ShowValue();
    for (auto& combo : m_drag)
        combo.ShowValue();
    m_zoomDirection.ShowValue();
}

LRESULT CSettingPageMouse::OnReset(WORD, WORD, HWND, BOOL&)
{
    // A default-constructed section supplies the defaults. m_loaded is not touched, so an undo
    // after a reset still brings back the loaded values.
    ShowFields(CUISetting());
    return 0;
}

LRESULT CSettingPageMouse::OnUndo(WORD, WORD, HWND, BOOL&)
{
    ShowFields(m_loaded);
    return 0;
}

}  // namespace fvt

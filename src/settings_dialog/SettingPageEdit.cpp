/*
 * Carries EditFlags alone to the page and back, so Store leaves the other UI settings as they are.
 * The boxes edit m_ui, from which enabling is recomputed.
 */
#include "settings_dialog/SettingPageEdit.h"

#include "settings/Setting.h"

namespace fvt {

void CSettingPageEdit::Load(const CSetting& setting)
{
    m_ui.EditFlags = setting.UI.EditFlags;
}

void CSettingPageEdit::Store(CSetting& setting)
{
    setting.UI.EditFlags = m_ui.EditFlags;
}

BOOL CSettingPageEdit::OnInitDialog()
{
    for (size_t i = 0; i < m_flags.size(); ++i) {
        auto& box = m_flags[i];
        // Index, bit and control id run together: box 0 has mask 1, box 4 has 16, so the ids must
        // stay consecutive.
        box.m_mask = 1u << i;
        box.Bind(GetDlgItem(IDC_EDIT_FILE_OPERATIONS + static_cast<int>(i)), &m_ui,
                 FieldAccessor<&CUISetting::EditFlags>());
        box.ShowValue();
    }
    for (const int id : {IDC_EDIT_COMMANDS, IDC_EDIT_VISIBLE_FILES})
        m_flags[static_cast<size_t>(id - IDC_EDIT_FILE_OPERATIONS)].m_changed.Add(
            MakeMemfunListener(this, &CSettingPageEdit::OnFlagsChanged));
    UpdateEnabling();
    return TRUE;
}

void CSettingPageEdit::UpdateEnabling()
{
    // Disabling a box does not clear its bit.
    const bool editCommands = m_ui.HasEditFlags(EditFlags::CanEditCommand);
    const bool visibleFiles = editCommands && m_ui.HasEditFlags(EditFlags::CanEditVisibleFiles);
    ::EnableWindow(GetDlgItem(IDC_EDIT_VISIBLE_FILES), editCommands);
    ::EnableWindow(GetDlgItem(IDC_EDIT_QUERY_VISIBLE_FILES), visibleFiles);
}

}  // namespace fvt

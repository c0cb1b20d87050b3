/*
 * Runs the dialog that edits one shortcut, m_accel: its function, its key and its modifiers. The
 * bound controls work on m_accel directly, and their change events lead to the handlers here,
 * which refresh the description, the function that now has the key, and the OK button.
 * OnInitDialog binds and fills the controls before the first refresh, since the refreshes read
 * them.
 */
#include "settings_dialog/AccelDlg.h"

#include "settings/KeyNames.h"
#include "settings_dialog/AccelTypeDlg.h"
#include "uikit/bound_controls/ComboUtil.h"
#include "uikit/bound_controls/SettingAccessor.h"
#include "uikit/windows/WindowUtil.h"

#include <memory>

namespace {

// Ctrl, Alt and Shift: the boxes and their bits, in member order.
constexpr int kModifierIds[] = {IDC_SHORTCUT_CTRL, IDC_SHORTCUT_ALT, IDC_SHORTCUT_SHIFT};
// One index walks this array, the ids above and m_modifiers, so a new box needs an entry at the
// same place in each.
constexpr BYTE kModifierBits[] = {FCONTROL, FALT, FSHIFT};

}  // namespace

// Empty entries are skipped, so positions in the name list can differ from those in the commands.
CAccelDlg::CAccelDlg(const CAccels& commands, const CAccels& loaded) : m_commands(commands), m_loaded(loaded)
{
    for (const CAccelPtr& command : m_commands) {
        if (command)
            m_functionNames.push_back(std::make_shared<CNamedWord>(command->m_menuPath, command->cmd));
    }
}

bool CAccelDlg::AddListener(CEventListenerList& list, void (CAccelDlg::*method)(void*, void*))
{
    if (!method)
        return false;
    return list.Add(MakeMemfunListener(this, method));
}

LRESULT CAccelDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow(GetParent());
    BindFunction();
    SetWindowTextString(GetDlgItem(IDC_SHORTCUT_DESCRIPTION), m_accel.m_description);
    for (size_t i = 0; i < std::size(m_modifiers); ++i) {
        // All three boxes are bound to the same fVirt field; the mask tells each which bit is its
        // own.
        m_modifiers[i].m_mask = kModifierBits[i];
        m_modifiers[i].Bind(GetDlgItem(kModifierIds[i]), &m_accel, FieldAccessor<&CAccel::fVirt>());
        AddListener(m_modifiers[i].m_changed, &CAccelDlg::OnKeyChanged);
    }
    ShowModifiers();
    BindKey();
    // The template's text in this control is what shows when no function has the key. It must be
    // saved before UpdateCurrentFunction overwrites it.
    GetWindowTextString(GetDlgItem(IDC_SHORTCUT_CURRENT_FUNCTION), m_noMatch, true);
    UpdateCurrentFunction();
    UpdateOkButton();
    return TRUE;
}

void CAccelDlg::BindFunction()
{
    m_function.Bind(GetDlgItem(IDC_SHORTCUT_FUNCTION), &m_accel, FieldAccessor<&CAccel::cmd>(), &m_functionNames);
    m_function.ResetContent();
    // The list needs its names before ShowValue can select the one for m_accel.cmd.
    m_function.AddNames();
    FitComboDroppedWidth(m_function.m_hWnd);
    AddListener(m_function.m_changed, &CAccelDlg::OnFunctionChanged);
    m_function.ShowValue();
}

void CAccelDlg::BindKey()
{
    m_key.Bind(GetDlgItem(IDC_SHORTCUT_KEY), &m_accel, FieldAccessor<&CAccel::key>(), &GetKeyNames());
    m_key.AddNames();
    FitComboDroppedWidth(m_key.m_hWnd);
    AddListener(m_key.m_changed, &CAccelDlg::OnKeyChanged);
    m_key.ShowValue();
}

void CAccelDlg::OnFunctionChanged(void*, void*)
{
    // The combo box has already stored the new command in m_accel.cmd. If it is not among the
    // commands, m_accel stays as it is.
    if (const CAccel* command = m_commands.FindCommand(m_accel.cmd))
        m_accel.Assign(*command);
    SetWindowTextString(GetDlgItem(IDC_SHORTCUT_DESCRIPTION), m_accel.m_description);
    UpdateOkButton();
}

void CAccelDlg::OnKeyChanged(void*, void*)
{
    UpdateCurrentFunction();
    UpdateOkButton();
}

void CAccelDlg::ShowModifiers()
{
    for (auto& box : m_modifiers)
        box.ShowValue();
}

void CAccelDlg::UpdateCurrentFunction()
{
    std::wstring text = m_noMatch;
    for (const CAccelPtr& accel : m_loaded) {
        // The first loaded shortcut with the same key decides. If its command is unknown, the line
        // is blank rather than showing the no-match text.
        if (accel && accel->IsSameKey(m_accel)) {
            const CAccel* command = m_commands.FindCommand(accel->cmd);
            text = command ? command->m_menuPath : std::wstring();
            break;
        }
    }
    SetWindowTextString(GetDlgItem(IDC_SHORTCUT_CURRENT_FUNCTION), text);
}

void CAccelDlg::UpdateOkButton()
{
    const bool complete = m_function.GetCurSel() >= 0 && m_key.GetCurSel() >= 0;
    const HWND ok = GetDlgItem(IDOK);
    // Focus moves to Cancel before OK is disabled, since a disabled button that kept it would
    // leave the dialog deaf to the keyboard. TRUE says that the first parameter is a window
    // handle.
    if (!complete && ::GetFocus() == ok)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(IDCANCEL)), TRUE);
    ::EnableWindow(ok, complete);
}

LRESULT CAccelDlg::OnInputByTyping(WORD, WORD, HWND, BOOL&)
{
    CAccelTypeDlg capture;
    if (capture.DoModal(m_hWnd) != IDOK)
        return 0;
    // The captured key goes straight into m_accel, so the controls have to be shown again from it.
    // Cancelling the capture leaves both alone.
    m_accel.key = capture.m_key;
    m_accel.fVirt = capture.m_fVirt;
    m_key.ShowValue();
    ShowModifiers();
    UpdateCurrentFunction();
    UpdateOkButton();
    return 0;
}

LRESULT CAccelDlg::OnCloseCmd(WORD, WORD id, HWND, BOOL&)
{
    // The button's id becomes the result of DoModal, by which the caller tells OK from Cancel.
    EndDialog(id);
    return 0;
}

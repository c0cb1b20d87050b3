/*
 * Prompts for a password, with the check box and the edit bound to members of the dialog. Their
 * change events remask the text or switch OK on and off, and the dialog ends with the id of the
 * button pressed. The edit, the OK state and the destructor's wipe all work on the one m_password.
 */
#include "dialogs/PasswordDlg.h"

#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/windows/WindowUtil.h"

CPasswordDlg::CPasswordDlg(CMsg& msg) : m_msg(msg) {}

// The typed text does not outlive the prompt in this object's memory.
CPasswordDlg::~CPasswordDlg()
{
    ::SecureZeroMemory(m_password.data(), m_password.size() * sizeof(wchar_t));
}

LRESULT CPasswordDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    if (const HWND path = GetDlgItem(kPathId))
        SetWindowTextString(path, m_path);
    m_hideCheck.Bind(GetDlgItem(kHideId), this, FieldAccessor<&CPasswordDlg::m_hide>());
    m_hideCheck.m_changed.Add(MakeMemfunListener(this, &CPasswordDlg::OnHideChanged));
    m_hideCheck.ShowValue();
    m_passwordEdit.Bind(GetDlgItem(kPasswordId), this, FieldAccessor<&CPasswordDlg::m_password>());
    m_passwordEdit.m_changed.Add(MakeMemfunListener(this, &CPasswordDlg::OnPasswordChanged));
    // Read before the next line sets it: with m_hide false that line writes 0, and the edit's own
    // character would be lost.
    if (m_passwordChar == 0)
        m_passwordChar = static_cast<wchar_t>(m_passwordEdit.SendMessage(EM_GETPASSWORDCHAR));
    m_passwordEdit.SendMessage(EM_SETPASSWORDCHAR, m_hide ? m_passwordChar : 0);
    m_passwordEdit.ShowValue();
    CenterWindow();
    UpdateOkButton();
    m_passwordEdit.SetFocus();
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it.
    return FALSE;
}

void CPasswordDlg::UpdateOkButton()
{
    const HWND ok = GetDlgItem(IDOK);
    const bool enable = !m_password.empty();
    if (!enable && ::GetFocus() == ok)
        SendMessage(WM_NEXTDLGCTL, 0, 0);
    ::EnableWindow(ok, enable);
}

void CPasswordDlg::UpdatePasswordChar()
{
    m_passwordEdit.SendMessage(EM_SETPASSWORDCHAR, m_hide ? m_passwordChar : 0);
    // The edit does not redraw itself when its password character changes.
    m_passwordEdit.Invalidate(TRUE);
}

void CPasswordDlg::OnCloseCmd(WORD id)
{
    // Only OK validates; a failed check keeps the dialog open.
    if (id == IDOK && !RunGuardedShowError(m_msg, [&] { ValidateCtrls(); }))
        return;
    EndDialog(id);
}

#pragma once

#include "resources/Dialogs.h"
#include "atl/AtlDialog.h"
#include "dialogs/CloseCmdHandler.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundEdits.h"

#include <windows.h>

#include <string>

class CMsg;

// Asks for the password of an encrypted archive: shows the archive's path,
// takes the text and lets the user show or hide its characters. OK is
// enabled only while there is text. Runs from its resource as it stands:
// the dialog font is not applied.
class CPasswordDlg : public ATL::CDialogImpl<CPasswordDlg>
{
public:
    static constexpr WORD IDD = IDD_PASSWORD;
    static constexpr int kPathId = IDC_PASSWORD_PATH;
    static constexpr int kPasswordId = IDC_PASSWORD_TEXT;
    static constexpr int kHideId = IDC_PASSWORD_HIDE;

    // Errors of OK go to msg.
    explicit CPasswordDlg(CMsg& msg);
    ~CPasswordDlg() override;
    CPasswordDlg(const CPasswordDlg&) = delete;
    CPasswordDlg& operator=(const CPasswordDlg&) = delete;

    // OK follows the text; an OK that loses its last character hands the
    // focus on before it is disabled, so the focus never sits on a dead button.
    virtual void UpdateOkButton();
    // Masks the text with the edit's own character, or shows it.
    void UpdatePasswordChar();

    bool m_hide = true;
    // Read by the caller after the run.
    std::wstring m_password;
    // Set by the caller before the run.
    std::wstring m_path;
    // The edit's own password character; 0 until it was read.
    wchar_t m_passwordChar = 0;
    CButtonBool<CPasswordDlg> m_hideCheck;
    CEditString<CPasswordDlg> m_passwordEdit;

    BEGIN_MSG_MAP(CPasswordDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        CLOSE_CMD_HANDLER(OnCloseCmd)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    void OnCloseCmd(WORD id);
    void OnPasswordChanged(void*, void*) { UpdateOkButton(); }
    void OnHideChanged(void*, void*) { UpdatePasswordChar(); }

    CMsg& m_msg;
};

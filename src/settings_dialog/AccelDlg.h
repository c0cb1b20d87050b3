#pragma once

#include "atl/AtlDialog.h"
#include "foundation/NamedValues.h"
#include "resources/SettingPages.h"
#include "settings/Accel.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundListCombo.h"

#include <windows.h>

#include <string>

// "Edit shortcut key": edits one shortcut record, its command
// (picked by menu path), its modifiers and its key, typed in through the
// key-capture window or picked from the key names. It shows the command's
// description and the command the combination already runs in the loaded
// list. It asks nothing: OK is enabled once a command and a key are chosen,
// and the caller checks the result against its list.
class CAccelDlg : public ATL::CDialogImpl<CAccelDlg>
{
public:
    static constexpr WORD IDD = IDD_SHORTCUT_KEY;

    // commands: every command of the main menu with its menu path and
    // description; loaded: the shortcut list the combination is looked up
    // in. Both must outlive the dialog.
    CAccelDlg(const CAccels& commands, const CAccels& loaded);

    // A member function of the dialog as a listener of list; false for none.
    bool AddListener(CEventListenerList& list, void (CAccelDlg::*method)(void*, void*));

    // The record edited: the caller copies the one to edit in before
    // DoModal and takes it back after IDOK.
    CAccel m_accel{FVIRTKEY | FNOINVERT, 0, 0};

    BEGIN_MSG_MAP(CAccelDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDC_SHORTCUT_INPUT_BY_TYPING, OnInputByTyping)
        COMMAND_ID_HANDLER(IDOK, OnCloseCmd)
        COMMAND_ID_HANDLER(IDCANCEL, OnCloseCmd)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnInputByTyping(WORD, WORD, HWND, BOOL&);
    LRESULT OnCloseCmd(WORD, WORD id, HWND, BOOL&);

    void BindFunction();
    void BindKey();
    void OnFunctionChanged(void*, void*);
    void OnKeyChanged(void*, void*);
    void ShowModifiers();
    // The menu path of the command the combination runs in the loaded list,
    // or the no-match text.
    void UpdateCurrentFunction();
    // OK only with a command and a key; the focus leaves a disabled OK.
    void UpdateOkButton();

    const CAccels& m_commands;
    const CAccels& m_loaded;
    // The function combo's table: each command's menu path with its id, in
    // the order of the command list.
    CNamedWords m_functionNames;
    // The label's text when no shortcut has the combination ("None").
    std::wstring m_noMatch;
    CComboBoxList2<CAccel, CNamedWords, WORD> m_function;
    CComboBoxEnum<CAccel, CNamedWords, WORD> m_key;
    // Ctrl, Alt and Shift.
    CButtonFlags<CAccel, BYTE> m_modifiers[3];
};

#pragma once

#include "foundation/EventListener.h"
#include "uikit/dialog_templates/TemplateDlg.h"

#include <windows.h>

// Runs the dialog's checks of its typed fields; on an error the field it
// names gets the focus and the program's message sink shows the text. True
// when every field was good.
bool ValidateShowingError(ATL::CDialogWT<ATL::CWindowW>& dialog);

// The frame of a tool dialog: made from its resource with the dialog font,
// modal over the active window and centred on it; the controls' notifications
// come back to them reflected. The dialog edits a working record through
// bound controls and fires its change list after every committed change,
// so that its opener previews it. OK first validates the typed fields and
// stays open on an error; Cancel ends at once.
//
// T binds its controls in InitControls() and names its typed fields in
// ValidateCtrls(); handlers of its own go in its map, chained to this one.
template <class T>
class CToolDlgImpl : public CTemplateDlgImpl<T>
{
public:
    INT_PTR DoModal() { return CTemplateDlgImpl<T>::DoModal(::GetActiveWindow()); }

    // The sender is the dialog, so a listener can read its working record.
    virtual void FireChanged(void* argument) { m_changedListeners.Fire(static_cast<T*>(this), argument); }

    // The handler of a control without partner or rule.
    void OnCtrlChanged(void*, void*) { FireChanged(nullptr); }

    // Adds OnCtrlChanged of the dialog to a control's changed list.
    template <class TCtrl>
    void ListenChanged(TCtrl& ctrl)
    {
        ctrl.m_changed.Add(MakeMemfunListener(static_cast<CToolDlgImpl*>(this), &CToolDlgImpl::OnCtrlChanged));
    }

    void OnCloseCmd(WORD id)
    {
        if (id == IDOK && !ValidateShowingError(*this))
            return;
        this->EndDialog(id);
    }

    CEventListenerList m_changedListeners;

    BEGIN_MSG_MAP(CToolDlgImpl)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        if (uMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            OnCloseCmd(LOWORD(wParam));
            lResult = 0;
            return TRUE;
        }
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        this->CenterWindow();
        static_cast<T*>(this)->InitControls();
        return TRUE;
    }
};

#pragma once

#include "atl/AtlMsgMap.h"

#include <windows.h>

// The message a dialog posts to itself when its DPI changed; it arrives once
// the dialog manager has scaled the dialog.
UINT DialogDpiScaledMessage();

// A DPI change of a dialog, mixed into the dialog class T. Under per-monitor
// awareness Windows scales a dialog (its font, its controls' places and sizes,
// its window) only when the dialog procedure leaves WM_DPICHANGED to
// DefDlgProc, so this leaves it unhandled. What the dialog made itself (a font
// of its own, its layout, an icon at its control's size) would still meet the
// old font and sizes in the handler, so T::OnDpiChanged() redoes it on a
// message posted to the dialog, which comes once the manager is through. T
// chains this map into its own and lets this class call OnDpiChanged.
template <class T>
class CDialogDpiImpl
{
public:
    BEGIN_MSG_MAP(CDialogDpiImpl)
        MESSAGE_HANDLER(WM_DPICHANGED, OnDpiChangedMessage)
        MESSAGE_HANDLER(DialogDpiScaledMessage(), OnDpiScaledMessage)
    END_MSG_MAP()

private:
    LRESULT OnDpiChangedMessage(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        ::PostMessageW(static_cast<T*>(this)->m_hWnd, DialogDpiScaledMessage(), 0, 0);
        handled = FALSE;
        return 0;
    }

    LRESULT OnDpiScaledMessage(UINT, WPARAM, LPARAM, BOOL&)
    {
        static_cast<T*>(this)->OnDpiChanged();
        return 0;
    }
};

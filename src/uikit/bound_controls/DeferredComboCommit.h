#pragma once

#include "atl/AtlMsgMap.h"

#include <windows.h>

// The reflected half of a drop-down list that writes its pick only after the
// combo box has finished its notification: the end of a selection posts
// WM_APP to the control, and T::Commit runs when it arrives. T chains its
// map to this one before DEFAULT_REFLECTION_HANDLER.
template <class T>
class CDeferredComboCommit
{
public:
    BEGIN_MSG_MAP(CDeferredComboCommit)
        MESSAGE_HANDLER(OCM_COMMAND, OnReflectedCommand)
        MESSAGE_HANDLER(WM_APP, OnDeferredCommit)
    END_MSG_MAP()

private:
    LRESULT OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        const WORD code = HIWORD(wParam);
        if (code == CBN_SELCHANGE || code == CBN_SELENDOK || code == CBN_SELENDCANCEL)
            static_cast<T*>(this)->PostMessage(WM_APP);
        else
            handled = FALSE;
        return 0;
    }

    LRESULT OnDeferredCommit(UINT, WPARAM, LPARAM, BOOL&)
    {
        static_cast<T*>(this)->Commit();
        return 0;
    }
};

#pragma once

#include "atl/AtlWin.h"
#include "foundation/EventListener.h"
#include "uikit/bound_controls/SettingSetter.h"

#include <windows.h>

// What every bound control shares: it subclasses one control of a dialog
// (TWindow wraps its class), reaches its field through TSetter and tells its
// changed list about each value it writes. The dialog sends the control's
// notifications back to it reflected.
template <class T, class TWindow, class TSetter>
class CBoundCtrlT : public ATL::CWindowImpl<T, TWindow, ATL::CControlWinTraits>, public TSetter
{
public:
    using Accessor = typename TSetter::Accessor;

    BOOL Bind(HWND window, typename TSetter::Record* record, Accessor accessor)
    {
        this->SetAccessor(record, accessor);
        return this->SubclassWindow(window);
    }

    virtual void FireChanged(void* argument) { m_changed.Fire(this, argument); }

    CEventListenerList m_changed;

protected:
    // Writes value unless the field holds it already (a NaN field holds
    // nothing), then tells the changed list when asked.
    bool Store(const typename TSetter::Value& value, bool notify, void* argument)
    {
        if (value == this->GetValue())
            return false;
        this->SetValue(value);
        if (notify)
            FireChanged(argument);
        return true;
    }
};

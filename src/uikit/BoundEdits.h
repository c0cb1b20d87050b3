/*
 * Ties an edit control to a field of a record through a converter, in both directions. ShowValue
 * writes the field into the control; each EN_CHANGE reflected by the parent runs Commit, which
 * parses the text, stores a changed value and fires the event. Bind must come first, and the
 * parent must reflect WM_COMMAND, or typing never reaches the field.
 */
#pragma once

#include "atl/AtlCtrls.h"
#include "atl/AtlWin.h"
#include "foundation/EventListener.h"
#include "uikit/CtrlGuard.h"
#include "uikit/SettingSetter.h"
#include "uikit/ValueConverters.h"
#include "uikit/WindowUtil.h"

#include <string>

// An edit bound to a field through a converter. Every keystroke commits; a
// text that does not convert is dropped silently and the field keeps its
// value.
template <class TRecord, class TConverter>
class CEditValue : public ATL::CWindowImpl<CEditValue<TRecord, TConverter>, WTL::CEditW, ATL::CControlWinTraits>,
                   public CSettingSetter<TRecord, typename TConverter::Value>
{
public:
    using Value = typename TConverter::Value;
    using Accessor = typename CSettingSetter<TRecord, Value>::Accessor;

    BOOL Bind(HWND edit, TRecord* record, Accessor accessor)
    {
        this->SetAccessor(record, accessor);
        return this->SubclassWindow(edit);
    }

    // Writing the text must not commit it back.
    void ShowValue()
    {
        m_showing = true;
        CCtrlGuard guard;
        // A single-line edit sends EN_CHANGE before this call returns, so the flag has to be up
        // only around it.
        guard.Run([&] { SetWindowTextString(this->m_hWnd, m_converter.Format(this->GetValue())); });
        m_showing = false;
    }

    void Commit(bool notify)
    {
        std::wstring text;
        ReadWindowText(this->m_hWnd, text);
        const Value value = m_converter.Parse(text);
        // Keystrokes that leave the parsed value unchanged neither store nor notify.
        if (value == this->GetValue())
            return;
        this->SetValue(value);
        // With notify false the value is stored but listeners hear nothing.
        if (notify)
            FireChanged(nullptr);
    }

    virtual void FireChanged(void* argument) { m_changed.Fire(this, argument); }

    TConverter m_converter;
    bool m_showing = false;
    CEventListenerList m_changed;

    BEGIN_MSG_MAP(CEditValue)
        MESSAGE_HANDLER(OCM_COMMAND, OnReflectedCommand)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (HIWORD(wParam) != EN_CHANGE) {
            // Other edit notifications are passed on as unhandled.
            handled = FALSE;
            return 0;
        }
        if (!m_showing) {
            CCtrlGuard guard;
            guard.Run([&] { Commit(true); });
        }
        return 0;
    }
};

template <class TOwner>
using CEditString = CEditValue<TOwner, CStringConverter>;
template <class TRecord, class T = double, int Digits = 0, int KeepZeros = 0>
using CEditFloat = CEditValue<TRecord, CFloatConverter<T, Digits, KeepZeros>>;

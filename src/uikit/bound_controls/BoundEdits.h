#pragma once

#include "atl/AtlCtrls.h"
#include "uikit/bound_controls/BoundCtrl.h"
#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/bound_controls/ValueConverters.h"
#include "uikit/windows/WindowUtil.h"

#include <string>

// An edit bound to a field through a converter. Every keystroke commits; a
// text that does not convert is dropped silently and the field keeps its
// value.
template <class TRecord, class TConverter>
class CEditValue : public CBoundCtrlT<CEditValue<TRecord, TConverter>, WTL::CEditW,
                                      CSettingSetter<TRecord, typename TConverter::Value>>
{
public:
    using Value = typename TConverter::Value;

    // The bounds the section record declares beside the field.
    void SetRange(const CSettingRange<Value>& range) { m_converter.SetRange(range); }

    // Writing the text must not commit it back.
    void ShowValue()
    {
        m_showing = true;
        CCtrlGuard guard;
        guard.Run([&] { SetWindowTextString(this->m_hWnd, m_converter.Format(this->GetValue())); });
        m_showing = false;
    }

    void Commit(bool notify)
    {
        std::wstring text;
        ReadWindowText(this->m_hWnd, text);
        this->Store(m_converter.Parse(text), notify, nullptr);
    }

    TConverter m_converter;
    bool m_showing = false;

    BEGIN_MSG_MAP(CEditValue)
        MESSAGE_HANDLER(OCM_COMMAND, OnReflectedCommand)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (HIWORD(wParam) != EN_CHANGE) {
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

#pragma once

#include "atl/AtlCtrls.h"
#include "uikit/bound_controls/BoundCtrl.h"
#include "uikit/bound_controls/ComboUtil.h"
#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/bound_controls/ValueConverters.h"
#include "uikit/controls/EditEx.h"

#include <string>

// A combo box with an edit bound to a number through a converter. Each
// keystroke commits; a text that does not convert leaves the field as it
// was and puts the control into an error state, which OK reports through
// a throwing Commit.
template <class TRecord, class TConverter>
class CComboBoxValue : public CBoundCtrlT<CComboBoxValue<TRecord, TConverter>, WTL::CComboBoxW,
                                          CSettingSetter<TRecord, typename TConverter::Value>>
{
public:
    using Value = typename TConverter::Value;
    using Base =
        CBoundCtrlT<CComboBoxValue<TRecord, TConverter>, WTL::CComboBoxW, CSettingSetter<TRecord, Value>>;

    // Subclasses the combo and its edit child.
    BOOL Bind(HWND combo, TRecord* record, typename Base::Accessor accessor)
    {
        if (!Base::Bind(combo, record, accessor))
            return FALSE;
        if (const HWND edit = GetComboEdit(combo))
            m_edit.SubclassWindow(edit);
        return TRUE;
    }

    // The bounds the section record declares beside the field.
    void SetRange(const CSettingRange<Value>& range) { m_converter.SetRange(range); }

    // Leaves a text alone that already denotes the value ("1.50" for 1.5).
    void ShowValue()
    {
        std::wstring formatted;
        CCtrlGuard guard;
        if (!guard.Run([&] { formatted = m_converter.Format(this->GetValue()); }))
            return;
        const std::wstring shown = GetComboText(this->m_hWnd, false);
        if (shown == formatted || (!shown.empty() && Denotes(shown, formatted)))
            return;
        SetComboText(this->m_hWnd, formatted);
    }

    void Commit(bool notify, bool throwOnError)
    {
        const std::wstring text = GetComboText(this->m_hWnd, false);
        CCtrlGuard guard;
        std::wstring formatted;
        if (guard.Run([&] { formatted = m_converter.Format(this->GetValue()); }) && text == formatted)
            return;
        Value parsed{};
        guard.Run([&] { parsed = m_converter.Parse(text); });
        if (guard.m_err.m_id != 0)
            guard.m_err.m_ctrl = this->m_hWnd;
        if ((guard.m_err.m_id != 0) != (m_errorState.m_id != 0)) {
            m_errorState = guard.m_err;
            FireErrorState(&m_errorState);
        }
        if (guard.m_err.m_id != 0) {
            if (throwOnError)
                throw guard.m_err;
            return;
        }
        this->Store(parsed, notify, nullptr);
    }

    virtual void FireKillFocus(void* argument) { m_killFocus.Fire(this, argument); }
    virtual void FireErrorState(void* argument) { m_errorStateListeners.Fire(this, argument); }

    TConverter m_converter;
    CEditEx m_edit;
    CEventListenerList m_killFocus;
    CEventListenerList m_errorStateListeners;
    CtrlErrorState m_errorState{CSimpleErr()};

    BEGIN_MSG_MAP(CComboBoxValue)
        MESSAGE_HANDLER(OCM_COMMAND, OnReflectedCommand)
        MESSAGE_HANDLER(WM_APP, OnDeferredCommit)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        switch (HIWORD(wParam)) {
        case CBN_SELCHANGE:
        case CBN_SELENDCANCEL:
            Commit(true, false);
            break;
        case CBN_KILLFOCUS:
            FireKillFocus(nullptr);
            break;
        case CBN_EDITCHANGE:
            // The combo has not finished with its edit yet.
            this->PostMessage(WM_APP);
            break;
        default:
            break;
        }
        handled = FALSE;
        return 0;
    }

    LRESULT OnDeferredCommit(UINT, WPARAM, LPARAM, BOOL&)
    {
        Commit(true, false);
        return 0;
    }

    // The shown text parses to the field's value or to the value of the
    // formatted text.
    bool Denotes(const std::wstring& shown, const std::wstring& formatted) const
    {
        Value value{};
        CCtrlGuard guard;
        if (!guard.Run([&] { value = m_converter.Parse(shown); }))
            return false;
        if (value == this->GetValue())
            return true;
        Value formattedValue{};
        return guard.Run([&] { formattedValue = m_converter.Parse(formatted); }) && value == formattedValue;
    }
};

template <class TRecord>
using CComboBoxInt = CComboBoxValue<TRecord, CIntConverter<int>>;
template <class TRecord>
using CComboBoxLONG = CComboBoxValue<TRecord, CIntConverter<long>>;
template <class TRecord>
using CComboBoxDword = CComboBoxValue<TRecord, CIntConverter<unsigned long>>;
template <class TRecord, int Digits = 0>
using CComboBoxDouble = CComboBoxValue<TRecord, CFloatConverter<double, Digits>>;
template <class TRecord, int Digits = 3>
using CComboBoxSimpleCalc = CComboBoxValue<TRecord, CSimpleCalcConverter<double, Digits>>;

#pragma once

#include "atl/AtlCtrls.h"
#include "uikit/bound_controls/BoundCtrl.h"

#include <windows.h>

// Drop-down lists bound to a field. A selection change commits; an index
// outside the list's table is ignored.

// The field is the selected index itself.
template <class TRecord>
class CComboBoxList : public CBoundCtrlT<CComboBoxList<TRecord>, WTL::CComboBoxW, CSettingSetter<TRecord, int>>
{
public:
    void ShowValue() { this->SetCurSel(this->GetValue()); }

    void Commit() { this->Store(this->GetCurSel(), true, nullptr); }

    BEGIN_MSG_MAP(CComboBoxList)
        MESSAGE_HANDLER(OCM_COMMAND, OnReflectedCommand)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        const WORD code = HIWORD(wParam);
        if (code == CBN_SELCHANGE || code == CBN_SELENDCANCEL)
            Commit();
        else
            handled = FALSE;
        return 0;
    }
};

// The field takes the value of the table entry at the selected index (a
// vector of shared records with m_value, such as CNamedInts). Deferred
// lists commit after the combo has finished the notification, also on
// CBN_SELENDOK.
template <class TRecord, class TTable, class TValue, bool Deferred>
class CComboBoxTableT : public CBoundCtrlT<CComboBoxTableT<TRecord, TTable, TValue, Deferred>, WTL::CComboBoxW,
                                           CSettingSetter<TRecord, TValue>>
{
public:
    using Base = CBoundCtrlT<CComboBoxTableT, WTL::CComboBoxW, CSettingSetter<TRecord, TValue>>;

    BOOL Bind(HWND combo, TRecord* record, typename Base::Accessor accessor, const TTable* table)
    {
        m_table = table;
        return Base::Bind(combo, record, accessor);
    }

    // The entries' names in table order, for tables of named values.
    void AddNames()
    {
        for (const auto& entry : *m_table)
            this->AddString(entry->m_name.c_str());
    }

    // No selection for a value that no entry has.
    void ShowValue()
    {
        const TValue value = this->GetValue();
        int index = 0;
        for (const auto& entry : *m_table) {
            if (entry->m_value == value) {
                this->SetCurSel(index);
                return;
            }
            ++index;
        }
        this->SetCurSel(-1);
    }

    void Commit()
    {
        const int index = this->GetCurSel();
        if (index < 0 || static_cast<size_t>(index) >= m_table->size())
            return;
        this->Store((*m_table)[static_cast<size_t>(index)]->m_value, true, nullptr);
    }

    const TTable* m_table = nullptr;

    BEGIN_MSG_MAP(CComboBoxTableT)
        MESSAGE_HANDLER(OCM_COMMAND, OnReflectedCommand)
        MESSAGE_HANDLER(WM_APP, OnDeferredCommit)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        const WORD code = HIWORD(wParam);
        const bool commits = code == CBN_SELCHANGE || code == CBN_SELENDCANCEL || (Deferred && code == CBN_SELENDOK);
        if (!commits)
            handled = FALSE;
        else if (Deferred)
            this->PostMessage(WM_APP);
        else
            Commit();
        return 0;
    }

    LRESULT OnDeferredCommit(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (Deferred)
            Commit();
        else
            handled = FALSE;
        return 0;
    }
};

template <class TRecord, class TTable, class TValue>
using CComboBoxList2 = CComboBoxTableT<TRecord, TTable, TValue, false>;
template <class TRecord, class TTable, class TValue>
using CComboBoxEnum = CComboBoxTableT<TRecord, TTable, TValue, true>;

/*
 * Keeps a string field and the text of a combo box in step. ShowValue carries the field to the
 * control; Commit carries the selected item or the typed text back through Store, which tells
 * listeners only about a changed value. Typing can commit at once, a list choice commits after a
 * posted message, and the flags decide what typing, the wheel and a loss of focus do. The items
 * stay with the owner and are read again on each fill, wheel step and commit, so they must outlive
 * the binding.
 */
#pragma once

#include "atl/AtlCtrls.h"
#include "uikit/bound_controls/BoundCtrl.h"
#include "uikit/bound_controls/BoundEvents.h"
#include "uikit/bound_controls/ComboUtil.h"
#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/bound_controls/ListBoxCb.h"
#include "uikit/controls/EditEx.h"

#include <iterator>
#include <string>

// A combo box with an edit bound to a string field, with a list of suggested
// texts (TItems: a list of shared strings the owner keeps). Listeners of
// the changed list get a pointer to the ComboReason.
template <class TRecord, class TItems>
class CComboBox4
    : public CBoundCtrlT<CComboBox4<TRecord, TItems>, WTL::CComboBoxW, CSettingSetter<TRecord, std::wstring>>
{
public:
    using Base = CBoundCtrlT<CComboBox4<TRecord, TItems>, WTL::CComboBoxW, CSettingSetter<TRecord, std::wstring>>;

    BOOL Bind(HWND combo, TRecord* record, typename Base::Accessor accessor, const TItems* items)
    {
        // Must be set before FillList, which reads the items. Bind does not show the field; that
        // takes a ShowValue call.
        m_items = items;
        if (!Base::Bind(combo, record, accessor))
            return FALSE;
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        if (this->GetComboBoxInfo(&info)) {
            m_list.SubclassWindow(info.hwndList);
            m_edit.SubclassWindow(info.hwndItem);
        }
        // Without clearing, a second Bind would register both handlers again and one Enter would
        // be handled twice. Listeners that others added before Bind are dropped too.
        m_edit.m_keyDownListeners.Clear();
        m_edit.m_charListeners.Clear();
        m_edit.m_keyDownListeners.Add(MakeMemfunListener(this, &CComboBox4::OnEditKeyDown));
        m_edit.m_charListeners.Add(MakeMemfunListener(this, &CComboBox4::OnEditChar));
        FillList();
        return TRUE;
    }

    // Rebuilds the list from the items, keeping the text and its selection.
    void FillList()
    {
        const std::wstring text = GetComboText(this->m_hWnd, false);
        const DWORD selection = this->GetEditSel();
        // Counting down keeps the indices of the remaining items valid.
        for (int i = this->GetCount() - 1; i >= 0; --i)
            this->DeleteString(i);
        for (const auto& item : *m_items)
            this->AddString(item->c_str());
        FitComboDroppedWidth(this->m_hWnd);
        // The text goes back before the selection, because setting the text resets the selection.
        SetComboText(this->m_hWnd, text);
        this->SetEditSel(LOWORD(selection), HIWORD(selection));
    }

    void ShowValue()
    {
        const std::wstring value = this->GetValue();
        // A value found in the list is selected as an item; any other value is only written into
        // the edit.
        const int index = FindComboItemExact(this->m_hWnd, 0, value);
        if (index >= 0)
            this->SetCurSel(index);
        else
            SetComboText(this->m_hWnd, value);
    }

    // A setter that throws changes nothing the user sees: its error is dropped.
    void Commit(bool notify, int reason)
    {
        CCtrlGuard guard;
        // Listeners get the address of a parameter, so the reason is valid only during the call.
        guard.Run([&] { this->Store(CurrentValue(), notify, &reason); });
    }

    virtual void FireEnter(void* argument) { m_enter.Fire(this, argument); }
    virtual void FireKillFocus(void* argument) { m_killFocus.Fire(this, argument); }

    const TItems* m_items = nullptr;
    CListBoxCb m_list;
    CEditEx m_edit;
    CEventListenerList m_enter;
    CEventListenerList m_killFocus;
    // Also decides whether a wheel step is stored, whether Enter notifies the changed list, and
    // whether a loss of focus may restore the field's value.
    bool m_commitOnEdit = true;
    bool m_commitOnKillFocus = false;
    bool m_refillOnDropDown = false;

    BEGIN_MSG_MAP(CComboBox4)
        MESSAGE_HANDLER(OCM_COMMAND, OnReflectedCommand)
        MESSAGE_HANDLER(WM_APP, OnDeferredCommit)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        const WORD code = HIWORD(wParam);
        switch (code) {
        case CBN_EDITCHANGE:
            if (m_commitOnEdit)
                Commit(true, COMBO_REASON_EDIT);
            break;
        // The notification code travels in wParam and serves as the ComboReason: CBN_SELENDOK is 9
        // and CBN_SELENDCANCEL is 10, as in the enum.
        case CBN_SELENDOK:
        case CBN_SELENDCANCEL:
            // The combo updates its edit after this notification.
            this->PostMessage(WM_APP, code);
            break;
        case CBN_DROPDOWN:
            if (m_refillOnDropDown) {
                // The refill keeps the typed text, then ShowValue replaces it with the field's
                // value.
                FillList();
                ShowValue();
            }
            break;
        case CBN_KILLFOCUS:
            OnKillFocus();
            break;
        default:
            handled = FALSE;
        }
        return 0;
    }

    // With both commit flags off, text that was not confirmed by Enter gives way to the field's
    // value. With only m_commitOnEdit on, nothing is needed here, since typing has already
    // committed.
    void OnKillFocus()
    {
        if (m_commitOnKillFocus)
            Commit(true, COMBO_REASON_KILLFOCUS);
        else if (!m_commitOnEdit)
            ShowValue();
        FireKillFocus(nullptr);
    }

    LRESULT OnDeferredCommit(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        Commit(true, static_cast<int>(wParam));
        return 0;
    }

    LRESULT OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        const short delta = static_cast<short>(HIWORD(wParam));
        // Only the sign counts: 120 and 240 both move one item up. The message counts as handled,
        // so the combo's own wheel step does not follow.
        if (delta != 0)
            WheelStep(delta > 0 ? -1 : 1);
        return 0;
    }

    // Moves to the neighbouring item; the ends of the list do not wrap.
    void WheelStep(int direction)
    {
        // A text that is not in the list has index -1, so a step down reaches item 0 and a step up
        // does nothing. From the last of three items, a step down gives 3 and stops.
        const int target = ItemIndex(GetComboText(this->m_hWnd, true)) + direction;
        if (target < 0 || target >= ItemCount())
            return;
        const std::wstring item = ItemText(target);
        SetComboText(this->m_hWnd, item);
        if (IsSameOrChildFocus())
            this->SetEditSel(0, -1);
        int reason = COMBO_REASON_WHEEL;
        // Otherwise the new text waits in the edit for Enter or the loss of focus.
        if (m_commitOnEdit)
            this->Store(item, true, &reason);
    }

    LRESULT OnNcPaint(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // A combo without the focus should not show selected text, so the selection is collapsed
        // before the default painting goes on.
        const DWORD selection = this->GetEditSel();
        if (LOWORD(selection) != HIWORD(selection) && !IsSameOrChildFocus())
            this->SetEditSel(0, 0);
        handled = FALSE;
        return 0;
    }

    void OnEditKeyDown(void*, void* argument)
    {
        auto* event = static_cast<CEditEx::CKeyEvent*>(argument);
        // An auto-repeated Enter has the previous-key-state bit set.
        if (event->key != VK_RETURN || (event->keyFlags & 0x4000))
            return;
        // Enter commits whatever the flag says; the flag only controls the notification. The enter
        // list is told even when the value did not change.
        Commit(m_commitOnEdit, COMBO_REASON_EDIT);
        FireEnter(event);
    }

    // The edit would beep at a carriage return.
    void OnEditChar(void*, void* argument)
    {
        auto* event = static_cast<CEditEx::CKeyEvent*>(argument);
        if (event->key == L'\r')
            event->handled = true;
    }

    // The combo's index is looked up in the items, not in the list box, so both must have the same
    // order: refill after changing the items, and do not let the combo sort. Typed text without a
    // selection is taken from the edit.
    std::wstring CurrentValue() const
    {
        const int selected = this->GetCurSel();
        if (selected >= 0 && selected < ItemCount())
            return ItemText(selected);
        return GetComboText(this->m_hWnd, true);
    }

    int ItemCount() const { return static_cast<int>(m_items->size()); }

    // Stepping from begin also suits containers without random access; the caller checks the
    // range.
    std::wstring ItemText(int index) const { return **std::next(m_items->begin(), index); }

    // Compares exactly, case included, and gives the first match.
    int ItemIndex(const std::wstring& text) const
    {
        int index = 0;
        for (const auto& item : *m_items) {
            if (*item == text)
                return index;
            ++index;
        }
        return -1;
    }

    bool IsSameOrChildFocus() const
    {
        const HWND focus = ::GetFocus();
        // While the user types, the focus is in the edit, a child of the combo.
        return focus && (focus == this->m_hWnd || ::IsChild(this->m_hWnd, focus));
    }
};

template <class TRecord, class TItems>
using CComboBoxString = CComboBox4<TRecord, TItems>;

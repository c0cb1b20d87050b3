#pragma once

#include "atl/AtlMsgMap.h"
#include "foundation/EventListener.h"
#include "uikit/clipboard_drop/ClipboardWatcher.h"
#include "uikit/windows/InputKey.h"

#include <windows.h>
#include <commctrl.h>

// Which keys the focused tree keeps from the frame's shortcut keys; while a
// label is edited, the edit box's.
template <class T>
class CTreeViewIsInputKeyImpl : public CIsInputKey
{
public:
    bool IsOwnWindow(HWND focus) override
    {
        const HWND tree = static_cast<T*>(this)->m_hWnd;
        return focus && tree && (focus == tree || ::IsChild(tree, focus));
    }

    bool IsInputKey(UINT key, UINT modifiers) override
    {
        return m_editing ? IsEditInputKey(key, modifiers) : IsTreeInputKey(key, modifiers);
    }

    virtual void OnInputStateChanged() { m_inputStateListeners.Fire(this, nullptr); }

    bool m_editing = false;
    CEventListenerList m_inputStateListeners;

protected:
    ~CTreeViewIsInputKeyImpl() = default;
};

// Clears the icon cells to white before the control paints, so icons with
// alpha are drawn over white whatever the background colour is.
template <class T>
class CTreeViewFixAlphaImpl
{
public:
    BEGIN_MSG_MAP(CTreeViewFixAlphaImpl)
        MESSAGE_HANDLER(WM_PAINT, OnFixAlphaPaint)
    END_MSG_MAP()

protected:
    LRESULT OnFixAlphaPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        T* self = static_cast<T*>(this);
        HRGN region = ::CreateRectRgn(0, 0, 1, 1);
        if (region && ::GetUpdateRgn(self->m_hWnd, region, FALSE) == ERROR) {
            ::DeleteObject(region);
            region = nullptr;
        }
        const HDC dc = ::GetDC(self->m_hWnd);
        if (dc) {
            ::SelectClipRgn(dc, region);
            ClearIconCells(*self, dc);
        }
        const LRESULT result = self->DefWindowProc(message, wParam, lParam);
        if (dc)
            ::ReleaseDC(self->m_hWnd, dc);
        if (region)
            ::DeleteObject(region);
        return result;
    }

private:
    static void ClearIconCells(T& tree, HDC dc)
    {
        for (HTREEITEM item = tree.GetFirstVisibleItem(); item; item = tree.GetNextVisibleItem(item)) {
            RECT text{};
            if (!tree.GetItemRect(item, &text, TRUE))
                continue;
            const RECT cell{text.left - 18, text.top, text.left - 2, text.bottom};
            const COLORREF previous = ::SetBkColor(dc, RGB(255, 255, 255));
            ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
            if (previous != CLR_INVALID)
                ::SetBkColor(dc, previous);
        }
    }
};

// The one item shown as cut. The tree is in the clipboard viewer chain while
// an item is marked; the first clipboard change after the cut clears it.
template <class T>
class CTreeViewCutImpl : public CClipboardWatcherImpl<T>
{
public:
    void SetCutItem(HTREEITEM item)
    {
        if (item == m_cutItem)
            return;
        T* self = static_cast<T*>(this);
        m_setting = true;
        if (!m_cutItem)
            this->StartWatching();
        else if (!item)
            this->StopWatching();
        if (m_cutItem)
            self->SetItemState(m_cutItem, 0, TVIS_CUT);
        m_cutItem = item;
        if (m_cutItem)
            self->SetItemState(m_cutItem, TVIS_CUT, TVIS_CUT);
        ::InvalidateRect(self->m_hWnd, nullptr, TRUE);
        m_setting = false;
    }

    HTREEITEM GetCutItem() const { return m_cutItem; }

    // The clipboard changed; the one message that joining brings is passed on only.
    void OnClipboardChanged()
    {
        if (!m_setting)
            SetCutItem(nullptr);
    }

protected:
    // The tree's TVN_DELETEITEM: a deleted cut item is forgotten, the chain kept.
    void ForgetCutItem(HTREEITEM deleted)
    {
        if (deleted == m_cutItem)
            m_cutItem = nullptr;
    }

private:
    bool m_setting = false;
    HTREEITEM m_cutItem = nullptr;
};

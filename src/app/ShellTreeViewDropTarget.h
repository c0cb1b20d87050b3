#pragma once

#include "shell/ItemIDList.h"
#include "shell/ShellDropTarget.h"
#include "uikit/clipboard_drop/DropTarget.h"

#include <windows.h>
#include <commctrl.h>

#include <utility>

// The tree's OLE drop target: a drag goes, item by item, to the shell's drop
// target of the item under the pointer, which carries the control's drop
// highlight; the empty space below the items takes no drop. The tree never
// copies anything itself.
template <class T>
class CShellTreeViewDropTarget : public CItemizedDropTargetImpl2<T, HTREEITEM>
{
public:
    explicit CShellTreeViewDropTarget(T& tree) : CItemizedDropTargetImpl2<T, HTREEITEM>(tree) {}

    bool HasItemDropTarget() const { return m_forwarder.HasTarget(); }
    // Tests put a recording target in place of the shell's.
    void SetDropTargetOfItem(DropTargetOfItemFn fn) { m_forwarder.SetDropTargetOfItem(std::move(fn)); }

protected:
    HTREEITEM GetCurrentDropItem() const override { return this->m_window.GetDropHilightItem(); }
    HTREEITEM DropItemFromPoint(POINTL point) override
    {
        TVHITTESTINFO hit{};
        hit.pt = {point.x, point.y};
        ::ScreenToClient(this->m_window.m_hWnd, &hit.pt);
        return this->m_window.HitTest(&hit);
    }
    void SetCurrentDropItem(HTREEITEM item) override { this->m_window.SelectDropTarget(item); }
    void EnterDropItem(HTREEITEM item, DWORD keys, POINTL point, DWORD& effect) override
    {
        CItemIDList list;
        this->m_window.GetItemIDList(item, list);
        m_forwarder.Enter(this->m_window.m_hWnd, list, this->GetDragData(), keys, point, effect);
    }
    void OverDropItem(HTREEITEM, DWORD keys, POINTL point, DWORD& effect) override
    {
        m_forwarder.Over(keys, point, effect);
    }
    void LeaveDropItem(HTREEITEM) override { m_forwarder.Leave(); }
    void DropOnItem(HTREEITEM, DWORD keys, POINTL point, DWORD& effect) override
    {
        m_forwarder.Drop(this->GetDragData(), keys, point, effect);
    }

private:
    CShellDropForwarder m_forwarder;  // to the highlighted item's shell target
};

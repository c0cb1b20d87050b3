#pragma once

#include "atl/AtlComPtr.h"
#include "document/Navi.h"
#include "document/Target.h"
#include "render/layout/Layout.h"
#include "shell/ItemIDList.h"
#include "shell/ShellDropTarget.h"
#include "uikit/clipboard_drop/DropTarget.h"

#include <windows.h>

namespace fvt {

// What the drop target reads of the main view; the view implements it.
class IMainViewDropHost
{
public:
    virtual HWND GetWindow() const = 0;
    virtual const CLayoutPtr& GetLayout() const = 0;
    virtual const CTargets& GetShownTargets() const = 0;
    virtual CNaviPtr GetCurrentNavi() const = 0;
    // The view's own selection is being dragged.
    virtual bool IsDragSource() const = 0;

protected:
    ~IMainViewDropHost() = default;
};

// The items of the main view a drag is forwarded to: -2 no item (no
// layout), -1 the open folder, 0 or more the shown index of a folder target,
// which carries the drop highlight while it is current.
class CMainViewDropTarget
{
public:
    static constexpr INT64 kNoLayout = -2;
    static constexpr INT64 kOpenFolder = -1;

    explicit CMainViewDropTarget(IMainViewDropHost& view);

    INT64 GetCurrentItem() const { return m_currentItem; }
    bool HasShellDropTarget() const { return m_forwarder.HasTarget(); }
    // Tests put a recording target in place of the shell's.
    void SetDropTargetOfItem(DropTargetOfItemFn fn) { m_forwarder.SetDropTargetOfItem(std::move(fn)); }

    INT64 ItemFromPoint(POINTL point) const;
    void SetCurrentItem(INT64 item);
    void EnterItem(INT64 item, IDataObject* data, DWORD keys, POINTL point, DWORD& effect);
    void OverItem(DWORD keys, POINTL point, DWORD& effect);
    void LeaveItem();
    void DropItem(IDataObject* data, DWORD keys, POINTL point, DWORD& effect);

private:
    // The identifier list to forward to; null when the drag goes nowhere.
    CItemIDList ListOfItem(INT64 item, DWORD keys) const;
    void SetHighlight(INT64 item, bool on) const;

    IMainViewDropHost& m_view;
    INT64 m_currentItem = kNoLayout;
    CShellDropForwarder m_forwarder;  // to the current item's shell target
};

// The main view's OLE drop target.
template <class T>
class CMainViewDropTargetImpl : public CItemizedDropTargetImpl2<T, INT64>, public CMainViewDropTarget
{
public:
    explicit CMainViewDropTargetImpl(T& view) : CItemizedDropTargetImpl2<T, INT64>(view), CMainViewDropTarget(view) {}

protected:
    INT64 GetCurrentDropItem() const override { return GetCurrentItem(); }
    INT64 DropItemFromPoint(POINTL point) override { return ItemFromPoint(point); }
    void SetCurrentDropItem(INT64 item) override { SetCurrentItem(item); }
    void EnterDropItem(INT64 item, DWORD keys, POINTL point, DWORD& effect) override
    {
        EnterItem(item, this->GetDragData(), keys, point, effect);
    }
    void OverDropItem(INT64, DWORD keys, POINTL point, DWORD& effect) override { OverItem(keys, point, effect); }
    void LeaveDropItem(INT64) override { LeaveItem(); }
    void DropOnItem(INT64, DWORD keys, POINTL point, DWORD& effect) override
    {
        DropItem(this->GetDragData(), keys, point, effect);
    }
};

}  // namespace fvt

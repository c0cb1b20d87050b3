#pragma once

#include "atl/AtlComPtr.h"
#include "shell/ItemIDList.h"

#include <oleidl.h>

#include <functional>
#include <utility>

// The shell drop target of an item identifier list (absolute), for an owner
// window; empty when the item offers none. The windows that forward drags
// hold one of these so that tests can put a recording target in its place.
using DropTargetOfItemFn = std::function<ATL::CComPtr<IDropTarget>(HWND window, const CItemIDListHandle& item)>;

// Binds to the item's parent folder and asks it for the item's IDropTarget.
ATL::CComPtr<IDropTarget> GetShellDropTargetOfItem(HWND window, const CItemIDListHandle& item);

// Forwards a drag, item by item, to the shell drop target of the item the
// pointer is over: the shell decides the effect, with the key state passed
// on unchanged, and performs the drop. Every failure gives no effect.
class CShellDropForwarder
{
public:
    bool HasTarget() const { return m_target != nullptr; }
    void SetDropTargetOfItem(DropTargetOfItemFn fn) { m_targetOfItem = std::move(fn); }

    // Takes the item's target in place of the previous one (which is only
    // released: it was left before); a null item enters nothing.
    void Enter(HWND window, const CItemIDListHandle& item, IDataObject* data, DWORD keys, POINTL point,
               DWORD& effect);
    void Over(DWORD keys, POINTL point, DWORD& effect);
    void Leave();
    // Drops on the entered target and releases it.
    void Drop(IDataObject* data, DWORD keys, POINTL point, DWORD& effect);

private:
    ATL::CComPtr<IDropTarget> m_target;  // of the entered item
    DropTargetOfItemFn m_targetOfItem = GetShellDropTargetOfItem;
};

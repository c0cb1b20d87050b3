#pragma once

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "uikit/messages/Msg.h"

#include <oleidl.h>
#include <shlobj.h>

// The drop target of a window, living inside the window's object: it counts
// references but is never deleted by them (CComObjectOnlyInterface).
template <class T>
class CDropTargetT : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IDropTarget
{
public:
    BEGIN_COM_MAP(CDropTargetT)
    COM_INTERFACE_ENTRY(IDropTarget)
    END_COM_MAP()
};

// The four IDropTarget calls of window T: each body runs under the error
// guard (an error ends as DROPEFFECT_NONE, OLE always gets S_OK); the data
// object is held for the drag; the shell's drag-image object, where the
// system has one, draws the dragged image.
template <class T>
class CDropTargetImpl : public ATL::CComObjectOnlyInterface<CDropTargetT<T>>
{
public:
    explicit CDropTargetImpl(T& window) : m_window(window) {}

    // Registers with OLE; false (and nothing registered) on failure.
    bool RegisterDropTarget()
    {
        if (FAILED(::CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                                      reinterpret_cast<void**>(&m_dragImage))))
            m_dragImage.Release();  // no image over the window, the drop still works
        m_registered = SUCCEEDED(::RegisterDragDrop(m_window.m_hWnd, this));
        return m_registered;
    }
    void RevokeDropTarget()
    {
        if (m_registered)
            ::RevokeDragDrop(m_window.m_hWnd);
        m_registered = false;
        m_dragImage.Release();
    }
    bool IsDropTargetRegistered() const { return m_registered; }
    // Where the drop errors are shown; null shows none.
    void SetDropErrorSink(::CMsg* sink) { m_errorSink = sink; }
    IDataObject* GetDragData() const { return m_dataObject; }

    STDMETHOD(DragEnter)(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override
    {
        if (!effect)
            return E_INVALIDARG;
        m_dataObject = data;
        Guard(effect, [&] { OnDragEnter(keys, point, *effect); });
        if (m_dragImage) {
            POINT pt = {point.x, point.y};
            // The image is decoration: the drag goes on without it.
            static_cast<void>(m_dragImage->DragEnter(m_window.m_hWnd, data, &pt, *effect));
        }
        return S_OK;
    }
    STDMETHOD(DragOver)(DWORD keys, POINTL point, DWORD* effect) override
    {
        if (!effect)
            return E_INVALIDARG;
        Guard(effect, [&] { OnDragOver(keys, point, *effect); });
        if (m_dragImage) {
            POINT pt = {point.x, point.y};
            static_cast<void>(m_dragImage->DragOver(&pt, *effect));
        }
        return S_OK;
    }
    STDMETHOD(DragLeave)() override
    {
        DWORD effect = DROPEFFECT_NONE;
        Guard(&effect, [&] { OnDragLeave(); });
        if (m_dragImage)
            static_cast<void>(m_dragImage->DragLeave());
        m_dataObject.Release();
        return S_OK;
    }
    STDMETHOD(Drop)(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override
    {
        if (!effect)
            return E_INVALIDARG;
        m_dataObject = data;
        Guard(effect, [&] { OnDrop(keys, point, *effect); });
        if (m_dragImage) {
            POINT pt = {point.x, point.y};
            static_cast<void>(m_dragImage->Drop(data, &pt, *effect));
        }
        m_dataObject.Release();
        return S_OK;
    }

protected:
    virtual ~CDropTargetImpl() = default;

    virtual void OnDragEnter(DWORD keys, POINTL point, DWORD& effect) = 0;
    virtual void OnDragOver(DWORD keys, POINTL point, DWORD& effect) = 0;
    virtual void OnDragLeave() = 0;
    virtual void OnDrop(DWORD keys, POINTL point, DWORD& effect) = 0;

    T& m_window;

private:
    template <class TBody>
    void Guard(DWORD* effect, TBody&& body)
    {
        CSimpleErr err;
        InvokeCapturingError(err, body);
        if (err.m_id == 0)
            return;
        *effect = DROPEFFECT_NONE;
        if (m_errorSink)
            m_errorSink->ShowError(err);
    }

    bool m_registered = false;
    ATL::CComPtr<IDropTargetHelper> m_dragImage;  // may be empty
    ATL::CComPtr<IDataObject> m_dataObject;  // the drag in progress
    ::CMsg* m_errorSink = nullptr;
};

// A drop target over items of type TItem: the item under the pointer is
// entered, hovered, left and dropped on; the no-item value (the current
// item when the drag enters) takes no drop.
template <class T, class TItem>
class CItemizedDropTargetImpl2 : public CDropTargetImpl<T>
{
public:
    using CDropTargetImpl<T>::CDropTargetImpl;

protected:
    virtual TItem GetCurrentDropItem() const = 0;
    virtual TItem DropItemFromPoint(POINTL point) = 0;
    virtual void SetCurrentDropItem(TItem item) = 0;
    virtual void EnterDropItem(TItem item, DWORD keys, POINTL point, DWORD& effect) = 0;
    virtual void OverDropItem(TItem item, DWORD keys, POINTL point, DWORD& effect) = 0;
    virtual void LeaveDropItem(TItem item) = 0;
    virtual void DropOnItem(TItem item, DWORD keys, POINTL point, DWORD& effect) = 0;

    void OnDragEnter(DWORD keys, POINTL point, DWORD& effect) override
    {
        m_noItem = GetCurrentDropItem();
        m_inDrag = true;
        OnDragOver(keys, point, effect);
    }
    void OnDragOver(DWORD keys, POINTL point, DWORD& effect) override
    {
        const TItem item = DropItemFromPoint(point);
        if (item == GetCurrentDropItem()) {
            if (item == m_noItem)
                effect = DROPEFFECT_NONE;
            else
                OverDropItem(item, keys, point, effect);
            return;
        }
        if (MoveTo(item))
            EnterDropItem(item, keys, point, effect);
        else
            effect = DROPEFFECT_NONE;  // nothing there takes the drop
    }
    void OnDragLeave() override
    {
        m_inDrag = false;
        MoveTo(m_noItem);
    }
    void OnDrop(DWORD keys, POINTL point, DWORD& effect) override
    {
        // A drop without an enter before it still knows what "no item" is.
        if (!m_inDrag)
            m_noItem = GetCurrentDropItem();
        m_inDrag = false;
        const TItem item = DropItemFromPoint(point);
        if (item != GetCurrentDropItem()) {
            if (!MoveTo(item)) {
                effect = DROPEFFECT_NONE;
                return;
            }
            EnterDropItem(item, keys, point, effect);
        } else if (item == m_noItem) {
            effect = DROPEFFECT_NONE;
            return;
        }
        DropOnItem(item, keys, point, effect);
        SetCurrentDropItem(m_noItem);
    }

private:
    // Makes item current and leaves the previous one; false for the no-item value.
    bool MoveTo(TItem item)
    {
        const TItem previous = GetCurrentDropItem();
        if (item == previous)
            return item != m_noItem;
        SetCurrentDropItem(item);
        if (previous != m_noItem)
            LeaveDropItem(previous);
        return item != m_noItem;
    }

    TItem m_noItem{};
    bool m_inDrag = false;  // between DragEnter and DragLeave or Drop
};

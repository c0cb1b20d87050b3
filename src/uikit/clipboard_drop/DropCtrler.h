#pragma once

#include "uikit/clipboard_drop/DropTarget.h"

#include <windows.h>

// A window's OLE drop target that decides the effect in one hook for the
// enter, every move and the drop. It lives inside its owner and is
// registered for one window at a time.
class CDropCtrlerImpl : public CDropTargetImpl<CDropCtrlerImpl>
{
public:
    CDropCtrlerImpl() : CDropTargetImpl<CDropCtrlerImpl>(*this) {}

    // Registers for window; the window is kept only when OLE took it.
    bool Register(HWND window)
    {
        m_hWnd = window;
        if (!RegisterDropTarget())
            m_hWnd = nullptr;
        return m_hWnd != nullptr;
    }
    void Revoke()
    {
        RevokeDropTarget();
        m_hWnd = nullptr;
    }
    bool IsDragging() const { return GetDragData() != nullptr; }

    // The window registered for; null while none is.
    HWND m_hWnd = nullptr;

protected:
    virtual void OnDragEnter(DWORD /*keys*/, POINTL /*point*/) {}
    virtual void OnDragLeave() override {}
    // The effect for the drag at point; drop is true for the drop itself.
    virtual void OnDragOver(DWORD /*keys*/, POINTL /*point*/, DWORD& effect, bool /*drop*/)
    {
        effect = DROPEFFECT_NONE;
    }

    // The mix-in's hooks, all turned into the one above.
    void OnDragEnter(DWORD keys, POINTL point, DWORD& effect) final
    {
        OnDragEnter(keys, point);
        OnDragOver(keys, point, effect, false);
    }
    void OnDragOver(DWORD keys, POINTL point, DWORD& effect) final { OnDragOver(keys, point, effect, false); }
    void OnDrop(DWORD keys, POINTL point, DWORD& effect) final { OnDragOver(keys, point, effect, true); }
};

// The base of the program's drop targets.
using CDropCtrler = CDropCtrlerImpl;

/*
 * Finds the shell's drop target for an item and passes a drag on to it. Enter picks the target,
 * Over and Leave use it, and Drop uses it up; m_target is the state they share, and while it is
 * null the effect is DROPEFFECT_NONE.
 */
#include "shell/ShellDropTarget.h"

#include "shell/ShellFolder.h"

ATL::CComPtr<IDropTarget> GetShellDropTargetOfItem(HWND window, const CItemIDListHandle& item)
{
    ATL::CComPtr<IShellFolder> parent;
    // Points into item's own list, so it is not freed here.
    LPCITEMIDLIST child = nullptr;
    ATL::CComPtr<IDropTarget> target;
    if (FAILED(BindToParent(item, parent, &child)))
        return target;
    if (FAILED(parent->GetUIObjectOf(window, 1, &child, IID_IDropTarget, nullptr,
                                     reinterpret_cast<void**>(&target))))
        target.Release();
    return target;
}

void CShellDropForwarder::Enter(HWND window, const CItemIDListHandle& item, IDataObject* data, DWORD keys,
                                POINTL point, DWORD& effect)
{
    m_target.Release();
    if (!item.IsNull())
        m_target = m_targetOfItem(window, item);
    if (!m_target) {
        effect = DROPEFFECT_NONE;
        return;
    }
    // A target that refused the drag is let go, so later calls do not reach an object that was
    // never entered.
    if (FAILED(m_target->DragEnter(data, keys, point, &effect))) {
        effect = DROPEFFECT_NONE;
        m_target.Release();
    }
}

void CShellDropForwarder::Over(DWORD keys, POINTL point, DWORD& effect)
{
    if (!m_target || FAILED(m_target->DragOver(keys, point, &effect)))
        effect = DROPEFFECT_NONE;
}

void CShellDropForwarder::Leave()
{
    if (!m_target)
        return;
    // Leaving cannot fail in a way that changes what follows.
    static_cast<void>(m_target->DragLeave());
    m_target.Release();
}

void CShellDropForwarder::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD& effect)
{
    if (!m_target) {
        effect = DROPEFFECT_NONE;
        return;
    }
    // The local reference keeps the target alive during the drop, while HasTarget already answers
    // false.
    const ATL::CComPtr<IDropTarget> target = m_target;
    m_target.Release();
    if (FAILED(target->Drop(data, keys, point, &effect)))
        effect = DROPEFFECT_NONE;
}

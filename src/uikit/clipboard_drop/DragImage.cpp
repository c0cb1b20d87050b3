/*
 * Creates the shell's drag-image object, starts it from a window, and separately maps a three-bit
 * mask to drop effects.
 */
#include "uikit/clipboard_drop/DragImage.h"

#include <shlguid.h>

HRESULT CreateDragImageFromWindow(ATL::CComPtr<IDragSourceHelper>& helper)
{
    // CoCreateInstance overwrites the raw pointer, so a reference still held here would leak.
    helper.Release();
    return ::CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                              reinterpret_cast<void**>(&helper));
}

void CreateDragImageFromWindow(ATL::CComPtr<IDragSourceHelper>& helper, HWND window, POINT* point,
                               IDataObject* data)
{
    if (FAILED(CreateDragImageFromWindow(helper))) {
        helper.Release();
        return;
    }
    // Without an image the drag goes on all the same, so the answer is not needed.
    (void)helper->InitializeFromWindow(window, point, data);
}

DWORD DropEffectsFromFlags(DWORD flags)
{
    DWORD effects = DROPEFFECT_NONE;
    // The bits are tested independently: 5 gives copy and link, 8 gives DROPEFFECT_NONE.
    if (flags & 1)
        effects |= DROPEFFECT_COPY;
    if (flags & 2)
        effects |= DROPEFFECT_MOVE;
    if (flags & 4)
        effects |= DROPEFFECT_LINK;
    return effects;
}

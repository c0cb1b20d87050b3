#include "shell/ShellDrag.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "shell/ShellFolder.h"

namespace {

// The drag goes on without an image when the shell has none to offer.
void PrepareDragImage(CShellDragContext& context, HWND window, POINT point)
{
    context.m_dragImage.Release();
    ATL::CComPtr<IDragSourceHelper> helper;
    if (FAILED(::CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                                  reinterpret_cast<void**>(&helper))))
        return;
    // Its failure (E_NOTIMPL under some shells) only costs the image.
    helper->InitializeFromWindow(window, &point, context.m_dataObject);
    context.m_dragImage = helper;
}

}  // namespace

DWORD GetItemDropEffects(IShellFolder* folder, LPCITEMIDLIST child)
{
    SFGAOF mask = 0;
    GetCopyMoveLinkAttributesOrThrow(folder, {child}, mask);
    // SFGAO_CANCOPY, _CANMOVE and _CANLINK have the DROPEFFECT values.
    return mask & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
}

void GetItemDataObject(IShellFolder* folder, LPCITEMIDLIST child, ATL::CComPtr<IDataObject>& data)
{
    GetChildrenDataObjectOrThrow(folder, {child}, data);
}

void BeginShellDrag(CShellDragContext& context, HWND window, POINT point, DWORD keyState)
{
    context.m_allowedEffects = GetItemDropEffects(context.m_folder, context.m_child);
    if (context.m_allowedEffects == DROPEFFECT_NONE)
        ThrowError(IDS_NO_AVAILABLE_DROP_EFFECT);
    GetItemDataObject(context.m_folder, context.m_child, context.m_dataObject);
    CDropSourceDefaultBase::CreateInstance(context.m_dropSource);
    context.m_dropSource->SetStartMode(keyState);
    PrepareDragImage(context, window, point);
}

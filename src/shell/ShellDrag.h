#pragma once

#include "atl/AtlComPtr.h"
#include "shell/DropSource.h"
#include "shell/ItemIDList.h"

#include <shlobj.h>

// What a drag of one shell item needs for DoDragDrop. The caller sets the
// parent folder and the item (BindToParentOrThrow splits an absolute list),
// BeginShellDrag fills the rest, and the caller releases it after the drag.
struct CShellDragContext
{
    DWORD m_allowedEffects = DROPEFFECT_NONE;
    ATL::CComPtr<IDataObject> m_dataObject;
    ATL::CComPtr<CDropSourceDefaultBase> m_dropSource;
    // Null when the shell's drag image could not be had.
    ATL::CComPtr<IDragSourceHelper> m_dragImage;
    // What DoDragDrop reports.
    DWORD m_effect = DROPEFFECT_NONE;
    ATL::CComPtr<IShellFolder> m_folder;
    // Relative to m_folder.
    CItemIDList m_child;
};

// Allowed effects, the shell's data object of the item, a drop source started
// with the key state's button mode and, when the shell offers one, the drag
// image taken from the window at the point. Throws
// IDS_FAILED_GET_SHELL_ITEM_ATTRIBUTES, IDS_NO_AVAILABLE_DROP_EFFECT when the
// item allows no effect, IDS_FAILED_CREATE_DATA_OBJECT.
void BeginShellDrag(CShellDragContext& context, HWND window, POINT point, DWORD keyState);

// The item's DROPEFFECT_COPY, _MOVE and _LINK
// (IDS_FAILED_GET_SHELL_ITEM_ATTRIBUTES).
DWORD GetItemDropEffects(IShellFolder* folder, LPCITEMIDLIST child);
// The shell's data object of the item (IDS_FAILED_CREATE_DATA_OBJECT).
void GetItemDataObject(IShellFolder* folder, LPCITEMIDLIST child, ATL::CComPtr<IDataObject>& data);

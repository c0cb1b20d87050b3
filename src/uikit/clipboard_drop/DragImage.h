#pragma once

#include "atl/AtlComPtr.h"

#include <windows.h>
#include <shobjidl.h>

// The shell's drag-image object, started from a window's look. On failure
// the object stays null and the caller drags without an image; the caller
// releases it after DoDragDrop returns.
void CreateDragImageFromWindow(ATL::CComPtr<IDragSourceHelper>& helper, HWND window, POINT* point,
                               IDataObject* data);
// Only creates the object.
HRESULT CreateDragImageFromWindow(ATL::CComPtr<IDragSourceHelper>& helper);

// Bits 0, 1 and 2 (copy, move, link allowed) as DROPEFFECT_ flags; other
// bits are dropped.
DWORD DropEffectsFromFlags(DWORD flags);

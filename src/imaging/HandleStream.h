#pragma once

#include "atl/AtlComPtr.h"
#include "foundation/HandleOwner.h"

#include <objidl.h>
#include <windows.h>

#include <memory>
#include <string>

using SharedFile = std::shared_ptr<CHandleOwner>;

// A stream over an open file that reads and writes at 64-bit offsets of its
// own, so that clones keep positions of their own and a file past 4 GiB is
// read wherever it is asked (the platform's file stream seeks by the low 32
// bits of an offset). Read-only unless writable; the handle goes with the
// last stream over it. Stat gives the name unless it is empty.
void CreateHandleStream(ATL::CComPtr<IStream>& out, SharedFile file, bool writable, const std::wstring& name = {});

#pragma once

#include "atl/AtlComPtr.h"

#include <objidl.h>
#include <windows.h>

// A read-write stream on a new file in the user's temporary folder. The file
// is deleted when the last stream over it goes (clones share it), also when
// the program ends without releasing it. Throws IDS_FAILED_CREATE_FILE when
// the file cannot be made.
void CreateTempFileStream(ATL::CComPtr<IStream>& out);

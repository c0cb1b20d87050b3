#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Writes a file through a temporary one beside it, then renames that over
// path, so a write cut short never leaves a truncated file in place of the
// old one. write receives the temporary path. Returns write's failure or the
// rename's; exceptions of write pass through. On any failure the temporary
// file is removed and the old file is untouched.
HRESULT WriteThroughTempFile(const std::wstring& path,
                             const std::function<HRESULT(const std::wstring& temp)>& write);

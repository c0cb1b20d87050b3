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

// The name beside path under which a file that failed to load is kept:
// path with ".kept" appended.
std::wstring GetKeptFileName(const std::wstring& path);
// Moves the file at path to its kept name, replacing an earlier kept copy
// (one kept copy per file), so that a save cannot overwrite what could not
// be read. A missing file is no failure.
HRESULT KeepFileAside(const std::wstring& path);
// The same, throwing 53906 with the kept name when the file cannot move.
void KeepFileAsideOrThrow(const std::wstring& path);

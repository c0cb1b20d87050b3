#pragma once

#include <objidl.h>

#include <string>

// Saves or loads a shell object (a link, an Internet shortcut) through its
// IPersistFile. castText names the failed cast when the object has none.
// A save goes to a temporary file beside path ("path.tmp") that replaces
// path only once it is whole: not empty, holding mustHold (when given) and
// flushed. Otherwise the old file stays, the temporary one goes and the save
// throws IDS_FAILED_WRITE_FILE (a file the platform left empty or without
// its text: ERROR_DISK_FULL, the cause of such a save).
void SaveThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path,
                            const std::string& mustHold = {});
void LoadThroughPersistFile(IUnknown* object, const wchar_t* castText, const std::wstring& path);

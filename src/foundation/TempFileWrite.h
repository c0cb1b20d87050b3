#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Writes size bytes to a temporary file beside path ("path.tmp"), checks
// every write's count, flushes the file to the disk and compares its size
// with size, then renames it over path. A platform writer that reports a
// full disk's short write as success would otherwise put an empty or cut
// file in place of a whole one. On any failure the temporary file is
// removed, the old file is untouched and the answer is the failure: a write
// that took fewer bytes than it was given without an error code is
// ERROR_DISK_FULL. A temporary file left by a killed save is replaced here.
HRESULT WriteThroughTempFile(const std::wstring& path, const void* data, size_t size);
// Has write make the temporary file beside path ("path.tmp"), whole and on
// the disk, and renames it over path only when write succeeded; on any
// failure the temporary file is removed and the old file is untouched.
HRESULT ReplaceThroughTempFile(const std::wstring& path, const std::function<HRESULT(const std::wstring& temp)>& write);
// The same, throwing IDS_FAILED_WRITE_FILE with the system's text of the
// failure and path.
void WriteThroughTempFileOrThrow(const std::wstring& path, const void* data, size_t size);

// What the writes above hand each block to: ::WriteFile in the product; tests
// put in one that fails as a full disk does (Windows answers ERROR_DISK_FULL
// or takes fewer bytes), which no disk of the test machine can be made to.
using FileWriteFunction = BOOL(WINAPI*)(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                                       LPOVERLAPPED overlapped);
// Replaces the function and answers the one it replaced; null brings
// ::WriteFile back. Not while a save runs.
FileWriteFunction SetFileWriteFunction(FileWriteFunction function);

// The name beside path under which a file that failed to load is kept:
// path with ".kept" appended.
std::wstring GetKeptFileName(const std::wstring& path);
// Whether the file at path exists and is not empty. An empty file (what a
// full disk left of an older save) holds nothing to keep.
bool FileHoldsBytes(const std::wstring& path);
// Moves the file at path to its kept name, replacing an earlier kept copy
// (one kept copy per file), so that a save cannot overwrite what could not
// be read. A missing or empty file stays (S_FALSE): it must not replace a
// kept copy that holds something.
HRESULT KeepFileAside(const std::wstring& path);
// The same, throwing IDS_FAILED_WRITE_FILE with the kept name when the file
// cannot move.
void KeepFileAsideOrThrow(const std::wstring& path);

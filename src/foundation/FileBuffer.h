#pragma once

#include <windows.h>

#include <list>
#include <string>
#include <vector>

// Reads the rest of an open file, from its current position, into buffer;
// never throws. A file of 2 GiB or more gives E_OUTOFMEMORY, a file that
// delivers fewer bytes than its size HRESULT_FROM_WIN32(ERROR_HANDLE_EOF).
HRESULT ReadFileToBuffer(HANDLE file, std::vector<BYTE>& buffer);

// Reads count bytes at offset of an open file, as ReadFile does; the
// handle's file pointer is moved, so the caller keeps other users of the
// handle out meanwhile. A positioned ReadFile would not need that, but under
// Wine each one costs a round trip to its server, which serves every thread
// of every process in turn: 256 of them for a 16 MB file read 64 KB at a time.
bool ReadFileAt(HANDLE file, ULONGLONG offset, void* data, DWORD count, DWORD& done);

// The NUL-separated, double-NUL-terminated file lists of the shell.
using CStringList = std::list<std::wstring>;

// Each non-empty element followed by a NUL, then one more NUL (the length
// counts every NUL). Empty elements are left out: the shell would take the
// first one for the end of the list.
void MakeDoubleNullList(const CStringList& list, std::wstring& text);
// Appends the entries of a block up to its first empty entry.
void ParseMultiStringW(CStringList& list, const wchar_t* block);
// The same for a block in the thread's ANSI code page.
void ParseMultiStringA(CStringList& list, const char* block);

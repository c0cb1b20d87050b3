#pragma once

#include <windows.h>

#include <list>
#include <string>

// Appends the entries of folder (never "." and "..") whose attributes masked
// with attributeMask equal attributeValue and whose name the regular
// expression pattern finds, case ignored. Names are relative to folder, in
// the order of the directory listing; sub-folders are searched only with
// recurse. A folder that cannot be listed throws 53692; a pattern that does
// not compile, or a search too complex to finish, the regex error (54355 and
// its kin).
void EnumFiles(std::list<std::wstring>& names, const std::wstring& folder, const std::wstring& pattern,
               DWORD attributeMask, DWORD attributeValue, bool recurse);

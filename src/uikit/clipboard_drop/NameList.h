#pragma once

#include <string>
#include <vector>

using CNameList = std::vector<std::wstring>;

// The first entry that is the same path as name by the system's path
// comparison (case-blind, one trailing separator allowed), or last.
CNameList::const_iterator FindPathString(CNameList::const_iterator first, CNameList::const_iterator last,
                                         const std::wstring& name);
CNameList::const_iterator FindPathString(const CNameList& list, const std::wstring& name);
bool ListContainsString(const CNameList& list, const std::wstring& name);
// The extension of the path's file name (after its last dot) is in the
// list; false for a name without a dot.
bool HasExtensionIn(const CNameList& list, const std::wstring& path);

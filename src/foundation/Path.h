#pragma once

#include <string>
#include <vector>

// Path texts: both the backslash and the slash separate, except where a
// function says otherwise. Nothing is made absolute or canonical, and no case
// is changed; case-insensitive tests fold the ASCII letters only.

using CPathList = std::vector<std::wstring>;

bool IsPathSeparator(wchar_t c);

// Removes one trailing separator unless the path is a drive root.
bool RemovePathSeparator(std::wstring& path);
// The first colon of the path followed by a backslash ends the path.
bool IsDriveRoot(const std::wstring& path);

// Moves the file name out of the path, which keeps its trailing separator.
bool SplitFileName(std::wstring& path, std::wstring& name);
// The part after the last separator; true when it is not empty.
bool GetFileName(const std::wstring& path, std::wstring& name);
// Splits the file name at its last dot; true when there is a file name (the
// outputs stay untouched otherwise).
bool SplitFileTitle(const std::wstring& path, std::wstring& title, std::wstring& ext);
bool GetFileExt(const std::wstring& path, std::wstring& ext);
// The text before the first backslash; rest receives the text after it
// (path and rest may be the same string).
std::wstring SplitFirstPathElement(const std::wstring& path, std::wstring& rest);

// Appends a backslash unless the path is empty or ends with a separator or a
// colon, then the name.
std::wstring& AppendBackslash(std::wstring& path, const std::wstring& name);
std::wstring& AppendBackslash(std::wstring& path, const wchar_t* name);
// Joins with exactly one separator at the joint.
std::wstring CombinePath(const std::wstring& folder, const std::wstring& name, wchar_t separator);
void AppendPath(std::wstring& folder, const std::wstring& name, wchar_t separator);

bool EndsWithNoCase(const std::wstring& text, const std::wstring& suffix);
// Equal without regard to case, or equal but for one trailing separator.
bool IsSamePathNoCase(const std::wstring& a, const std::wstring& b);
// Equal, a backslash and a slash counting as the same.
bool IsSamePath(const std::wstring& a, const std::wstring& b);
// The path is the folder or lies below it.
bool IsInFolderPath(const std::wstring& folder, const std::wstring& path);

bool IsDriveOnly(const std::wstring& path);
bool IsDriveOrDriveRoot(const std::wstring& path);
// Network roots, drives, drive roots and paths of separators only.
bool IsRootPath(const std::wstring& path);

// The path (without one trailing separator) or its nearest existing ancestor;
// a root is returned without asking the file system. Empty when a relative
// path has no existing part.
std::wstring GetNearestExistingPath(const std::wstring& path);

// The path with its longest existing part in its short (8.3) form, where the
// volume keeps short names; the rest follows as it was. The path itself when
// nothing of it exists or the system has no short form. Shell calls that
// cannot take a path of MAX_PATH characters or more take this one.
std::wstring GetShortFormOfPath(const std::wstring& path);
// The full path of a relative one, without a length limit; the text itself
// when the system cannot make one.
std::wstring GetFullPathOrText(const std::wstring& path);

bool ContainsPath(const CPathList& list, const std::wstring& path);
// The distinct non-empty file names of the paths, first occurrence kept.
void CollectFileNames(const CPathList& paths, CPathList& names);

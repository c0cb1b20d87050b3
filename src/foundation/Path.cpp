/*
 * Splits, joins and compares paths, mostly as plain text. The comparisons and root tests are the
 * base for the functions that do ask the system: the search for the nearest existing folder, the
 * short form and the full path. Those two conversions share one buffer-growing helper and fall
 * back to the given text when the system call fails. List functions at the end compare by the same
 * rules.
 */
#include "foundation/Path.h"

#include "foundation/Strings.h"

#include <windows.h>
#include <shlwapi.h>

namespace {

constexpr const wchar_t* kSeparators = L"\\/";

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool EndsWithSeparator(const std::wstring& path)
{
    return !path.empty() && IsPathSeparator(path.back());
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.c_str(), prefix.c_str(), prefix.size());
}

}  // namespace

bool IsPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool RemovePathSeparator(std::wstring& path)
{
    // "C:\" keeps its backslash, because "C:" alone means the current folder of that drive.
    if (!EndsWithSeparator(path) || IsDriveRoot(path))
        return false;
    path.pop_back();
    return true;
}

bool IsDriveRoot(const std::wstring& path)
{
    const size_t colon = path.find(L':');
    // The first colon must be the last character but one: in "C:\" it is at 1 and the size is 3.
    return colon != std::wstring::npos && colon + 2 == path.size() && path[colon + 1] == L'\\';
}

bool SplitFileName(std::wstring& path, std::wstring& name)
{
    if (path.empty())
        return false;
    const size_t last = path.find_last_of(kSeparators);
    if (last == std::wstring::npos) {
        name = std::move(path);
        // A moved-from string has no guaranteed content, so it is emptied explicitly.
        path.clear();
        return true;
    }
    // The separator stays with the folder: "C:\a\b.txt" becomes "C:\a\" and "b.txt". A path that
    // ends in a separator gives an empty name and still true.
    name = path.substr(last + 1);
    path.resize(last + 1);
    return true;
}

bool GetFileName(const std::wstring& path, std::wstring& name)
{
    const size_t last = path.find_last_of(kSeparators);
    name = last == std::wstring::npos ? path : path.substr(last + 1);
    return !name.empty();
}

bool SplitFileTitle(const std::wstring& path, std::wstring& title, std::wstring& ext)
{
    std::wstring name;
    if (!GetFileName(path, name))
        return false;
    // The last dot decides: "a.tar.gz" gives "a.tar" and "gz", and ".profile" an empty title with
    // "profile" as extension. A name ending in a dot gives an empty extension, like a name without
    // one.
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos) {
        title = std::move(name);
        ext.clear();
        return true;
    }
    ext = name.substr(dot + 1);
    name.resize(dot);
    title = std::move(name);
    return true;
}

bool GetFileExt(const std::wstring& path, std::wstring& ext)
{
    std::wstring title;
    // True with an empty ext means a file without extension; false means that the path has no file
    // name, and ext is then untouched.
    return SplitFileTitle(path, title, ext);
}

std::wstring SplitFirstPathElement(const std::wstring& path, std::wstring& rest)
{
    // Only a backslash divides here, so "a/b\c" gives "a/b" and "c"; a leading backslash gives an
    // empty first element.
    const size_t slash = path.find(L'\\');
    if (slash == std::wstring::npos) {
        // Copied before rest is changed, so path and rest may be the same string.
        std::wstring first = path;
        rest.clear();
        return first;
    }
    std::wstring first = path.substr(0, slash);
    rest = path.substr(slash + 1);
    return first;
}

std::wstring& AppendBackslash(std::wstring& path, const std::wstring& name)
{
    // An empty path gets no backslash, which would turn a relative name into a rooted one. After a
    // colon none is added either: "C:" and "a" give "C:a", relative to that drive's current
    // folder.
    if (!path.empty() && !IsPathSeparator(path.back()) && path.back() != L':')
        path += L'\\';
    path += name;
    return path;
}

std::wstring& AppendBackslash(std::wstring& path, const wchar_t* name)
{
    return AppendBackslash(path, std::wstring(name ? name : L""));
}

std::wstring CombinePath(const std::wstring& folder, const std::wstring& name, wchar_t separator)
{
    if (name.empty())
        return folder;
    if (folder.empty())
        return name;
    const bool folderEnds = IsPathSeparator(folder.back());
    const bool nameStarts = IsPathSeparator(name.front());
    // One of the two separators is dropped: "a\" and "\b" give "a\b".
    if (folderEnds && nameStarts)
        return folder + name.substr(1);
    if (folderEnds || nameStarts)
        return folder + name;
    return folder + separator + name;
}

void AppendPath(std::wstring& folder, const std::wstring& name, wchar_t separator)
{
    folder = CombinePath(folder, name, separator);
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& suffix)
{
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.c_str() + text.size() - suffix.size(), suffix.c_str(), suffix.size());
}

bool IsSamePathNoCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() == b.size())
        return EqualsNoCase(a.c_str(), b.c_str(), a.size());
    const std::wstring& longer = a.size() > b.size() ? a : b;
    const std::wstring& shorter = a.size() > b.size() ? b : a;
    // One trailing separator on the longer path is forgiven, so "C:\a\" is the same as "C:\a".
    return longer.size() == shorter.size() + 1 && IsPathSeparator(longer.back()) &&
           EqualsNoCase(longer.c_str(), shorter.c_str(), shorter.size());
}

bool IsSamePath(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The two kinds of separator are equal here, but case counts: "a/b" matches "a\b" and not
        // "A\b".
        if (a[i] != b[i] && !(IsPathSeparator(a[i]) && IsPathSeparator(b[i])))
            return false;
    }
    return true;
}

bool IsInFolderPath(const std::wstring& folder, const std::wstring& path)
{
    if (folder.empty() || path.empty())
        return false;
    std::wstring base = folder;
    if (IsPathSeparator(base.back()))
        base.pop_back();
    if (!StartsWithNoCase(path, base))
        return false;
    // The match must end at an element boundary: "C:\ab" starts with "C:\a" but has b at index 4,
    // so it is not inside. The folder itself counts as inside.
    return path.size() == base.size() || IsPathSeparator(path[base.size()]);
}

bool IsDriveOnly(const std::wstring& path)
{
    return !path.empty() && path.back() == L':' && IsAsciiLetter(path.front());
}

bool IsDriveOrDriveRoot(const std::wstring& path)
{
    if (IsDriveOnly(path))
        return true;
    const size_t n = path.size();
    // Either separator will do here, unlike in IsDriveRoot, which takes a backslash alone.
    return n >= 2 && path[n - 2] == L':' && IsPathSeparator(path[n - 1]);
}

bool IsRootPath(const std::wstring& path)
{
    if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
        // "\\server" and "\\server\" are roots, "\\server\share" is not.
        const size_t next = path.find_first_of(kSeparators, 2);
        if (next == std::wstring::npos || next + 1 == path.size())
            return true;
    }
    if (IsDriveOrDriveRoot(path))
        return true;
    return !path.empty() && path.find_first_not_of(kSeparators) == std::wstring::npos;
}

std::wstring GetNearestExistingPath(const std::wstring& path)
{
    std::wstring nearest = path;
    if (EndsWithSeparator(nearest))
        nearest.pop_back();
    // Cuts one element per round until something exists. With neither folder present, "C:\a\b"
    // goes to "C:\a" and then "C:". A root ends the loop without being checked, so the answer may
    // name a drive that is not there.
    while (!nearest.empty() && !IsRootPath(nearest)) {
        if (::PathFileExistsW(nearest.c_str()))
            break;
        const size_t last = nearest.find_last_of(kSeparators);
        // A relative path of which nothing exists has no nearest folder, so the answer is empty.
        if (last == std::wstring::npos)
            return std::wstring();
        nearest.resize(last);
    }
    // Puts back the backslash that the cutting took off.
    if (IsDriveOnly(nearest))
        nearest += L'\\';
    return nearest;
}

namespace {

// Calls fill with a buffer and its size in characters until the answer, a
// length without the terminator, fits; 0 stays a failure.
template <class TFill>
std::wstring FillPathBuffer(TFill fill)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        // On success the system gives the length without the NUL, which is below the size. A
        // buffer too small gives the size needed with the NUL: 299 characters answer 300 to the
        // first 260, and the second round fits. The rounds are limited because the answer can
        // change between calls.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.assign(length, L'\0');
    }
    return std::wstring();
}

}  // namespace

std::wstring GetShortFormOfPath(const std::wstring& path)
{
    const std::wstring existing = GetNearestExistingPath(path);
    // The nearest path may have gained a backslash and so no longer begin path: "C:" gives "C:\".
    // The text is then returned unchanged.
    if (existing.empty() || path.compare(0, existing.size(), existing) != 0)
        return path;
    const std::wstring shortForm = FillPathBuffer(
        [&existing](wchar_t* buffer, DWORD size) { return ::GetShortPathNameW(existing.c_str(), buffer, size); });
    // Only an existing file has a short name, so the part that does not exist is appended as
    // given.
    return shortForm.empty() ? path : shortForm + path.substr(existing.size());
}

std::wstring GetFullPathOrText(const std::wstring& path)
{
    if (path.empty())
        return path;
    const std::wstring full = FillPathBuffer(
        [&path](wchar_t* buffer, DWORD size) { return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
    return full.empty() ? path : full;
}

bool ContainsPath(const CPathList& list, const std::wstring& path)
{
    for (const std::wstring& element : list) {
        if (IsSamePathNoCase(element, path))
            return true;
    }
    return false;
}

void CollectFileNames(const CPathList& paths, CPathList& names)
{
    // Cleared before paths is read, so the two must be different lists.
    names.clear();
    for (const std::wstring& path : paths) {
        std::wstring name;
        // A path ending in a separator has no name and is skipped. Of names that compare equal the
        // first spelling stays, in the order of paths.
        if (GetFileName(path, name) && !ContainsPath(names, name))
            names.push_back(std::move(name));
    }
}

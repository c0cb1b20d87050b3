#include "shell/LocationText.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "shell/LocationParser.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"

#include <algorithm>

namespace {

// A drive or network path: the shell names an item it made up for a missing
// name under a virtual folder by that name alone ("::{...}").
bool IsOpenablePath(const std::wstring& path)
{
    const bool drive = path.size() >= 3 && IsDriveOnly(path.substr(0, 2)) && IsPathSeparator(path[2]);
    return drive || IsUncPath(path);
}

bool IsSameName(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

// What resolves, up to an archive file, and the names left below it.
struct CResolvedPlace
{
    CItemIDList list;
    CParsePathResult result;
};

CResolvedPlace Resolve(const std::wstring& text)
{
    CResolvedPlace place;
    place.list = ParsePathToIDList(text, kParseDefault | kParseStopAtStream, place.result);
    return place;
}

}  // namespace

std::wstring IDListToLocationText(const CItemIDListHandle& list)
{
    std::wstring path;
    if (!list.IsNull() && !list.IsEmpty() && SUCCEEDED(GetPathFromIDList(list, path)) && IsOpenablePath(path))
        return path;
    return IDListToShellPath(list, kShgdnInFolderParsing);
}

std::wstring ToLocationText(const std::wstring& text)
{
    if (!IsShellPath(text))
        return text;
    std::wstring path;
    CSimpleErr err;
    InvokeCapturingError(err, [&] {
        CParsePathResult result;
        const CItemIDList list = ParsePathToIDList(text, kParseToFileSystemPath, result);
        // The desktop's own folder is the namespace root, not the Desktop
        // directory that is its path; nothing below it resolved either.
        if (!list.IsEmpty())
            path = ParsedFileSystemPath(list, result);
    });
    return err.m_id == 0 && IsOpenablePath(path) ? path : text;
}

bool IsSameLocation(const std::wstring& a, const std::wstring& b)
{
    if (a == b)
        return true;
    bool same = false;
    CSimpleErr err;
    InvokeCapturingError(err, [&] {
        const CResolvedPlace first = Resolve(a);
        const CResolvedPlace second = Resolve(b);
        const auto& restA = first.result.rest;
        const auto& restB = second.result.rest;
        same = CompareIDLists(first.list, second.list) == 0 &&
               std::equal(restA.begin(), restA.end(), restB.begin(), restB.end(), IsSameName);
    });
    return err.m_id == 0 && same;
}

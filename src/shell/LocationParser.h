#pragma once

#include "foundation/Exception.h"
#include "shell/ItemIDList.h"

#include <shlobj.h>

#include <deque>
#include <string>

// Flags of a parse. Every caller passes kParseDefault.
enum ParsePathFlags : UINT
{
    kParseDefault = 1,
    // A component that can be neither parsed nor found is named as a file or
    // folder that need not exist.
    kParseAllowMissing = 2,
    // The last component, named that way, is a folder.
    kParseLastIsFolder = 4,
    // Parsing ends after an item that is a stream (an archive file).
    kParseStopAtStream = 8,
};

// The outcome of a parse: the unresolved components in order, whether the
// text ended with a separator, and the failure of the first component that
// did not resolve (id 0 when every consumed component did).
struct CParsePathResult
{
    std::deque<std::wstring> rest;
    bool trailing = false;
    CSimpleErr err;
};

// The root of the text followed by one item per resolved component. Throws
// only when the root cannot be had (53709, 53710, 53688). The items of a
// file-system path of MAX_PATH characters or more are found as a listing of
// their folders names them (see ParseShortFormOfPath).
CItemIDList ParsePathToIDList(const std::wstring& text, UINT flags, CParsePathResult& result);

// Resolves components one at a time below a root list whose folder is given,
// consuming from the front of result.rest. isFolder holds for the last
// component too; navigation is the bind context of the retry (may be null).
CItemIDList ParseComponents(IShellFolder* rootFolder, const CItemIDListHandle& root, UINT flags, bool isFolder,
                            IBindCtx* navigation, CParsePathResult& result);

// The items of an existing file-system path by their short (8.3) names,
// where the volume keeps them: the shell under Wine can bind and list a
// folder of MAX_PATH characters or more only through such a list, whose
// whole path stays short. Every component must resolve; the failure is
// thrown.
CItemIDList ParseShortFormOfPath(const std::wstring& path);

// Every component must resolve; the failure is thrown.
CItemIDList ParseShellPathOrThrow(const std::wstring& text, bool& trailing);
CItemIDList ParseShellPath(const std::wstring& text);
// Names need not exist; lastIsFolder tells what the last one is.
CItemIDList ParseShellPathOrThrow(const std::wstring& text, bool lastIsFolder, bool& trailing);
CItemIDList ParseShellPath(const std::wstring& text, bool lastIsFolder);

// Whether the text resolves completely; optionally whether its last item is
// a file-system ancestor. Never throws.
bool ProbeLocation(const std::wstring& text, bool* fileSystemAncestor = nullptr);

// The file-system path of the text; components past an archive file, and
// names that do not exist, are kept as path components. Throws 53712.
std::wstring ShellPathToFileSystemPath(const std::wstring& text);
// The same for a parse made with kParseToFileSystemPath: the list's path,
// then the unresolved components and the trailing separator.
constexpr UINT kParseToFileSystemPath = kParseDefault | kParseAllowMissing | kParseStopAtStream;
std::wstring ParsedFileSystemPath(const CItemIDListHandle& list, const CParsePathResult& result);

// Cuts trailing components until the text resolves. False when it resolved
// at once (or is empty); a cut file-system folder gets a separator when asked.
bool TrimToExistingPath(std::wstring& text, bool addSeparator);

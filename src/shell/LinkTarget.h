#pragma once

#include <memory>
#include <string>
#include <vector>

// Turns a shortcut file into the place it leads to: a target path (a file, a
// folder, an archive file, or for a place with no file-system ancestor the
// display name of its top item) and a sub path below it, names joined by "/"
// outermost first (empty for the target itself). A target ending in "\" and
// the special name loses the name; with the flag, a full-width ".ＬＮＫ" ending
// becomes ".lnk". Errors of loading and resolving the shortcut are thrown
// (IDS_FAILED_CAST_SHELL_OBJECT, IDS_FAILED_RESOLVE_SHORTCUT,
// IDS_FAILED_GET_SHORTCUT_PATH, IDS_FAILED_READ_FILE;
// IDS_FAILED_GET_FOLDER_ITEM_NAME for a name of the walk).
void ResolveLinkTarget(std::wstring& target, std::wstring& subPath, const std::wstring& linkPath,
                       const std::wstring& specialName, bool fixFullWidthExtension);

void NormalizeLinkTarget(std::wstring& path, const std::wstring& specialName, bool fixFullWidthExtension);

// Shortens a path that runs through an existing file (an archive) to that
// file and puts the components below it in front of names. A folder, a path
// of which no prefix exists and the share root of a network path stop the
// search and change nothing.
void SplitAtExistingFile(std::wstring& path, std::vector<std::wstring>& names);

// Held by whoever follows a shortcut to a place that may itself be a shortcut,
// across the nested resolution: a chain that comes back to a link it is
// already following, or grows beyond 16 links, throws
// IDS_FAILED_RESOLVE_SHORTCUT with
// HRESULT_FROM_WIN32(ERROR_CANT_RESOLVE_FILENAME). Counts per thread.
class CLinkChainGuard
{
public:
    explicit CLinkChainGuard(const std::wstring& linkPath);
    ~CLinkChainGuard();
    CLinkChainGuard(const CLinkChainGuard&) = delete;
    CLinkChainGuard& operator=(const CLinkChainGuard&) = delete;

private:
    // The outermost guard of a thread owns the chain.
    std::unique_ptr<std::vector<std::wstring>> m_chain;
};

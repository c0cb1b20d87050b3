/*
 * Sorts the children of a shell folder into files, folders and dropped items during an
 * enumeration, and decides whether a folder is enumerated at all. Both decisions ask the shell for
 * attributes and names, and a failed query leaves the child or folder out. A child the shell
 * reports as a plain file is offered to the archiver registry, which can raise it to a folder. The
 * two shared instances differ just in m_foldersOnly.
 */
#include "document/ListTaskChecker.h"

#include "archive/ArchiverManager.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"

#include <string>

namespace fvt {

namespace {

constexpr SFGAOF kClassifyMask = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HIDDEN;
constexpr SFGAOF kStreamFolderMask = SFGAO_FOLDER | SFGAO_STREAM;

// OnBegin's answer for the locations the folder search singles out; the
// enumeration treats it like 0.
constexpr int kSpecialFolder = 1;

// The network and the home-group locations.
const wchar_t* const kNetworkLocations[] = {
    L"::/::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}",
    L"::/::{B4FB3F98-C1EA-428D-A78A-D1F5659CBA93}",
};

bool IsShortcutExtension(const std::wstring& extension)
{
    // The size test keeps a longer extension such as lnkx from matching on its first three
    // letters.
    return extension.size() == 3 && EqualsNoCase(extension.c_str(), L"lnk", 3);
}

bool IsInNetworkLocation(const CItemIDListHandle& folder)
{
    const UINT count = folder.GetItemCount();
    if (count != 2 && count != 3)
        return false;
    std::wstring text;
    CSimpleErr ignored;
    // An error leaves text empty, which equals no location, so OnBegin can ask this without
    // throwing.
    InvokeCapturingError(ignored, [&] { text = IDListToShellPath(folder.CloneFirstItem(), kShgdnInFolderParsing); });
    for (const wchar_t* location : kNetworkLocations) {
        if (text == location)
            return true;
    }
    return false;
}

}  // namespace

CListTaskChecker& CListTaskChecker::GetItemChecker()
{
    static CListTaskChecker checker(false);
    return checker;
}

CListTaskChecker& CListTaskChecker::GetFolderChecker()
{
    static CListTaskChecker checker(true);
    return checker;
}

int CListTaskChecker::Classify(CShellListTask& task, IShellFolder* folder, LPCITEMIDLIST child)
{
    SFGAOF attributes = kClassifyMask;
    if (FAILED(GetAttributesOfChild(folder, child, attributes)) || (attributes & SFGAO_HIDDEN))
        return SHELL_LIST_DROP;
    if (attributes & (SFGAO_FILESYSANCESTOR | SFGAO_FOLDER))
        return SHELL_LIST_FOLDER;
    if (!(attributes & SFGAO_FILESYSTEM))
        return SHELL_LIST_DROP;

    std::wstring extension;
    if (FAILED(GetExtensionOfChild(folder, child, extension)))
        return SHELL_LIST_DROP;
    // A shortcut is asked about by its own path: the shortcut archiver
    // follows it to its target.
    std::wstring path;
    // For other files path stays empty, so the registry gets just their extension.
    if (IsShortcutExtension(extension) && FAILED(GetDisplayNameOf(folder, child, SHGDN_FORPARSING, path)))
        return SHELL_LIST_DROP;
    if (CArchiverManager::GetInstance().CreateArchiver(CItemIDListHandle(), path, extension, &task))
        return SHELL_LIST_FOLDER;
    return m_foldersOnly ? SHELL_LIST_DROP : SHELL_LIST_FILE;
}

int CListTaskChecker::OnBegin(CShellListTask&, const CItemIDListHandle& folder)
{
    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST last = nullptr;
    if (FAILED(BindToParent(folder, parent, &last)))
        return kShellListSkipFolder;
    // A folder that is also a file stream (a compressed folder) is listed
    // by its archiver, not by the shell.
    SFGAOF attributes = kStreamFolderMask;
    // Both bits must be set to skip: SFGAO_FOLDER alone differs from the mask, and the folder goes
    // on to the name query.
    if (FAILED(GetAttributesOfChild(parent, last, attributes)) || (attributes & kStreamFolderMask) == kStreamFolderMask)
        return kShellListSkipFolder;
    // Asked before the m_foldersOnly test, so a folder the shell cannot name is skipped in both
    // modes.
    std::wstring name;
    if (FAILED(GetDisplayNameOf(parent, last, kShgdnInFolderParsing, name)))
        return kShellListSkipFolder;
    if (!m_foldersOnly)
        return 0;
    // An ordinary Windows file name cannot hold a colon, so one marks names such as a drive's or a
    // ::{GUID} location's.
    if (IsInNetworkLocation(folder) || name.find(L':') != std::wstring::npos)
        return kSpecialFolder;
    return 0;
}

}  // namespace fvt

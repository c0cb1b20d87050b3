#pragma once

#include <shlobj.h>
#include <windows.h>

#include <string>
#include <unordered_map>

class CTerminable;

// What one pass over a file-system folder tells of its plain files: the
// last-write time and size of each, and whether the shell shows files of an
// extension by their own names. Asking the shell for every child's display
// name costs a registry walk per child under Wine (seconds for a large
// folder); the shell is asked once per extension instead, and for every
// child where its answer differs from the file name (shortcuts, hidden
// extensions), and for everything that is not a plain file.
class CDirNames
{
public:
    struct CEntry
    {
        FILETIME time{};
        INT64 size = 0;
    };

    // Reads the folder's entries. A folder the pass cannot read, or one
    // whose names the shell may localise per file (a "desktop.ini"), leaves
    // everything to the shell. Stops early, knowing nothing, when the
    // canceller reports termination.
    void Read(const std::wstring& folderPath, const CTerminable* canceller);

    // The entry of a plain file (no folder, no reparse point) by its exact
    // in-folder parsing name, else null.
    const CEntry* FindPlainFile(const std::wstring& name) const;

    // The child's display name: its parsing name when it is a plain file of
    // an extension the shell shows by file name, else the shell's answer.
    HRESULT GetDisplayName(IShellFolder* folder, LPCITEMIDLIST child, const std::wstring& parsingName,
                           std::wstring& displayName);

private:
    std::unordered_map<std::wstring, CEntry> m_files;
    // By the key of ExtensionKey: true when the shell showed a sample file
    // of the extension by its own name.
    std::unordered_map<std::wstring, bool> m_shownAsIs;
};

#pragma once

#include "shell/ItemIDList.h"

#include <shlobj.h>

#include <memory>
#include <vector>

// The data of one tree item: the shell item it shows and its last listing.
struct CShellTreeData
{
    enum : DWORD {
        PLACEHOLDER = 0x1,  // the "Loading…" child; no id
        FOLDER = 0x2,
        LISTED = 0x4,  // files and folders hold a listing
        LIST_REQUESTED = 0x10,
        SHOW_SELECTION = 0x20,  // scroll the selection into view when the next listing is applied
    };

    DWORD flags = 0;
    // One item long, relative to the parent; absolute for the root node.
    CItemIDList id;
    std::vector<CItemIDList> files;
    std::vector<CItemIDList> folders;

    bool Has(DWORD flag) const { return (flags & flag) != 0; }
};

// Placeholders first, then folders, then the folder's own order of the ids.
int CompareNodes(const CShellTreeData& a, const CShellTreeData& b, IShellFolder* folder);

// New nodes for a listing's ids, each FOLDER or not as given.
void AppendNodes(std::vector<std::unique_ptr<CShellTreeData>>& nodes, const std::vector<CItemIDList>& ids,
                 DWORD flags);

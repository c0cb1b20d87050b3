/*
 * Orders the nodes of a shell tree and wraps the ids of a listing in new nodes.
 */
#include "app/ShellTreeData.h"

#include "shell/ItemIDSort.h"

int CompareNodes(const CShellTreeData& a, const CShellTreeData& b, IShellFolder* folder)
{
    const bool placeholderA = a.Has(CShellTreeData::PLACEHOLDER);
    const bool placeholderB = b.Has(CShellTreeData::PLACEHOLDER);
    // A placeholder has no id, so it is settled here before the ids are compared; two of them
    // count as equal.
    if (placeholderA || placeholderB)
        return placeholderA == placeholderB ? 0 : (placeholderA ? -1 : 1);
    const bool folderA = a.Has(CShellTreeData::FOLDER);
    const bool folderB = b.Has(CShellTreeData::FOLDER);
    if (folderA != folderB)
        return folderA ? -1 : 1;
    return CompareItemIDs(folder, a.id, b.id);
}

void AppendNodes(std::vector<std::unique_ptr<CShellTreeData>>& nodes, const std::vector<CItemIDList>& ids,
                 DWORD flags)
{
    // New nodes go after those already there, with no check for duplicates.
    for (const CItemIDList& id : ids) {
        auto node = std::make_unique<CShellTreeData>();
        node->flags = flags;
        node->id = id;
        nodes.push_back(std::move(node));
    }
}

#pragma once

#include "foundation/ResString.h"
#include "foundation/Tokens.h"
#include "shell/ItemIDList.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CBookmarkMenuItem;
using CBookmarkMenuItemPtr = std::shared_ptr<CBookmarkMenuItem>;

// One entry of the bookmark menu: a bookmark file, a folder of them, or the
// "Add" entry that ends each folder.
class CBookmarkMenuItem
{
public:
    // Copies the list; null gives an empty one.
    CBookmarkMenuItem(CBookmarkMenuItem* parent, const CItemIDListHandle& list);
    CBookmarkMenuItem(const CBookmarkMenuItem&) = delete;
    CBookmarkMenuItem& operator=(const CBookmarkMenuItem&) = delete;

    // The root's list combined with every relative list down to the entry;
    // empty for no entry.
    static CItemIDList GetItemIDList(const CBookmarkMenuItem* entry);

    // The folder entry this one belongs to (it owns its children); null for the root.
    CBookmarkMenuItem* m_parent;
    // Absolute for the root, one level relative to the parent otherwise,
    // empty for the "Add" entry.
    CItemIDList m_idList;
    // In menu order; null stands for a separator.
    std::vector<CBookmarkMenuItemPtr> m_children;
    bool m_isFolder = false;
    bool m_isAddEntry = false;
    std::wstring m_name;
};

// The bookmark part of a menu: the bookmark folder's tree of bookmark files
// and sub-folders, inserted as items with command ids from a range, and the
// table through which a chosen id finds its entry again.
class CBookmarkMenu
{
public:
    CBookmarkMenu();
    CBookmarkMenu(const CBookmarkMenu&) = delete;
    CBookmarkMenu& operator=(const CBookmarkMenu&) = delete;

    // Removes what the previous rebuild inserted, lists m_folder afresh and
    // inserts it at the position (MF_BYPOSITION in flags) or at the item of
    // that command id (appended when there is none). Returns the number of
    // top-level items inserted.
    int Rebuild(HMENU menu, UINT idOrPosition, UINT flags, UINT firstId, UINT lastId);
    // Whether the id is one of the last rebuild's; its entry is null for a
    // separator.
    bool FindItem(UINT id, CBookmarkMenuItemPtr& entry) const;

    UINT m_firstId = 0;
    UINT m_lastId = 0;
    // Not owned.
    HMENU m_menu = nullptr;
    UINT m_position = 0;
    int m_count = 0;
    CBookmarkMenuItemPtr m_root;
    // The entry of command id n is element n - m_firstId.
    std::vector<CBookmarkMenuItemPtr> m_items;
    // Absolute; set before each rebuild.
    CItemIDList m_folder;
    // Accepted bookmark file extensions, without the dot.
    CTokenList m_extensions;
    // Empty: no separator and no "Add" entry.
    CResString m_addText;

private:
    void RemoveInserted();
    CBookmarkMenuItemPtr MakeRoot() const;
    bool ListChildren(CBookmarkMenuItem& entry);
    void AddChildren(CBookmarkMenuItem& entry, IShellFolder* folder, const std::vector<CItemIDList>& children,
                     bool isFolder);
    void InsertEntries(HMENU menu, UINT position, UINT& id, const std::vector<CBookmarkMenuItemPtr>& entries);
    // Adds the entry's item (a submenu when it has children); false when the
    // entry is left out.
    bool InsertEntry(HMENU menu, UINT position, UINT& id, const CBookmarkMenuItemPtr& entry);
};

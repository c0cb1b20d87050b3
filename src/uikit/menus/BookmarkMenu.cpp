/*
 * Fills a stretch of an existing menu with the contents of a bookmark folder, with subfolders as
 * submenus. Rebuild takes out what it inserted last time, makes a root entry and then lists and
 * inserts level by level: InsertEntry calls ListChildren for its entry and InsertEntries for the
 * children found. Command ids and m_items grow together, which is how FindItem gets from an id
 * back to its entry. Entries hold item ids relative to their parent, so a full list is put
 * together from the chain of parents.
 */
#include "uikit/menus/BookmarkMenu.h"

#include "foundation/Path.h"
#include "resources/strings/uikit.h"
#include "shell/ShellFolder.h"
#include "shell/ShellListTask.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Folder levels below the bookmark folder that are listed. A folder linked
// to its own ancestor would otherwise be listed until the ids or the stack
// run out.
constexpr int kMaxFolderDepth = 16;

int DepthOf(const CBookmarkMenuItem& entry)
{
    int depth = 0;
    // The root has depth 0. Parent links are plain pointers, so the ancestors must still be alive
    // when the chain is walked, here and in GetItemIDList.
    for (const CBookmarkMenuItem* parent = entry.m_parent; parent; parent = parent->m_parent)
        ++depth;
    return depth;
}

bool ContainsExtension(const CTokenList& extensions, const std::wstring& extension)
{
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::wstring& accepted) { return IsSamePathNoCase(accepted, extension); });
}

// Destroys a submenu that could not be filled.
class CPopupHolder
{
public:
    CPopupHolder() : m_menu(::CreatePopupMenu()) {}
    ~CPopupHolder()
    {
        if (m_menu)
            ::DestroyMenu(m_menu);
    }
    CPopupHolder(const CPopupHolder&) = delete;
    CPopupHolder& operator=(const CPopupHolder&) = delete;

    HMENU Get() const { return m_menu; }
    // Gives up ownership, after which the destructor leaves the menu alone.
    HMENU Release() { return std::exchange(m_menu, nullptr); }

private:
    HMENU m_menu;
};

}  // namespace

CBookmarkMenuItem::CBookmarkMenuItem(CBookmarkMenuItem* parent, const CItemIDListHandle& list) : m_parent(parent)
{
    if (list.IsNull())
        m_idList.SetEmpty();
    else
        m_idList.Assign(list);
}

CItemIDList CBookmarkMenuItem::GetItemIDList(const CBookmarkMenuItem* entry)
{
    std::vector<const CBookmarkMenuItem*> chain;
    for (; entry; entry = entry->m_parent)
        chain.push_back(entry);
    CItemIDList list;
    list.SetEmpty();
    // The chain was gathered from the entry upwards, so it is walked backwards: the root's list
    // comes first, the entry's own last.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        list.Append((*it)->m_idList);
    return list;
}

CBookmarkMenu::CBookmarkMenu() : m_addText(IDS_ADD_ITEM)
{
    SplitTokens(m_extensions, L"lnk;url", kExtensionSeparators);
}

int CBookmarkMenu::Rebuild(HMENU menu, UINT idOrPosition, UINT flags, UINT firstId, UINT lastId)
{
    // Must run before the fields below change, since it needs the old menu, position and count.
    RemoveInserted();
    m_menu = menu;
    const int itemCount = ::GetMenuItemCount(menu);
    UINT position = idOrPosition;
    if (!(flags & MF_BYPOSITION)) {
        // Appended when no item has the id, at a position the next rebuild can remove from.
        position = static_cast<UINT>(std::max(itemCount, 0));
        for (int i = 0; i < itemCount; ++i) {
            // GetMenuItemID answers -1 for an item that opens a submenu, so an ordinary id matches
            // only command items.
            if (::GetMenuItemID(menu, i) == idOrPosition) {
                position = static_cast<UINT>(i);
                break;
            }
        }
    }
    m_firstId = firstId;
    m_lastId = lastId;
    m_position = position;
    m_count = 0;
    m_root = MakeRoot();
    if (!ListChildren(*m_root))
        return 0;
    if (!m_root->m_children.empty()) {
        UINT id = m_firstId;
        InsertEntries(menu, m_position, id, m_root->m_children);
    }
    // Only items of this menu level are counted, because RemoveInserted removes just those and
    // destroys their submenus along with them.
    m_count = ::GetMenuItemCount(menu) - itemCount;
    return m_count;
}

bool CBookmarkMenu::FindItem(UINT id, CBookmarkMenuItemPtr& entry) const
{
    entry.reset();
    // The first test keeps the subtraction from wrapping around. Separators take up a slot as
    // well, so true can come with an empty entry.
    if (id < m_firstId || id - m_firstId >= m_items.size())
        return false;
    entry = m_items[id - m_firstId];
    return true;
}

void CBookmarkMenu::RemoveInserted()
{
    if (m_menu) {
        for (int i = 0; i < m_count; ++i) {
            // Items after a removed one move up, so the position stays the same for each round.
            // The submenu is fetched beforehand because RemoveMenu detaches it without destroying
            // it.
            const HMENU submenu = ::GetSubMenu(m_menu, static_cast<int>(m_position));
            ::RemoveMenu(m_menu, m_position, MF_BYPOSITION);
            if (submenu)
                ::DestroyMenu(submenu);
        }
    }
    m_menu = nullptr;
    m_position = 0;
    m_count = 0;
    m_items.clear();
}

CBookmarkMenuItemPtr CBookmarkMenu::MakeRoot() const
{
    auto root = std::make_shared<CBookmarkMenuItem>(nullptr, m_folder);
    root->m_isFolder = true;
    return root;
}

bool CBookmarkMenu::ListChildren(CBookmarkMenuItem& entry)
{
    entry.m_children.clear();
    if (!entry.m_isFolder)
        return true;
    // A folder at depth 17 is refused, and InsertEntry then leaves it out of the menu.
    if (DepthOf(entry) > kMaxFolderDepth)
        return false;
    const CItemIDList absolute = CBookmarkMenuItem::GetItemIDList(&entry);
    auto task = std::make_shared<CShellListTask>();
    task->m_folder = absolute;
    task->m_flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
    task->m_sort = true;
    // A folder that cannot be enumerated just has fewer children.
    task->ExecTask();
    task->NotifyClient();

    ATL::CComPtr<IShellFolder> folder;
    if (FAILED(BindToFolder(absolute, folder)))
        return false;
    // Folders come before files, whatever their names.
    AddChildren(entry, folder, task->m_folders, true);
    AddChildren(entry, folder, task->m_files, false);
    // With an add text even an empty folder gets two children, a separator (the null entry) and
    // the add entry, and so opens as a submenu. Without one it becomes a plain item.
    if (!m_addText.IsEmpty()) {
        entry.m_children.push_back(nullptr);
        // The add entry has an empty id list of its own, so its position in the tree stands for
        // the folder it would add to.
        auto add = std::make_shared<CBookmarkMenuItem>(&entry, nullptr);
        add->m_isAddEntry = true;
        add->m_name = m_addText;
        entry.m_children.push_back(std::move(add));
    }
    return true;
}

void CBookmarkMenu::AddChildren(CBookmarkMenuItem& entry, IShellFolder* folder,
                                const std::vector<CItemIDList>& children, bool isFolder)
{
    for (const CItemIDList& child : children) {
        std::wstring name;
        std::wstring title;
        std::wstring extension;
        // The parsing name is asked for because the display name may hide the extension that the
        // filter below needs.
        if (FAILED(GetDisplayNameOf(folder, child, kShgdnInFolderParsing, name)) ||
            !SplitFileTitle(name, title, extension))
            continue;
        if (!isFolder && !ContainsExtension(m_extensions, extension))
            continue;
        auto item = std::make_shared<CBookmarkMenuItem>(&entry, child);
        item->m_isFolder = isFolder;
        item->m_name = title;
        entry.m_children.push_back(std::move(item));
    }
}

void CBookmarkMenu::InsertEntries(HMENU menu, UINT position, UINT& id,
                                  const std::vector<CBookmarkMenuItemPtr>& entries)
{
    for (const CBookmarkMenuItemPtr& entry : entries) {
        // lastId itself may still be used. Since id is shared by all levels, running out in a
        // submenu also ends the levels above it.
        if (id > m_lastId)
            return;
        if (!InsertEntry(menu, position, id, entry))
            continue;
        // Keeps m_items[id - m_firstId] in step with the ids. A submenu's children are added
        // before the folder itself: with first id 100, a folder holding one link gives 100 to the
        // link, 101 to the separator, 102 to the add entry and 103 to the folder.
        m_items.push_back(entry);
        ++id;
        ++position;
    }
}

bool CBookmarkMenu::InsertEntry(HMENU menu, UINT position, UINT& id, const CBookmarkMenuItemPtr& entry)
{
    if (!entry) {
        MENUITEMINFOW separator{};
        separator.cbSize = sizeof(separator);
        separator.fMask = MIIM_FTYPE;
        separator.fType = MFT_SEPARATOR;
        ::InsertMenuItemW(menu, position, TRUE, &separator);
        return true;
    }
    // Each folder is listed just before it is inserted, so one Rebuild reads the whole tree down
    // to the depth limit.
    if (!ListChildren(*entry))
        return false;
    if (entry->m_children.empty()) {
        ::InsertMenuW(menu, position, MF_BYPOSITION | MF_STRING, id, entry->m_name.c_str());
        return true;
    }
    CPopupHolder popup;
    if (!popup.Get())
        throw std::bad_alloc();
    // Positions start again at 0 in the new popup, while id is passed by reference and runs on
    // through all levels.
    InsertEntries(popup.Get(), 0, id, entry->m_children);
    // Once inserted, the popup belongs to the parent menu and is released from the holder; if the
    // insertion fails, the holder destroys it.
    if (::InsertMenuW(menu, position, MF_BYPOSITION | MF_POPUP | MF_STRING,
                      reinterpret_cast<UINT_PTR>(popup.Get()), entry->m_name.c_str()))
        popup.Release();
    return true;
}

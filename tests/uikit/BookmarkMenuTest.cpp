/*
 * Builds a bookmark menu from a temporary folder and reads the resulting Win32 menu back to check
 * texts, ids and order. The fixture holds the folder, a popup with one fixed item and the menu
 * model; a test writes files, calls Rebuild and compares the popup with the expected list. Rebuild
 * returns the number of entries it inserted at the top level, while the model's item table covers
 * the submenus too and maps command ids back to entries.
 */
#include "resources/CommandIds.h"
#include "uikit/menus/BookmarkMenu.h"

#include "foundation/Tokens.h"
#include "shell/ShellFolder.h"
#include "support/TempDir.h"
#include "uikit/menus/MenuItemText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct CShownItem
{
    std::wstring text;
    UINT id;  // 0 for a separator, -1 for a submenu
    bool operator==(const CShownItem&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CShownItem& item)
{
    // Only for failure messages: each wide character is cut to its low byte, so the ellipsis
    // U+2026 prints as "&". The cast to int makes a submenu's id print as -1.
    return out << std::string(item.text.begin(), item.text.end()) << "=" << static_cast<int>(item.id);
}

// Lists one menu level by position; submenus appear as single items and are not entered.
std::vector<CShownItem> ItemsOf(HMENU menu)
{
    std::vector<CShownItem> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        items.push_back({GetMenuItemText(menu, i), ::GetMenuItemID(menu, i)});
    return items;
}

// The "&Bookmark" popup: its fixed item, the bookmark part goes above it.
class BookmarkMenuTest : public testing::Test
{
protected:
    BookmarkMenuTest() : m_popup(::CreatePopupMenu())
    {
        ::AppendMenuW(m_popup, MF_STRING, ID_EXPLORER_BOOKMARK, L"Open by explorer");
        m_model.m_folder.ParseDisplayNameOrThrow(m_dir.Path().wstring());
    }
    // DestroyMenu also destroys the submenus attached to the popup. It runs before the members,
    // the model among them, are destroyed.
    ~BookmarkMenuTest() override { ::DestroyMenu(m_popup); }

    // The content is a single letter, so a .lnk made here is no real shortcut; the tests depend on
    // names and attributes alone.
    void File(const std::wstring& name) { m_dir.WriteFile(name, "x"); }
    int Rebuild() { return m_model.Rebuild(m_popup, 0, MF_BYPOSITION, ID_BOOKMARK_FIRST, ID_BOOKMARK_LAST); }

    fvt_test::CTempDir m_dir;
    HMENU m_popup;
    CBookmarkMenu m_model;
};

TEST_F(BookmarkMenuTest, IdsFollowTheTableOrder)
{
    File(L"x.lnk");
    File(L"F\\a.lnk");
    File(L"F\\b.lnk");
    EXPECT_EQ(4, Rebuild());
    const UINT none = 0;
    const UINT sub = static_cast<UINT>(-1);
    // Ids are handed out depth first: a folder's children come before the folder itself. Here a,
    // b, a separator and "Add" in F take 0 to 3, F takes 4, x takes 5, and the outer separator and
    // "Add" take 6 and 7. Separators and folders use up an id even though the menu shows 0 or -1
    // for them.
    EXPECT_EQ((std::vector<CShownItem>{{L"F", sub},
                                       {L"x", ID_BOOKMARK_FIRST + 5},
                                       {L"", none},
                                       {L"&Add…", ID_BOOKMARK_FIRST + 7},
                                       {L"Open by explorer", ID_EXPLORER_BOOKMARK}}),
              ItemsOf(m_popup));
    EXPECT_EQ(
        (std::vector<CShownItem>{
            {L"a", ID_BOOKMARK_FIRST}, {L"b", ID_BOOKMARK_FIRST + 1}, {L"", none}, {L"&Add…", ID_BOOKMARK_FIRST + 3}}),
        ItemsOf(::GetSubMenu(m_popup, 0)));

    ASSERT_EQ(8u, m_model.m_items.size());
    CBookmarkMenuItemPtr entry;
    ASSERT_TRUE(m_model.FindItem(ID_BOOKMARK_FIRST + 4, entry));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->m_isFolder);
    EXPECT_EQ(L"F", entry->m_name);
    // A separator's id is found but gives an empty entry, so callers must check both the result
    // and the pointer.
    ASSERT_TRUE(m_model.FindItem(ID_BOOKMARK_FIRST + 2, entry));
    EXPECT_FALSE(entry);
    ASSERT_TRUE(m_model.FindItem(ID_BOOKMARK_FIRST + 1, entry));
    EXPECT_EQ((m_dir.Path() / L"F" / L"b.lnk").wstring(),
              GetPathFromIDListOrThrow(CBookmarkMenuItem::GetItemIDList(entry.get())));
    ASSERT_TRUE(m_model.FindItem(ID_BOOKMARK_FIRST + 3, entry));
    EXPECT_TRUE(entry->m_isAddEntry);
    EXPECT_EQ(entry->m_parent, m_model.m_items[4].get());
    EXPECT_FALSE(m_model.FindItem(ID_BOOKMARK_FIRST + 8, entry));
    EXPECT_FALSE(m_model.FindItem(ID_BOOKMARK_FIRST - 1, entry));
}

TEST_F(BookmarkMenuTest, OnlyVisibleBookmarkFilesAreListed)
{
    m_model.m_extensions.clear();
    // "txtlnk" begins with "txt", yet notes.txt must stay out: an extension has to match as a
    // whole. Letter case does not matter, as Trip.LNK shows.
    SplitExtensionList(m_model.m_extensions, L"lnk;url;txtlnk", kExtensionSeparators);
    File(L"Trip.LNK");
    File(L"notes.txt");
    File(L"a.b.lnk");
    File(L"2024.05\\c.txtlnk");
    File(L"hidden.lnk");
    ::SetFileAttributesW((m_dir.Path() / L"hidden.lnk").c_str(), FILE_ATTRIBUTE_HIDDEN);
    Rebuild();
    std::vector<std::wstring> texts;
    for (const CShownItem& item : ItemsOf(m_popup))
        texts.push_back(item.text);
    // Folders first, then the files in the shell's order.
    std::sort(texts.begin() + 1, texts.begin() + 3);
    // The last dot and what follows are cut from the text, for folders too: "2024.05" becomes
    // "2024" and "a.b.lnk" becomes "a.b". The sort goes by code unit, which puts "Trip" before
    // "a.b".
    EXPECT_EQ((std::vector<std::wstring>{L"2024", L"Trip", L"a.b", L"", L"&Add…", L"Open by explorer"}), texts);
}

TEST_F(BookmarkMenuTest, ARebuildReplacesExactlyWhatTheLastOneInserted)
{
    File(L"x.lnk");
    File(L"F\\a.lnk");
    ::AppendMenuW(m_popup, MF_STRING, ID_ADD_FAVORITE, L"After");
    // The comma operator makes Rebuild finish before the menu is read. Six items: F, x, the
    // separator and "Add", then the two fixed ones.
    const std::vector<CShownItem> first = (Rebuild(), ItemsOf(m_popup));
    EXPECT_EQ(6u, first.size());
    File(L"y.lnk");
    EXPECT_EQ(5, Rebuild());
    const std::vector<CShownItem> second = ItemsOf(m_popup);
    ASSERT_EQ(7u, second.size());
    EXPECT_EQ(L"y", second[2].text);
    EXPECT_EQ(L"Open by explorer", second[5].text);
    EXPECT_EQ(L"After", second[6].text);

    // An empty folder: the separator and "Add" alone. Then a folder that
    // cannot be bound: nothing but the fixed items.
    fs::remove_all(m_dir.Path() / L"F");
    fs::remove(m_dir.Path() / L"x.lnk");
    fs::remove(m_dir.Path() / L"y.lnk");
    EXPECT_EQ(2, Rebuild());
    File(L"file.lnk");
    m_model.m_folder.Free();
    m_model.m_folder.ParseDisplayNameOrThrow((m_dir.Path() / L"file.lnk").wstring());
    // Zero inserted does not mean untouched: the entries of the previous rebuild are removed all
    // the same.
    EXPECT_EQ(0, Rebuild());
    EXPECT_EQ((std::vector<CShownItem>{{L"Open by explorer", ID_EXPLORER_BOOKMARK}, {L"After", ID_ADD_FAVORITE}}),
              ItemsOf(m_popup));
}

TEST_F(BookmarkMenuTest, InsertsAtTheItemOfAnIdOrAppends)
{
    File(L"x.lnk");
    // Flags of 0 mean MF_BYCOMMAND, so the second argument is an item id and the part goes in
    // before that item. With 4711, which matches nothing in this popup, the part is appended.
    EXPECT_EQ(3, m_model.Rebuild(m_popup, ID_EXPLORER_BOOKMARK, 0, ID_BOOKMARK_FIRST, ID_BOOKMARK_LAST));
    EXPECT_EQ(L"x", GetMenuItemText(m_popup, 0));
    EXPECT_EQ(3, m_model.Rebuild(m_popup, 4711, 0, ID_BOOKMARK_FIRST, ID_BOOKMARK_LAST));
    const std::vector<CShownItem> items = ItemsOf(m_popup);
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ(L"Open by explorer", items[0].text);
    EXPECT_EQ(L"x", items[1].text);
}

TEST_F(BookmarkMenuTest, TheIdRangeBoundsTheMenu)
{
    File(L"a.lnk");
    File(L"b.lnk");
    File(L"c.lnk");
    // Both bounds are inclusive: 100 to 101 has room for two of the five entries, which would be
    // three files, the separator and "Add".
    EXPECT_EQ(2, m_model.Rebuild(m_popup, 0, MF_BYPOSITION, 100, 101));
    EXPECT_EQ(2u, m_model.m_items.size());
    EXPECT_EQ(L"a", GetMenuItemText(m_popup, 0));
}

TEST_F(BookmarkMenuTest, DeepFoldersStopAtTheDepthLimit)
{
    fs::path deep = m_dir.Path();
    for (int i = 0; i < 24; ++i)
        deep /= L"d";
    fs::create_directories(deep);
    Rebuild();
    int levels = 0;
    // Folders are listed first, so position 0 leads down the chain until GetSubMenu returns null.
    // Of 24 nested folders, 16 become submenus.
    for (HMENU menu = ::GetSubMenu(m_popup, 0); menu; menu = ::GetSubMenu(menu, 0))
        ++levels;
    EXPECT_EQ(16, levels);
}

}  // namespace

/*
 * Checks the texts around accelerators: command names gathered from a menu, shortcuts written
 * behind menu items, and the cells, order and search of a key list. The menu tests work on a real
 * Win32 menu with a nested submenu, built anew for each test. Writing shortcuts changes its items
 * in place, so the order of the steps within a test matters. The sorting tests use records made by
 * hand.
 */
#include "settings/Accel.h"

#include "resources/Accelerators.h"
#include "resources/CommandIds.h"
#include "uikit/menus/MenuItemText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr BYTE kPlainKey = FVIRTKEY | FNOINVERT;
constexpr WORD kDescribedCommand = 64700;
constexpr WORD kNoKeyCommand = 64701;

// "&View" holding the page and fullscreen commands and a submenu; "&Help"
// with a command of its own.
class MenuTextTest : public testing::Test
{
protected:
    MenuTextTest() : m_menu(::CreateMenu())
    {
        HMENU view = ::CreatePopupMenu();
        ::AppendMenuW(view, MF_STRING, ID_PAGE_DOWN, L"Page &down\told text");
        ::AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(view, MF_STRING, ID_FULLSCREEN, L"&Fullscreen");
        HMENU deeper = ::CreatePopupMenu();
        ::AppendMenuW(deeper, MF_STRING, kDescribedCommand, L"Open &dropped");
        ::AppendMenuW(deeper, MF_STRING, ID_PAGE_DOWN, L"Page down again");
        ::AppendMenuW(view, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), L"+ &Rate");
        ::AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
        ::AppendMenuW(m_menu, MF_STRING, kNoKeyCommand, L"Save && close");
        m_view = view;
        m_deeper = deeper;
    }
    // DestroyMenu also destroys the submenus attached to it, so m_view and m_deeper need no call
    // of their own.
    ~MenuTextTest() override { ::DestroyMenu(m_menu); }

    HMENU m_menu;
    HMENU m_view;
    HMENU m_deeper;
};

TEST_F(MenuTextTest, EveryCommandIsNamedByItsMenuPathOnce)
{
    CAccels all;
    all.NameCommandsFromMenu(m_menu, L"", L" > ");
    // Five items carry commands, but ID_PAGE_DOWN stands twice and its first place wins. The
    // separator and the submenus themselves give no record.
    ASSERT_EQ(4u, all.size());
    EXPECT_EQ(ID_PAGE_DOWN, all[0]->cmd);
    // Compares just the start of the path, as the item's text goes on after a tab.
    EXPECT_EQ(0u, all[0]->m_menuPath.find(L"View > Page down"));
    EXPECT_EQ(L"View > Fullscreen", all[1]->m_menuPath);
    EXPECT_EQ(L"View > + Rate > Open dropped", all[2]->m_menuPath);
    EXPECT_EQ(L"Open dropped files", all[2]->m_description);
    // Both ampersands of "&&" are removed, which leaves two spaces.
    EXPECT_EQ(L"Save  close", all[3]->m_menuPath);
    for (const CAccelPtr& accel : all) {
        EXPECT_EQ(0, accel->fVirt);
        EXPECT_EQ(0, accel->key);
    }

    CAccels prefixed;
    prefixed.NameCommandsFromMenu(m_view, L"Top", L" / ");
    ASSERT_EQ(3u, prefixed.size());
    EXPECT_EQ(L"Top / Fullscreen", prefixed[1]->m_menuPath);
    // The separator passed in joins the prefix to the first level; below that " > " is used.
    EXPECT_EQ(L"Top / + Rate > Open dropped", prefixed[2]->m_menuPath);
}

TEST_F(MenuTextTest, TheDefaultKeysStandBehindTheItems)
{
    CAccels keys;
    keys.LoadResource(IDR_DEFAULT_KEYS);
    keys.ApplyToMenu(m_menu);
    // The old text after the tab is replaced, and the keys follow in list order. An item whose
    // command has no key is left without a tab.
    EXPECT_EQ(L"Page &down\tN, PageDn, Space", GetMenuItemText(m_view, 0));
    EXPECT_EQ(L"&Fullscreen\tF11, Alt+Return", GetMenuItemText(m_view, 2));
    EXPECT_EQ(L"Page down again\tN, PageDn, Space", GetMenuItemText(m_deeper, 1));
    EXPECT_EQ(L"Open &dropped", GetMenuItemText(m_deeper, 0));
    EXPECT_EQ(L"Save && close", GetMenuItemText(m_menu, 1));

    // An empty list takes the shortcuts away again, tab included.
    CAccels().ApplyToMenu(m_menu);
    EXPECT_EQ(L"Page &down", GetMenuItemText(m_view, 0));
    EXPECT_EQ(L"&Fullscreen", GetMenuItemText(m_view, 2));

    CAccels one;
    one.push_back(std::make_shared<CAccel>(kPlainKey | FCONTROL, 'S', kNoKeyCommand));
    // The 1 is a position within the menu, not a command id.
    one.AppendShortcutText(m_menu, 1);
    EXPECT_EQ(L"Save && close\tCtrl+S", GetMenuItemText(m_menu, 1));
}

// The path and description come from the index, so records with equal indexes have equal names.
// The command is index + 1, which keeps it above 0.
CAccelPtr Record(BYTE modifiers, WORD key, UINT64 index)
{
    auto accel = std::make_shared<CAccel>(static_cast<BYTE>(kPlainKey | modifiers), key, static_cast<WORD>(index + 1));
    accel->m_index = index;
    accel->m_menuPath = L"path " + std::to_wstring(index);
    accel->m_description = L"text " + std::to_wstring(index);
    return accel;
}

CAccels MakeAccels(std::initializer_list<CAccelPtr> records)
{
    CAccels accels;
    accels.insert(accels.end(), records.begin(), records.end());
    return accels;
}

std::vector<std::wstring> KeyColumn(const CAccels& accels)
{
    std::vector<std::wstring> texts;
    for (size_t row = 0; row < accels.size(); ++row)
        texts.push_back(accels.GetCellText(row, 0));
    return texts;
}

TEST(AccelSortTest, ColumnsSortAndFindAlike)
{
    const CAccels original = MakeAccels({Record(0, 'B', 3), Record(FCONTROL, 'A', 1), Record(0, 'A', 2),
                                         Record(FALT | FSHIFT, 'A', 0), Record(FSHIFT, 'A', 1)});
    const struct
    {
        int column;
        bool descending;
        std::vector<std::wstring> keys;
        CAccel probe;
        // Where the probe would be inserted to keep the order. In the first case Ctrl+B belongs
        // behind Ctrl+A at position 2, hence 3. In the third the index 1 ties with two records,
        // and the modifier decides: Alt, 2, falls between Ctrl, 1, and Shift, 3, hence 2. Column 2
        // keeps the records in their original order and finds 0.
        size_t found;
    } cases[] = {
        {0, false, {L"A", L"B", L"Ctrl+A", L"Shift+A", L"Alt+Shift+A"}, CAccel(kPlainKey | FCONTROL, 'B', 0), 3},
        {0, true, {L"Alt+Shift+A", L"Shift+A", L"Ctrl+A", L"B", L"A"}, CAccel(kPlainKey, 'A', 0), 4},
        {1, false, {L"Alt+Shift+A", L"Ctrl+A", L"Shift+A", L"A", L"B"}, [] {
             CAccel probe(kPlainKey | FALT, 'Z', 0);
             probe.m_index = 1;
             return probe;
         }(), 2},
        {2, false, {L"B", L"Ctrl+A", L"A", L"Alt+Shift+A", L"Shift+A"}, CAccel(kPlainKey, 'A', 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << (c.descending ? " descending" : ""));
        // A deep copy, so each case sorts from the same starting order.
        CAccels accels = original;
        accels.Sort(c.column, c.descending);
        EXPECT_EQ(c.keys, KeyColumn(accels));
        EXPECT_EQ(c.found, accels.Find(c.column, c.descending, c.probe));
    }
}

TEST(AccelSortTest, CellTexts)
{
    const CAccels accels = MakeAccels({Record(FCONTROL, VK_NEXT, 4)});
    EXPECT_EQ(L"Ctrl+PageDn", accels.GetCellText(0, 0));
    EXPECT_EQ(L"path 4", accels.GetCellText(0, 1));
    EXPECT_EQ(L"text 4", accels.GetCellText(0, 2));
    EXPECT_EQ(L"Unknown column", accels.GetCellText(0, 3));
    // A column out of range gives a text, but a row out of range throws.
    EXPECT_THROW(accels.GetCellText(1, 0), std::out_of_range);
}

}  // namespace

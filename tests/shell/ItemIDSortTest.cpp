/*
 * Tests comparing and sorting child items through a shell folder. The mock folder's compare
 * function is replaced to give scaled, failing or contradictory answers and counts its calls; a
 * real folder shows the order the shell itself gives. CompareItemIDs reports a failed comparison
 * by a value of its own, while CompareItemIDsOrdered turns it into an answer that a sort can use.
 * SortItemIDLists must keep every item whatever the folder answers.
 */
#include "shell/ItemIDSort.h"

#include "shell/ShellFolder.h"

#include "MockShellFolder.h"
#include "ShellTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace shell_test;

namespace {

std::vector<CItemIDList> NamedItems(std::initializer_list<const wchar_t*> names)
{
    std::vector<CItemIDList> items;
    for (const wchar_t* name : names)
        items.push_back(MakeNamedItem(name));
    return items;
}

// The empty list has no name to ask for, so it is shown as an empty string.
std::vector<std::wstring> Names(const std::vector<CItemIDList>& items)
{
    std::vector<std::wstring> names;
    for (const CItemIDList& item : items)
        names.push_back(item.IsEmpty() ? L"" : NameOfItem(item));
    return names;
}

TEST(ItemIDSortTest, CompareItemIDsPutsTheEmptyListFirst)
{
    CMockShellFolder folder;
    // The factor pushes the answers beyond 1 and -1, so the checks below show that just the sign
    // is kept.
    folder.compare = [](const std::wstring& a, const std::wstring& b) { return a.compare(b) * 7; };
    CItemIDList empty;
    empty.SetEmpty();
    const CItemIDList a = MakeNamedItem(L"a");
    const CItemIDList b = MakeNamedItem(L"b");
    EXPECT_EQ(-1, CompareItemIDs(&folder, empty, a));
    EXPECT_EQ(1, CompareItemIDs(&folder, a, empty));
    EXPECT_EQ(0, CompareItemIDs(&folder, empty, empty));
    EXPECT_EQ(-1, CompareItemIDs(&folder, a, b));
    EXPECT_EQ(1, CompareItemIDs(&folder, b, a));
    EXPECT_EQ(0, CompareItemIDs(&folder, a, MakeNamedItem(L"a")));

    folder.compare = [](const std::wstring&, const std::wstring&) { return CMockShellFolder::kCompareFails; };
    // A failure gives -2 in both directions. Read as "less", it would put each item before the
    // other, which no sort can work with. The ordered comparison must therefore change sign when
    // its arguments are swapped, even here.
    EXPECT_EQ(-2, CompareItemIDs(&folder, a, b));
    EXPECT_EQ(-2, CompareItemIDs(&folder, b, a));
    EXPECT_EQ(-CompareItemIDsOrdered(&folder, b, a), CompareItemIDsOrdered(&folder, a, b));
}

TEST(ItemIDSortTest, SortsARealFolderInTheShellsOrder)
{
    fvt_test::CTempDir dir;
    for (const wchar_t* name : {L"b.txt", L"C.txt", L"a.txt"})
        MakeFile(dir.Path() / name);
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, ListOf(dir.Path()));
    std::vector<CItemIDList> items;
    // The children are added in an order that is not the result. Names differing in case matter:
    // comparing character codes would put C.txt before a.txt.
    for (const wchar_t* name : {L"C.txt", L"a.txt", L"b.txt"}) {
        CItemIDList child;
        ASSERT_EQ(S_OK, FindChildByDisplayName(folder, name, child, kShgdnInFolderParsing));
        items.push_back(std::move(child));
    }
    // The empty list goes in last, so finding it first in the result proves that it was moved.
    items.emplace_back();
    items.back().SetEmpty();
    SortItemIDLists(items.begin(), items.end(), folder);
    std::vector<std::wstring> names;
    for (const CItemIDList& item : items)
        names.push_back(item.IsEmpty() ? L"" : GetChildDisplayNameOrThrow(folder, item, kShgdnInFolderParsing));
    EXPECT_EQ((std::vector<std::wstring>{L"", L"a.txt", L"b.txt", L"C.txt"}), names);
}

TEST(ItemIDSortTest, EmptyAndSingleRangesAskNothing)
{
    CMockShellFolder folder;
    folder.compare = [](const std::wstring& a, const std::wstring& b) { return a.compare(b); };
    std::vector<CItemIDList> items = NamedItems({L"z"});
    SortItemIDLists(items.begin(), items.begin(), &folder);
    SortItemIDLists(items.begin(), items.end(), &folder);
    // With fewer than two items there is nothing to compare, so the folder must not be called.
    EXPECT_EQ(0, folder.compareCalls);
    EXPECT_EQ(L"z", NameOfItem(items[0]));
}

TEST(ItemIDSortTest, FailingComparisonsStillGiveAConsistentOrder)
{
    // No shell of Wine's fails a comparison; the mock does, for every pair or
    // for some, and answers in a circle for others.
    const struct {
        const char* name;
        std::function<int(const std::wstring&, const std::wstring&)> compare;
    } cases[] = {
        {"every pair fails", [](const std::wstring&, const std::wstring&) { return CMockShellFolder::kCompareFails; }},
        {"pairs with b fail",
         [](const std::wstring& a, const std::wstring& b) {
             // Pairs without b sort in descending order, so usable answers are mixed with failing
             // ones in a single sort.
             return (a == L"b" || b == L"b") ? CMockShellFolder::kCompareFails : -a.compare(b);
         }},
        {"a circle",
         [](const std::wstring& a, const std::wstring& b) {
             // The character codes of a, b and c leave 1, 2 and 0 when divided by 3. So a comes
             // before b, b before c, and c before a again, while a and d count as equal.
             const int x = a[0] % 3;
             const int y = b[0] % 3;
             return x == y ? 0 : ((x + 1) % 3 == y ? -1 : 1);
         }},
    };
    const std::vector<std::wstring> all = {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j",
                                           L"k", L"l", L"m", L"n", L"o", L"p", L"q", L"r", L"s", L"t"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMockShellFolder folder;
        folder.compare = c.compare;
        std::vector<CItemIDList> items;
        // Three rounds of 20 names give 60 items with duplicates, added in descending order.
        for (int round = 0; round < 3; ++round) {
            for (auto it = all.rbegin(); it != all.rend(); ++it)
                items.push_back(MakeNamedItem(*it));
        }
        SortItemIDLists(items.begin(), items.end(), &folder);
        std::vector<std::wstring> names = Names(items);
        // The names are sorted before the comparison because no order is right for a circle. What
        // is checked is that each name is still there three times, with none lost or doubled by
        // contradictory answers.
        std::sort(names.begin(), names.end());
        std::vector<std::wstring> expected;
        for (const std::wstring& name : all)
            expected.insert(expected.end(), 3, name);
        EXPECT_EQ(expected, names);
    }

    CMockShellFolder failing;
    // With every comparison failing, the order has to come from CompareItemIDsOrdered alone, and
    // the sorted range must agree with it.
    failing.compare = cases[0].compare;
    std::vector<CItemIDList> items = NamedItems({L"c", L"a", L"b"});
    SortItemIDLists(items.begin(), items.end(), &failing);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [&](const CItemIDList& a, const CItemIDList& b) {
        return CompareItemIDsOrdered(&failing, a, b) < 0;
    }));
}

}  // namespace

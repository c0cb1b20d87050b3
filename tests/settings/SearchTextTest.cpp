/*
 * Checks a text filter, which is one search pattern with its flags, and the ordered list of such
 * filters that hides files and finds title images. The single-filter tests build a filter from
 * literal flags and a pattern, call Match and then look at the stored error or at a copy. The list
 * tests start from two helpers that take the default names and patterns from the string table, so
 * they depend on those strings and on the order in which the helpers add them. The last test fills
 * a real popup menu and reads the items back through the Windows API.
 */
#include "resources/CommandIds.h"
#include "resources/strings/foundation.h"
#include "settings/SearchText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

using fvt::CSearchText;
using fvt::CSearchTexts;
namespace Flags = fvt::SearchTextFlags;

namespace {

// CellTexts compares this with the second default file filter, so it has to stay equal to the
// pattern that string 231 holds. The $ ties the extension to the end of the name, and since case
// is ignored a.JPG counts as an image.
const wchar_t kImagePattern[] = L"\\.(jpg|jpeg|jpe|jfif|png|gif|tif|tiff|bmp|dib|ico|hdp|wdp)$";

// The default filters of the Search and Load settings, from the string table.
CSearchTexts DefaultFileFilters(bool use)
{
    CSearchTexts filters;
    // The order matters: tests address the RAW filter as index 0 and the NOT filter as index 1.
    filters.Add(232, 233, use, 0);
    filters.Add(230, 231, use, Flags::NOT);
    return filters;
}

CSearchTexts DefaultTitleFilters()
{
    CSearchTexts filters;
    // The filter that picks Title01.jpg has to come first. The second shares pattern 231 with the
    // file filters and so takes an image of whatever name.
    filters.Add(227, 228, true, 0);
    filters.Add(229, 231, true, 0);
    return filters;
}

// Destroys the menu when a test ends, also when an ASSERT leaves it early. Copying is deleted
// because two owners would destroy the same handle twice.
class CMenuOwner
{
public:
    CMenuOwner() : m_menu(CreatePopupMenu()) {}
    ~CMenuOwner() { DestroyMenu(m_menu); }
    CMenuOwner(const CMenuOwner&) = delete;
    CMenuOwner& operator=(const CMenuOwner&) = delete;

    HMENU Get() const { return m_menu; }

private:
    HMENU m_menu;
};

std::wstring ItemText(HMENU menu, int position)
{
    // The buffer starts zeroed, so a position without an item gives an empty text. Longer texts
    // are cut to 63 characters and the terminator.
    wchar_t text[64] = {};
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

}  // namespace

TEST(CSearchText, MatchesNames)
{
    // NOT reverses the result of a search, but an empty or invalid pattern matches nothing with or
    // without it. Were the result simply reversed, a half-typed pattern under NOT would match, and
    // so hide, every name.
    const struct
    {
        const char* name;
        DWORD flags;
        const wchar_t* pattern;
        const wchar_t* text;
        bool match;
    } cases[] = {
        {"RAW, case ignored", 0, L"\\.(crw|cr2|nef|arw|pef|orf)$", L"IMG_0001.CR2", true},
        {"RAW keeps a jpeg", 0, L"\\.(crw|cr2|nef|arw|pef|orf)$", L"a.jpg", false},
        {"NOT images hides text", Flags::NOT, kImagePattern, L"notes.txt", true},
        {"NOT images keeps a JPG", Flags::NOT, kImagePattern, L"a.JPG", false},
        {"search anywhere", 0, L"b", L"abc", true},
        {"anchored at the end", 0, L"b$", L"abc", false},
        {"regex dot", 0, L"a.b", L"axb", true},
        {"regex dot, literal", 0, L"a.b", L"xa.bx", true},
        {"escaped dot", Flags::ESCAPE_REGEX, L"a.b", L"xa.bx", true},
        {"escaped dot is no wildcard", Flags::ESCAPE_REGEX, L"a.b", L"axb", false},
        {"every special escaped", Flags::ESCAPE_REGEX, L".|*?+(){}[]^$\\", L"x.|*?+(){}[]^$\\y", true},
        {"escaped and NOT", Flags::ESCAPE_REGEX | Flags::NOT, L"(", L"a(b", false},
        {"empty pattern", 0, L"", L"abc", false},
        {"empty pattern with NOT", Flags::NOT, L"", L"abc", false},
        {"invalid pattern", 0, L"(", L"(", false},
        {"invalid pattern with NOT", Flags::NOT, L"(", L"abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CSearchText filter(true, c.flags, L"n", c.pattern);
        EXPECT_EQ(filter.Match(c.text), c.match);
    }
}

TEST(CSearchText, KeepsTheErrorOfAPatternThatDoesNotCompile)
{
    CSearchText filter(true, 0, L"n", L"a");
    EXPECT_FALSE(filter.HasErr());
    filter.SetPattern(L"(");
    // A failed compile does not throw: the filter keeps the refused text as its pattern, stores
    // the error and stops matching until a later change compiles.
    EXPECT_EQ(filter.GetErr().m_id, IDS_REGEX_MISMATCHED_PARENTHESES);
    EXPECT_EQ(filter.GetErr().m_text, L"Mismatched '(' and ')'");
    EXPECT_EQ(filter.GetPattern(), L"(");
    EXPECT_FALSE(filter.Match(L"a"));

    // Escaping makes the same text valid.
    filter.SetFlags(Flags::ESCAPE_REGEX);
    EXPECT_FALSE(filter.HasErr());
    EXPECT_TRUE(filter.Match(L"x(y"));

    // Flags go back to 0 here, so the lone bracket is read as an expression again and fails. The
    // copy must carry that error with it.
    filter.Set(true, 0, L"m", L"[");
    EXPECT_TRUE(filter.HasErr());
    const CSearchText copy(filter);
    EXPECT_EQ(copy.GetErr().m_id, filter.GetErr().m_id);
    EXPECT_FALSE(copy.Match(L"["));
}

TEST(CSearchText, APatternTooComplexForANameMatchesNothing)
{
    // The expression library gives up on this search instead of running for
    // ages; the filter must not throw into the view that filters its list.
    const std::wstring name(64, L'a');
    // The name holds no c, so the search can only fail after trying the many ways to split 64
    // letters among the nested stars. With NOT the abandoned search must still give false, not the
    // reverse of "not found".
    for (const DWORD flags : {DWORD(0), DWORD(Flags::NOT)}) {
        SCOPED_TRACE(flags);
        const CSearchText filter(true, flags, L"n", L"(a*)*(b|a*)*c");
        EXPECT_FALSE(filter.HasErr());
        // Starts as true so that the check below passes only if Match returned and gave false.
        bool matched = true;
        EXPECT_NO_THROW(matched = filter.Match(name));
        EXPECT_FALSE(matched);
    }
}

TEST(CSearchText, CopiesAndComparisons)
{
    const CSearchText filter(true, Flags::ESCAPE_REGEX, L"name", L"a.b");
    // The name takes no part in the comparison, while use flag, flags and pattern do. The pattern
    // is compared with its case, although matching ignores case.
    EXPECT_TRUE(filter.IsEqual(CSearchText(true, Flags::ESCAPE_REGEX, L"other", L"a.b")));
    EXPECT_FALSE(filter.IsEqual(CSearchText(true, Flags::ESCAPE_REGEX, L"name", L"A.b")));
    EXPECT_FALSE(filter.IsEqual(CSearchText(false, Flags::ESCAPE_REGEX, L"name", L"a.b")));
    EXPECT_FALSE(filter.IsEqual(CSearchText(true, 0, L"name", L"a.b")));

    const auto clone = filter.Clone();
    ASSERT_TRUE(clone);
    EXPECT_TRUE(*clone == filter);
    EXPECT_TRUE(clone->Match(L"xa.bx"));
    // An empty pattern gives a null pointer instead of a filter, both here and from FromText, so
    // callers have to test the result.
    EXPECT_FALSE(CSearchText(true, 0, L"n", L"").Clone());

    // The new filter takes over name and flags and replaces just the pattern. ESCAPE_REGEX
    // therefore still holds, and the dot of c.d does not match the x of cxd.
    const auto typed = filter.FromText(L"c.d");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->GetPattern(), L"c.d");
    EXPECT_EQ(typed->GetName(), L"name");
    EXPECT_TRUE(typed->Match(L"c.d"));
    EXPECT_FALSE(typed->Match(L"cxd"));
    EXPECT_FALSE(filter.FromText(L""));

    // The use flag and the name change without compiling.
    CSearchText edited(filter);
    edited.SetUse(false);
    edited.SetName(L"renamed");
    EXPECT_FALSE(edited.IsInUse());
    EXPECT_TRUE(edited.Match(L"a.b"));
}

TEST(FormatSearchTextFlags, NamesTheBits)
{
    EXPECT_EQ(fvt::FormatSearchTextFlags(0, true), L"");
    // NOT is bit 1 and ESCAPE_REGEX bit 2, so 3 names both. In 5 the remaining bit 4 has no name:
    // with false it is written as [0x4], with true it throws.
    EXPECT_EQ(fvt::FormatSearchTextFlags(3, true), L"NOT|ESCAPE_REGEX");
    EXPECT_EQ(fvt::FormatSearchTextFlags(5, false), L"NOT|[0x4]");
    EXPECT_EQ(fvt::FormatSearchTextFlags(8, false), L"[0x8]");
    try {
        fvt::FormatSearchTextFlags(5, true);
        FAIL() << "an unnamed bit was written";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_UNKNOWN_VALUE);
        EXPECT_NE(e.m_text.find(L"fvt::SearchTextFlags::0x4"), std::wstring::npos) << e.m_text;
    }

    std::wostringstream used;
    CSearchText(true, 3, L"n", L"a.b").Dump(used);
    EXPECT_EQ(used.str(), L"\u25CB:[NOT|ESCAPE_REGEX] a.b");
    std::wostringstream unused;
    CSearchText(false, 0, L"n", L"x").Dump(unused);
    EXPECT_EQ(unused.str(), L"\u00D7:[] x");
}

TEST(CSearchTexts, DefaultFileFiltersHideOnlyWhenInUse)
{
    const CSearchTexts unused = DefaultFileFilters(false);
    EXPECT_FALSE(unused.Excludes(L"IMG_0001.CR2"));
    EXPECT_FALSE(unused.Excludes(L"notes.txt"));

    const CSearchTexts used = DefaultFileFilters(true);
    // The RAW filter hides the CR2 and the NOT filter hides notes.txt, which has no image
    // extension. A name is hidden as soon as one filter in use matches it; a.JPG matches neither.
    EXPECT_TRUE(used.Excludes(L"IMG_0001.CR2"));
    EXPECT_TRUE(used.Excludes(L"notes.txt"));
    EXPECT_FALSE(used.Excludes(L"a.JPG"));
}

TEST(CSearchTexts, FindFirstTriesTheFiltersInOrder)
{
    const CSearchTexts titles = DefaultTitleFilters();
    // The second filter would accept a.png at index 0, yet the answer is 1: the first filter is
    // tried on all names before the second gets its turn.
    EXPECT_EQ(titles.FindFirst({L"a.png", L"Title01.jpg", L"b.jpg"}, 0), 1);
    EXPECT_EQ(titles.FindFirst({L"notes.txt", L"a.png", L"b.jpg"}, 0), 1);
    // The second argument is the answer when no filter matches, but an empty list of names gives
    // -1 because no index would be valid.
    EXPECT_EQ(titles.FindFirst({L"notes.txt", L"readme"}, 7), 7);
    EXPECT_EQ(titles.FindFirst({}, 7), -1);

    // Use flags are not consulted.
    CSearchTexts unused = DefaultTitleFilters();
    unused[0]->SetUse(false);
    EXPECT_EQ(unused.FindFirst({L"a.png", L"Title01.jpg"}, 0), 1);
}

TEST(CSearchTexts, CopiesAreDeep)
{
    CSearchTexts original = DefaultFileFilters(false);
    // A null entry has to survive copying and comparing without being dereferenced.
    original.push_back(nullptr);
    CSearchTexts copy(original);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_NE(copy[0], original[0]);
    EXPECT_EQ(copy[2], nullptr);
    EXPECT_TRUE(copy == original);

    copy[0]->SetUse(true);
    // The entries are pointers, so a copy that shared them would change the original's use flag
    // here as well.
    EXPECT_FALSE(original[0]->GetUse());
    EXPECT_FALSE(copy == original);

    CSearchTexts assigned;
    assigned = original;
    EXPECT_NE(assigned[1], original[1]);
    EXPECT_TRUE(assigned == original);
    // Self-assignment must not clear the list before copying from it.
    assigned = assigned;
    EXPECT_EQ(assigned.size(), 3u);
}

TEST(CSearchTexts, CellTexts)
{
    const CSearchTexts filters = DefaultFileFilters(false);
    EXPECT_EQ(filters.GetCellText(0, 0), L"RAW images");
    EXPECT_EQ(filters.GetCellText(0, 1), L"");
    EXPECT_EQ(filters.GetCellText(1, 1), L"!");
    EXPECT_EQ(filters.GetCellText(1, 2), kImagePattern);
    EXPECT_EQ(filters.GetCellText(1, 3), L"Unknown column");
    // An unknown column gives a text, but a row past the end throws.
    EXPECT_THROW(filters.GetCellText(2, 0), std::out_of_range);
}

TEST(CSearchTexts, FillMenuReplacesItsItems)
{
    CMenuOwner menu;
    AppendMenuW(menu.Get(), MF_STRING, ID_KEEP_SEARCH_TEXT, L"Keep search condition");
    AppendMenuW(menu.Get(), MF_STRING, ID_REGEX_SEARCH, L"Use regular expression");
    AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.Get(), MF_STRING, 30005, L"stale");

    const CSearchTexts filters = DefaultFileFilters(false);
    // The 3 is the position from which items are replaced, so the two commands and the separator
    // stay. Filling twice must give 3 + 2 = 5 items, not 7, and the stale item must be gone.
    filters.FillMenu(menu.Get(), 3);
    filters[0]->SetUse(true);
    filters.FillMenu(menu.Get(), 3);

    ASSERT_EQ(GetMenuItemCount(menu.Get()), 5);
    EXPECT_EQ(GetMenuItemID(menu.Get(), 0), UINT{ID_KEEP_SEARCH_TEXT});
    EXPECT_EQ(GetMenuItemID(menu.Get(), 3), UINT{ID_FILE_FILTER_FIRST});
    EXPECT_EQ(GetMenuItemID(menu.Get(), 4), UINT{ID_FILE_FILTER_FIRST + 1});
    EXPECT_EQ(ItemText(menu.Get(), 3), L"RAW images");
    EXPECT_EQ(ItemText(menu.Get(), 4), L"Not image formats");
    // The check mark is the reverse of the use flag: filter 0 was put in use and shows unchecked,
    // filter 1 is unused and shows checked.
    EXPECT_FALSE(GetMenuState(menu.Get(), 3, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu.Get(), 4, MF_BYPOSITION) & MF_CHECKED);
}

/*
 * Checks the rules for bookmark file names directly, without opening a dialog: which names are
 * proposed for a target, which extension it gets, and which typed names are accepted. The first
 * two tests walk a table and put the target into the trace, so a failure names its case.
 */
#include "dialogs/BookmarkNames.h"

#include <gtest/gtest.h>

#include <cwchar>

#include <string>
#include <vector>

namespace {

// Copies the proposals out in their order, which the comparison then checks too.
std::vector<std::wstring> Candidates(const std::wstring& target)
{
    CSameNamedStrings names;
    AddBookmarkNameCandidates(target, names);
    std::vector<std::wstring> texts;
    for (const auto& name : names)
        texts.push_back(*name);
    return texts;
}

}  // namespace

// Only the last extension is dropped, so b.c.png gives "b.c", and a folder x.y loses its extension
// as well. A wildcard adds no title, just its folder, and a drive root gives nothing.
TEST(BookmarkNames, CandidatesAreTheFileTitleAndItsFolder)
{
    const struct
    {
        const wchar_t* target;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"C:\\pics\\a.jpg", {L"a", L"pics"}},
        {L"C:\\pics\\", {L"pics"}},
        {L"C:\\", {}},
        {L"C:\\x.y\\b.c.png", {L"b.c", L"x"}},
        {L"D:/photos/2024/", {L"2024", L"photos"}},
        {L"C:\\a\\*.jpg", {L"a"}},
        {L"::/a/b", {L"b", L"a"}},
        {L"name", {L"name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.target, c.target + wcslen(c.target)));
        EXPECT_EQ(Candidates(c.target), c.names);
    }
}

// One letter before the colon is a drive and a scheme cannot begin with a digit, so "a:b" and
// "1x:y" become links. Wildcards and targets beginning with "::" become text links only where
// textLinks allows it, else plain links.
TEST(BookmarkNames, OnlyATargetWithAUrlSchemeBecomesAnInternetShortcut)
{
    const struct
    {
        const wchar_t* target;
        bool textLinks;
        const wchar_t* extension;
    } cases[] = {
        {L"http://x/y", true, L".url"},
        {L"file:///C:/pics/a.jpg", true, L".url"},
        {L"ms-settings:display", true, L".url"},
        {L"C:/pics/a.jpg", true, L".lnk"},
        {L"C:\\pics\\a.jpg", true, L".lnk"},
        {L"::/a/b", true, L".txtlnk"},
        {L"::/a/b", false, L".lnk"},
        {L"C:\\pics\\*.jpg", true, L".txtlnk"},
        {L"C:/pics/*.jpg", true, L".txtlnk"},
        {L"C:\\pics\\*.jpg", false, L".lnk"},
        {L"a:b", true, L".lnk"},
        {L"1x:y", true, L".lnk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.target, c.target + wcslen(c.target)) << " " << c.textLinks);
        EXPECT_EQ(GetBookmarkExtension(c.target, c.textLinks), c.extension);
    }
}

TEST(BookmarkNames, PlainFileNamesStayInTheirFolder)
{
    for (const wchar_t* good : {L"a", L"a.b", L"a..b", L".hidden", L"x y"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
    // Names made of dots alone are refused, while dots beside other characters pass, as in "a..b".
    // Separators, colons, wildcards and control characters are refused too.
    for (const wchar_t* bad : {L"..\\x", L"../x", L"a\\b", L"..", L".", L"...", L"C:x", L"a*", L"a?", L"a|b", L"a\"b",
                               L"a<b", L"a>b", L"a\tb"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

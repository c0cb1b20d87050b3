/*
 * Checks the text form of shell locations, which starts with "::" for the desktop and joins the
 * items below it with slashes. The first tests turn id lists into such texts, parse them back and
 * look at the fallbacks for items that cannot be named. The later ones work on texts alone:
 * predicates, relative paths and normalizing.
 */
#include "resources/strings/shell.h"
#include "shell/ShellPath.h"

#include "shell/LocationParser.h"
#include "shell/ShellFolder.h"

#include "ShellTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace shell_test;

namespace {

TEST(ShellPathTest, TheDesktopIsTwoColons)
{
    CItemIDList desktop;
    desktop.SetDesktop();
    EXPECT_EQ(L"::", IDListToShellPath(desktop, kShgdnInFolderParsing));
    // An empty handle is read as the desktop, just like the explicit desktop list.
    EXPECT_EQ(L"::", IDListToShellPath(CItemIDListHandle(), kShgdnInFolderParsing));
    EXPECT_EQ(L"::", GetShellPathLeafName(desktop, SHGDN_INFOLDER));
    EXPECT_EQ(L"::", SpecialFolderToShellPath(CSIDL_DESKTOP, false));
}

TEST(ShellPathTest, AVirtualFolderUnderTheDesktopIsItsClassId)
{
    CItemIDList computer;
    computer.SetComputer();
    const std::wstring text = IDListToShellPath(computer, kShgdnInFolderParsing);
    // The class id is compared without regard to case, since the case of its hex digits carries no
    // meaning.
    EXPECT_EQ(0, _wcsicmp(L"::/::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", text.c_str())) << text;
    // Cutting three characters removes the leading "::/" and leaves the leaf, which begins with
    // two colons of its own.
    EXPECT_EQ(text.substr(3), GetShellPathLeafName(computer, kShgdnInFolderParsing));
    EXPECT_EQ(text, SpecialFolderToShellPath(CSIDL_DRIVES, false));
}

TEST(ShellPathTest, RealFoldersOnBothDrivesGoThereAndBack)
{
    fvt_test::CTempDir onC;
    CUnixTempDir onZ;
    for (const std::filesystem::path& root : {onC.Path(), onZ.Path()}) {
        SCOPED_TRACE(testing::Message() << root);
        const std::filesystem::path folder = root / L"Sub Folder";
        MakeFile(folder / L"Photo.png");
        const CItemIDList list = ListOf(folder / L"Photo.png");
        const std::wstring text = IDListToShellPath(list, kShgdnInFolderParsing);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(0u, text.rfind(L"::/", 0));
        // "/Sub Folder/Photo.png" has 21 characters. The part before it depends on the drive and
        // the temporary folder, so only the tail is compared.
        EXPECT_EQ(L"/Sub Folder/Photo.png", text.substr(text.size() - 21));
        EXPECT_EQ(L"Photo.png", GetShellPathLeafName(list, kShgdnInFolderParsing));
        EXPECT_EQ(text, GetShellPathOrErrorText(list, kShgdnInFolderParsing));

        const CItemIDList back = ParseShellPath(text);
        // The parsed text has to give the same item, not merely a similar name, so the id lists
        // themselves are compared.
        EXPECT_TRUE(::ILIsEqual(list, back));
        EXPECT_EQ((folder / L"Photo.png").wstring(), GetPathFromIDListOrThrow(back));

        const std::wstring shown = GetDisplayPathSafe(list);
        EXPECT_EQ(L"/Photo.png", shown.substr(shown.size() - 10));
    }
}

TEST(ShellPathTest, AnItemThatCannotBeNamedFallsBackToTheErrorText)
{
    fvt_test::CTempDir dir;
    MakeFile(dir.Path() / L"file.txt");
    // A file is no folder: naming anything below it fails to bind.
    CItemIDList list = ListOf(dir.Path() / L"file.txt");
    // Appending the file's own last item gives a list for file.txt inside file.txt, which is well
    // formed but cannot be resolved.
    list.Append(list.GetLastItem());
    EXPECT_EQ(IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT, ThrownId([&] { IDListToShellPath(list, kShgdnInFolderParsing); }));
    EXPECT_EQ(L"(Unknown name)", GetDisplayPathSafe(list));
    // The same failure shows in three ways: IDListToShellPath throws, GetDisplayPathSafe gives a
    // fixed text, and the other two return the error message in place of a path.
    const std::wstring error = GetShellPathOrErrorText(list, kShgdnInFolderParsing);
    EXPECT_EQ(0u, error.rfind(L"Failed to create the shell folder object: ", 0));
    EXPECT_EQ(error, GetShellPathLeafName(list, kShgdnInFolderParsing));
}

TEST(ShellPathTest, PredicatesOnTexts)
{
    EXPECT_TRUE(IsShellPath(L"::"));
    EXPECT_TRUE(IsShellPath(L"::/a"));
    EXPECT_FALSE(IsShellPath(L":"));
    EXPECT_FALSE(IsShellPath(L"C:\\"));
    // Empty text counts as no shell path, and as having no trailing slash.
    EXPECT_TRUE(IsNotShellPath(L""));
    EXPECT_TRUE(EndsWithSlash(L"::/a/"));
    EXPECT_FALSE(EndsWithSlash(L""));
    EXPECT_TRUE(IsUncPath(L"\\\\server"));
    // Two backslashes alone are not enough; a name has to follow them.
    EXPECT_FALSE(IsUncPath(L"\\\\"));

    std::wstring text = L"::/a/";
    // The result tells whether a slash was added, so text that already ends in one returns false
    // and stays as it was.
    EXPECT_FALSE(EnsureTrailingSlash(text));
    EXPECT_EQ(L"::/a/", text);
    text = L"::/a";
    EXPECT_TRUE(EnsureTrailingSlash(text));
    EXPECT_EQ(L"::/a/", text);
}

TEST(ShellPathTest, RelativeTextsBetweenShellTexts)
{
    // The shared count includes the leading "::". From ::/a/b/ to ::/a/c the parts "::" and "a"
    // match, which gives 2; the remaining b becomes one "..", and c follows. Parts match without
    // regard to case, and a trailing slash adds no part.
    const struct {
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* relative;
        int shared;
    } cases[] = {
        {L"::/a/b/", L"::/a/c", L"../c", 2},
        {L"::/a/b", L"::/A/B/c", L"c", 3},
        {L"::/a", L"::/b", L"../b", 1},
        {L"::/a/b", L"::/a/b", L"", 3},
        {L"C:\\a", L"::/a", L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << L" -> " << c.to);
        // Starts with a leftover so that the empty results prove the output is overwritten. Equal
        // paths and unrelated ones both give empty text; only the count, 3 against 0, tells them
        // apart.
        std::wstring relative = L"x";
        EXPECT_EQ(c.shared, MakeRelativeShellPath(relative, c.from, c.to));
        EXPECT_EQ(c.relative, relative);
    }
}

TEST(ShellPathTest, NormalizingRemovesDotsAndParentSteps)
{
    // Each ".." removes the part before it: in ::/a/b/../../c the first drops b, the second drops
    // a, and ::/c remains. The flag says whether the text changed.
    const struct {
        const wchar_t* text;
        const wchar_t* normalized;
        bool changed;
    } cases[] = {
        {L"::/a/./b/../c", L"::/a/c", true},
        {L"::/a/b", L"::/a/b", false},
        {L"::/a/b/../../c", L"::/c", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        std::wstring normalized;
        EXPECT_EQ(c.changed, NormalizeShellPath(normalized, c.text));
        EXPECT_EQ(c.normalized, normalized);
    }
    std::wstring normalized;
    // A leading ".." has no part to remove, so it is an error and is not dropped silently.
    EXPECT_EQ(IDS_FAILED_RESOLVE_RELATIVE_PATH, ThrownId([&] { NormalizeShellPath(normalized, L"../a"); }));

    EXPECT_TRUE(CombineAndNormalizeShellPath(normalized, L"::/a/b/", L"../c"));
    EXPECT_EQ(L"::/a/c", normalized);
}

}  // namespace

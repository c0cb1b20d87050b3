/*
 * Checks how location texts become item ID lists, on real folders and on mock ones. The parse
 * returns the list and fills a CParsePathResult beside it: err holds a message id that is 0 on
 * success, rest the names left unresolved, and trailing a flag that a closing separator sets.
 * Tests on disk build a temporary tree, parse a path in it and turn the list back into a path to
 * compare. Cases that need special folders call ParseComponents with a CMockShellFolder as the
 * root and put the names to parse into rest beforehand. The last two tests cover helpers around
 * the parse: probing, trimming to what exists and bind contexts.
 */
#include "shell/LocationParser.h"

#include "foundation/Path.h"
#include "shell/BindContext.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"

#include "MockShellFolder.h"
#include "ShellTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace shell_test;

namespace {

// Accepts names that do not exist, and ends at an item that is a stream, such as an archive,
// leaving the names behind it in rest.
const UINT kAllowMissingAtStream = kParseDefault | kParseAllowMissing | kParseStopAtStream;

// Builds a queue of the type of CParsePathResult::rest, both to fill it before ParseComponents and
// to compare what is left after a parse.
std::deque<std::wstring> Rest(std::initializer_list<const wchar_t*> names)
{
    return std::deque<std::wstring>(names.begin(), names.end());
}

TEST(LocationParserTest, DesktopTextsEndWithTheTrailingFlag)
{
    // The desktop is the empty list, so an empty list alone does not tell success from failure:
    // the id and rest are checked too. The flag is set even for "::", which has no slash.
    for (const wchar_t* text : {L"::", L"::/"}) {
        SCOPED_TRACE(testing::Message() << text);
        CParsePathResult result;
        const CItemIDList list = ParsePathToIDList(text, kParseDefault, result);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_TRUE(result.rest.empty());
        EXPECT_TRUE(result.trailing);
        EXPECT_EQ(0u, result.err.m_id);
    }
    CParsePathResult result;
    CItemIDList computerFolder;
    computerFolder.SetComputer();
    // The text is made from the item rather than written out, as it is the shell that decides how
    // the computer is named.
    const std::wstring text = IDListToShellPath(computerFolder, kShgdnInFolderParsing) + L"/";
    const CItemIDList computer = ParsePathToIDList(text, kParseDefault, result);
    EXPECT_EQ(0u, result.err.m_id);
    EXPECT_TRUE(computer.IsSingleItem());
    EXPECT_TRUE(result.trailing);
}

TEST(LocationParserTest, ADriveRootResolvesFromTheRootAlone)
{
    CParsePathResult result;
    // The backslash counts twice here: it sets the trailing flag and is also part of the root, so
    // the path comes back with it.
    const CItemIDList list = ParsePathToIDList(L"C:\\", kParseDefault, result);
    EXPECT_EQ(0u, result.err.m_id);
    EXPECT_TRUE(result.trailing);
    EXPECT_TRUE(result.rest.empty());
    EXPECT_EQ(L"C:\\", GetPathFromIDListOrThrow(list));
}

TEST(LocationParserTest, RealPathsOnBothDrivesResolveCompletely)
{
    fvt_test::CTempDir onC;
    CUnixTempDir onZ;
    // The same checks run for a folder on C: and for one on the Unix drive, since the shell may
    // reach the two by different items.
    for (const std::filesystem::path& root : {onC.Path(), onZ.Path()}) {
        SCOPED_TRACE(testing::Message() << root);
        MakeFile(root / L"a" / L"b.txt");
        const std::wstring path = (root / L"a" / L"b.txt").wstring();
        // Starts as true, so the check for false shows that the call wrote the flag.
        bool trailing = true;
        const CItemIDList list = ParseShellPathOrThrow(path, trailing);
        EXPECT_FALSE(trailing);
        EXPECT_EQ(path, GetPathFromIDListOrThrow(list));
        // Two different lists can have the same path, so the items themselves are compared as
        // well.
        EXPECT_TRUE(::ILIsEqual(list, ListOf(path)));

        // Below a root, a closing backslash shows only in the flag: the list is that of the
        // folder, and its path comes back without the backslash.
        const CItemIDList folder = ParseShellPathOrThrow((root / L"a").wstring() + L"\\", trailing);
        EXPECT_TRUE(trailing);
        EXPECT_EQ((root / L"a").wstring(), GetPathFromIDListOrThrow(folder));
    }
}

// The shell's own parser cuts such a path at MAX_PATH: the items are found
// as the listing of their folders names them, and the short form is named
// short all the way.
TEST(LocationParserTest, APathOfMaxPathOrMoreResolvesAsItsFoldersListIt)
{
    const fvt_test::CTempDir temp;
    const std::filesystem::path folder = temp.MakeLongFolder(300);
    MakeFile(folder / L"a.png");

    CParsePathResult result;
    const CItemIDList list = ParsePathToIDList(folder.wstring() + L"\\a.png", kParseDefault, result);
    EXPECT_EQ(0u, result.err.m_id) << result.err.m_text;
    EXPECT_TRUE(result.rest.empty());
    EXPECT_EQ(folder.wstring() + L"\\a.png", GetPathFromIDListOrThrow(list));
    ATL::CComPtr<IShellFolder> parent;
    // Asks the parent folder for the file by its name. Joined to the parent's list, the item found
    // there must equal the parsed list, not merely have the same path.
    ASSERT_EQ(S_OK, BindToFolder(list.CopyParent(), parent));
    CItemIDList listed;
    ASSERT_EQ(S_OK, FindChildByDisplayName(parent, L"a.png", listed, kShgdnInFolderParsing));
    EXPECT_EQ(0, CompareIDLists(list, list.CopyParent().Combine(listed)));
    // The program stores locations as shell texts: they parse back as well.
    EXPECT_EQ(0, CompareIDLists(list, ParseShellPath(IDListToShellPath(list, kShgdnInFolderParsing))));

    // The short form must stay strictly below MAX_PATH, because that limit includes the
    // terminating null. It has to agree with what GetShortFormOfPath answers as a text. A missing
    // name has no short form and is reported with the same id as in a strict parse.
    const CItemIDList shortForm = ParseShortFormOfPath(folder.wstring());
    const std::wstring shortPath = GetPathFromIDListOrThrow(shortForm);
    EXPECT_LT(shortPath.size(), size_t{MAX_PATH});
    EXPECT_EQ(GetShortFormOfPath(folder.wstring()), shortPath);
    EXPECT_EQ(53695u, ThrownId([&] { ParseShortFormOfPath(folder.wstring() + L"\\missing"); }));
}

TEST(LocationParserTest, APathTypedWithSlashesIsSplitAtEverySeparator)
{
    fvt_test::CTempDir dir;
    MakeFile(dir.Path() / L"a" / L"b.txt");
    std::wstring typed = (dir.Path() / L"a" / L"b.txt").wstring();
    // Replaces the separator after the drive too, so not even the root is written in the usual
    // way.
    std::replace(typed.begin(), typed.end(), L'\\', L'/');
    CParsePathResult result;
    const CItemIDList list = ParsePathToIDList(typed, kAllowMissingAtStream, result);
    EXPECT_EQ(0u, result.err.m_id) << result.err.m_text;
    EXPECT_TRUE(result.rest.empty());
    EXPECT_EQ((dir.Path() / L"a" / L"b.txt").wstring(), GetPathFromIDListOrThrow(list));

    // A missing name typed that way still is only a missing name.
    std::wstring missing = typed + L"/../c.txt";
    // The ".." takes away the name before it, although b.txt is a file and not a folder:
    // a/b.txt/../c.txt gives a\c.txt.
    EXPECT_EQ((dir.Path() / L"a" / L"c.txt").wstring(), ShellPathToFileSystemPath(missing));
}

TEST(LocationParserTest, MissingNamesResolveOnlyWhenAllowed)
{
    fvt_test::CTempDir dir;
    // Only the folder "a" is made; new.jpg, x and y stay missing for the whole test.
    std::filesystem::create_directories(dir.Path() / L"a");
    const std::wstring path = (dir.Path() / L"a" / L"new.jpg").wstring();

    CParsePathResult strict;
    // A strict parse does not throw for a missing name. It returns the list of the part that was
    // found, here up to "a", leaves the missing name at the front of rest and quotes it in the
    // message. ParseShellPath throws the same id instead.
    const CItemIDList prefix = ParsePathToIDList(path, kParseDefault, strict);
    EXPECT_EQ(53695u, strict.err.m_id);
    EXPECT_NE(std::wstring::npos, strict.err.m_text.find(L"new.jpg"));
    EXPECT_EQ(Rest({L"new.jpg"}), strict.rest);
    EXPECT_EQ((dir.Path() / L"a").wstring(), GetPathFromIDListOrThrow(prefix));
    EXPECT_EQ(53695u, ThrownId([&] { ParseShellPath(path); }));

    CParsePathResult loose;
    const CItemIDList full = ParsePathToIDList(path, kParseDefault | kParseAllowMissing, loose);
    EXPECT_EQ(0u, loose.err.m_id) << loose.err.m_text;
    EXPECT_TRUE(loose.rest.empty());
    EXPECT_EQ(path, GetPathFromIDListOrThrow(full));

    // Two missing levels in a row are allowed too. Each adds one item to the list of the temporary
    // folder, hence the count plus 2, and parsing creates nothing on disk.
    const CItemIDList folder = ParseShellPath((dir.Path() / L"x" / L"y").wstring(), true);
    EXPECT_EQ(ListOf(dir.Path()).GetItemCount() + 2, folder.GetItemCount());
    EXPECT_EQ((dir.Path() / L"x" / L"y").wstring(), GetPathFromIDListOrThrow(folder));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / L"x"));
}

TEST(LocationParserTest, FileSystemPathsKeepWhatDoesNotExist)
{
    fvt_test::CTempDir dir;
    MakeFile(dir.Path() / L"photos.zip");
    const std::wstring base = dir.Path().wstring();
    // The second case goes on below photos.zip, an existing file, and the third below a folder
    // that does not exist. Both keep the whole path, and a closing backslash in the text stays in
    // the result.
    const struct {
        std::wstring text;
        std::wstring path;
    } cases[] = {
        {base + L"\\photos.zip", base + L"\\photos.zip"},
        {base + L"\\photos.zip\\inner\\a.jpg", base + L"\\photos.zip\\inner\\a.jpg"},
        {base + L"\\new\\deeper\\", base + L"\\new\\deeper\\"},
        {base + L"\\", base + L"\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        EXPECT_EQ(c.path, ShellPathToFileSystemPath(c.text));
    }
}

TEST(LocationParserTest, AUncPathHasTheServerAsItsRoot)
{
    CParsePathResult result;
    // A root that cannot be reached is thrown, unlike a missing name further down, which is
    // recorded in result.err.
    try {
        ParsePathToIDList(L"\\\\no-such-server\\share\\dir", kParseDefault, result);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(53710u, e.m_id);
        const std::wstring root = L"\\\\no-such-server";
        // The message ends with the server alone: its last 16 characters must be the root, so
        // neither "share" nor "dir" may follow.
        EXPECT_EQ(root, e.m_text.substr(e.m_text.size() - root.size()));
    }
}

TEST(LocationParserTest, ParsingStopsAfterAStream)
{
    // Wine's shell shows no archive as a folder, so the archive is a mock.
    CMockShellFolder deeper;
    // The mocks hold borrowed pointers to one another, so the folders that are linked to are
    // declared first and destroyed last.
    CMockShellFolder inner;
    inner.AddChild(L"inner", SFGAO_FOLDER, &deeper);
    CMockShellFolder root;
    // "dir" leads back to the root itself, so photos.zip is found below "dir" without a further
    // mock.
    root.AddChild(L"dir", SFGAO_FOLDER, &root);
    root.AddChild(L"photos.zip", SFGAO_FOLDER | SFGAO_STREAM, &inner);

    CParsePathResult stopped;
    stopped.rest = Rest({L"dir", L"photos.zip", L"inner", L"a.jpg"});
    // The stream itself still counts as parsed: "dir" and "photos.zip" become the two items, while
    // "inner" and "a.jpg" stay in rest. Stopping there is no error.
    const CItemIDList list = ParseComponents(&root, CItemIDList(), kAllowMissingAtStream, false, nullptr, stopped);
    EXPECT_EQ(0u, stopped.err.m_id);
    EXPECT_EQ(Rest({L"inner", L"a.jpg"}), stopped.rest);
    ASSERT_EQ(2u, list.GetItemCount());
    EXPECT_EQ(L"photos.zip", NameOfItem(list.GetLastItem()));

    // Without the stop flag the parse walks through the archive and "inner" into a folder without
    // children, so a.jpg alone is left over as missing.
    CParsePathResult through;
    through.rest = Rest({L"photos.zip", L"inner", L"a.jpg"});
    ParseComponents(&root, CItemIDList(), kParseDefault, false, nullptr, through);
    EXPECT_EQ(53695u, through.err.m_id);
    EXPECT_EQ(Rest({L"a.jpg"}), through.rest);
}

TEST(LocationParserTest, ANameMissingBelowAFolderIsSoughtBelowItsNavigationItem)
{
    // A folder whose item for navigation differs from its parsed item: the
    // case needs a shell extension that Wine does not have.
    CMockShellFolder emptyView;
    CMockShellFolder navigationView;
    navigationView.AddChild(L"x.jpg");
    CMockShellFolder root;
    root.AddChild(L"lib", SFGAO_FOLDER, &emptyView);
    root.AddChild(L"lib-nav", SFGAO_FOLDER, &navigationView);
    // With a navigation context "lib" gives the item "lib-nav", whose folder holds x.jpg. Without
    // one it gives "lib", whose folder is empty.
    root.AddNavigationAlias(L"lib", L"lib-nav");
    ATL::CComPtr<IBindCtx> navigation;
    ASSERT_EQ(S_OK, CreateFolderEnumModeBindCtx(navigation));

    CParsePathResult retried;
    retried.rest = Rest({L"lib", L"x.jpg"});
    // The parse can succeed only by way of lib-nav, as the folder of "lib" has no x.jpg. The list
    // must then start with the navigation item, or it would not lead to the file.
    const CItemIDList list = ParseComponents(&root, CItemIDList(), kParseDefault, false, navigation, retried);
    EXPECT_EQ(0u, retried.err.m_id) << retried.err.m_text;
    EXPECT_TRUE(retried.rest.empty());
    ASSERT_EQ(2u, list.GetItemCount());
    EXPECT_EQ(L"lib-nav", NameOfItem(list.Get()));
    EXPECT_EQ(L"x.jpg", NameOfItem(list.GetLastItem()));

    // With no navigation context there is no second folder to search, so x.jpg is reported
    // missing.
    CParsePathResult plain;
    plain.rest = Rest({L"lib", L"x.jpg"});
    ParseComponents(&root, CItemIDList(), kParseDefault, false, nullptr, plain);
    EXPECT_EQ(53695u, plain.err.m_id);
    EXPECT_EQ(Rest({L"x.jpg"}), plain.rest);
}

TEST(LocationParserTest, AFolderThatCannotBeEnteredStopsTheParse)
{
    CMockShellFolder root;
    // The child has neither SFGAO_FOLDER nor a folder to bind to, so the name is found but nothing
    // below it can be reached.
    root.AddChild(L"file.txt", 0);
    CParsePathResult result;
    result.rest = Rest({L"file.txt", L"below"});
    const CItemIDList list = ParseComponents(&root, CItemIDList(), kParseDefault, false, nullptr, result);
    // The id differs from 53695, that of a missing name. The item found stays in the list, and
    // rest begins with the first name below it.
    EXPECT_EQ(53688u, result.err.m_id);
    EXPECT_EQ(Rest({L"below"}), result.rest);
    EXPECT_EQ(1u, list.GetItemCount());
}

TEST(LocationParserTest, ProbesAndTrimsToWhatExists)
{
    fvt_test::CTempDir dir;
    MakeFile(dir.Path() / L"a" / L"file.txt");
    const std::wstring folder = (dir.Path() / L"a").wstring();

    // The flag tells a folder, which can have places below it, from a file. It is still true from
    // the first call when the file is probed, so the false was written by that second call.
    bool ancestor = false;
    EXPECT_TRUE(ProbeLocation(folder, &ancestor));
    EXPECT_TRUE(ancestor);
    EXPECT_TRUE(ProbeLocation(folder + L"\\file.txt", &ancestor));
    EXPECT_FALSE(ancestor);
    EXPECT_FALSE(ProbeLocation(folder + L"\\missing"));
    EXPECT_TRUE(ProbeLocation(L"::", &ancestor));

    // Nothing has to be cut, so the answer is false and the text stays as it was.
    std::wstring text = folder;
    EXPECT_FALSE(TrimToExistingPath(text, true));
    EXPECT_EQ(folder, text);

    text = folder + L"\\gone\\away";
    EXPECT_TRUE(TrimToExistingPath(text, true));
    EXPECT_EQ(folder + L"\\", text);

    text = folder + L"\\gone\\away";
    EXPECT_TRUE(TrimToExistingPath(text, false));
    EXPECT_EQ(folder, text);

    text = IDListToShellPath(ListOf(folder), kShgdnInFolderParsing);
    const std::wstring shellFolder = text;
    // Shell texts are joined with a slash, and the separator kept is the one the text had.
    text += L"/gone";
    EXPECT_TRUE(TrimToExistingPath(text, true));
    EXPECT_EQ(shellFolder + L"/", text);

    // The desktop exists and has nothing above it to fall back to, so it is left alone.
    text = L"::";
    EXPECT_FALSE(TrimToExistingPath(text, true));
    EXPECT_EQ(L"::", text);
}

TEST(LocationParserTest, BindContextsCarryTheirObjects)
{
    ATL::CComPtr<IBindCtx> context;
    ASSERT_EQ(S_OK, CreateFolderEnumModeBindCtx(context));
    ATL::CComPtr<IUnknown> object;
    // The object travels in the context under a string key and comes back as a plain IUnknown, so
    // the mode interface has to be queried from it. The cast is needed as GetObjectParam takes a
    // non-const string.
    ASSERT_EQ(S_OK, context->GetObjectParam(const_cast<LPOLESTR>(STR_BIND_FOLDER_ENUM_MODE), &object));
    ATL::CComQIPtr<IObjectWithFolderEnumMode> mode(object.p);
    ASSERT_TRUE(mode);
    // Starts with another mode, so FEM_NAVIGATION must come from GetMode.
    FOLDER_ENUM_MODE value = FEM_VIEWRESULT;
    EXPECT_EQ(S_OK, mode->GetMode(&value));
    EXPECT_EQ(FEM_NAVIGATION, value);

    // cFileName has room for MAX_PATH characters with the null, so 300 are cut to 259. The
    // attributes of a folder are 0x10 for a directory plus 0x80 for normal; a file has 0x80 alone.
    const WIN32_FIND_DATAW folderData = MakeMissingItemFindData(std::wstring(300, L'n'), true);
    EXPECT_EQ(DWORD{0x90}, folderData.dwFileAttributes);
    EXPECT_EQ(259u, wcslen(folderData.cFileName));
    EXPECT_NE(0u, folderData.ftLastWriteTime.dwHighDateTime);
    EXPECT_EQ(DWORD{0x80}, MakeMissingItemFindData(L"f", false).dwFileAttributes);

    fvt_test::CTempDir dir;
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, ListOf(dir.Path()));
    CItemIDList ghost;
    // The item is made for a name that is not on disk. The folder must still be able to name it,
    // and no file or folder may appear.
    ASSERT_EQ(S_OK, ParseWithFindData(folder, L"ghost", ghost, true));
    EXPECT_EQ(L"ghost", GetChildDisplayNameOrThrow(folder, ghost, kShgdnInFolderParsing));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / L"ghost"));
}

}  // namespace

/*
 * Pins down the exact behaviour of the path helpers, mostly through tables of input and expected
 * output. The helpers differ on purpose-built edge rows: whether a forward slash counts, whether a
 * trailing separator matters, and what happens to an output argument on failure. Most tests work
 * on text alone, while the last two use a scratch folder on disk. Each row is traced, so a failure
 * names the path concerned.
 */
#include "foundation/Path.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct BoolCase
{
    const wchar_t* path;
    bool expected;
};

// Takes the predicate as a std::function, so one table format serves all the yes-or-no helpers,
// and the name tells them apart in a failure.
void ExpectEach(const char* name, const std::function<bool(const std::wstring&)>& test,
                std::initializer_list<BoolCase> cases)
{
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(testing::Message() << name << " of \"" << testing::PrintToString(std::wstring(c.path)) << "\"");
        EXPECT_EQ(c.expected, test(c.path));
    }
}

TEST(PathTests, DriveAndRootRecognition)
{
    // Only the backslash form counts as a drive root here, with or without the "\\?\" prefix;
    // "C:/" does not.
    ExpectEach("IsDriveRoot", IsDriveRoot,
               {{L"C:\\", true}, {L"\\\\?\\C:\\", true}, {L"C:\\x", false}, {L"C:/", false}, {L"C:", false},
                {L"", false}});
    // The three drive checks are not interchangeable: this one refuses "1:", while the next
    // accepts "1:\" and forward slashes too.
    ExpectEach("IsDriveOnly", IsDriveOnly,
               {{L"C:", true}, {L"abc:", true}, {L"1:", false}, {L"C:\\", false}, {L"", false}});
    ExpectEach("IsDriveOrDriveRoot", IsDriveOrDriveRoot,
               {{L"C:", true}, {L"x:/", true}, {L"1:\\", true}, {L"C:\\a", false}, {L":", false}});
    // A server name alone is still a root, but a server with a share is not, and neither is the
    // empty path.
    ExpectEach("IsRootPath", IsRootPath,
               {{L"\\\\", true}, {L"/", true}, {L"\\/\\", true}, {L"C:", true}, {L"x:/", true},
                {L"\\\\server", true}, {L"\\\\server\\", true}, {L"\\\\server\\share", false},
                {L"\\\\a\\b", false}, {L"C:\\a", false}, {L"", false}, {L"a", false}});
}

TEST(PathTests, RemovePathSeparatorKeepsDriveRoots)
{
    // "C:\" keeps its backslash because "C:" means something else, the current folder on that
    // drive. The protection covers the backslash form only, so "C:/" is cut to "C:" and "/" to
    // nothing.
    const struct
    {
        const wchar_t* in;
        const wchar_t* out;
        bool removed;
    } cases[] = {
        {L"C:\\dir\\", L"C:\\dir", true}, {L"C:\\", L"C:\\", false}, {L"C:/", L"C:", true},
        {L"", L"", false},                {L"/", L"", true},         {L"C:\\dir", L"C:\\dir", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.in)));
        std::wstring path = c.in;
        EXPECT_EQ(c.removed, RemovePathSeparator(path));
        EXPECT_EQ(c.out, path);
    }
}

TEST(PathTests, SplitFileNameKeepsTheSeparatorOnThePath)
{
    // The path is input and output at once: it keeps everything up to and including the last
    // separator of either kind, and the rest moves to name.
    const struct
    {
        const wchar_t* in;
        const wchar_t* path;
        const wchar_t* name;
        bool result;
    } cases[] = {
        {L"C:\\dir\\file.txt", L"C:\\dir\\", L"file.txt", true},
        {L"C:\\dir\\", L"C:\\dir\\", L"", true},
        {L"file.txt", L"", L"file.txt", true},
        {L"a/b", L"a/", L"b", true},
        {L"", L"", L"unchanged", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.in)));
        std::wstring path = c.in;
        // Preset to show that an empty path returns false without touching the name, while
        // "C:\dir\" succeeds and empties it.
        std::wstring name = L"unchanged";
        EXPECT_EQ(c.result, SplitFileName(path, name));
        EXPECT_EQ(c.path, path);
        EXPECT_EQ(c.name, name);
    }
}

TEST(PathTests, FileNameTitleAndExtension)
{
    // The last dot of the file name splits it, so "archive.tar.gz" gives "archive.tar" and "gz",
    // and ".config" has an empty title. A dot in a folder name does not count.
    const struct
    {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* title;
        const wchar_t* ext;
        bool result;
    } cases[] = {
        {L"C:\\a.b\\c", L"c", L"c", L"", true},
        {L"archive.tar.gz", L"archive.tar.gz", L"archive.tar", L"gz", true},
        {L"D:\\x\\.config", L".config", L"", L"config", true},
        {L"name.", L"name.", L"name", L"", true},
        {L"C:\\dir\\", L"", L"old title", L"old ext", false},
        {L"C:/dir/photo.JPG", L"photo.JPG", L"photo", L"JPG", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        std::wstring name;
        EXPECT_EQ(c.result, GetFileName(c.path, name));
        EXPECT_EQ(c.name, name);
        // Old values make the failing row visible: for a path without a file name, title and
        // extension must stay as they were.
        std::wstring title = L"old title";
        std::wstring ext = L"old ext";
        EXPECT_EQ(c.result, SplitFileTitle(c.path, title, ext));
        EXPECT_EQ(c.title, title);
        EXPECT_EQ(c.ext, ext);
        std::wstring extOnly = L"old ext";
        EXPECT_EQ(c.result, GetFileExt(c.path, extOnly));
        EXPECT_EQ(c.ext, extOnly);
    }
}

TEST(PathTests, SplitFirstPathElementSplitsAtTheFirstBackslashOnly)
{
    std::wstring rest = L"old";
    EXPECT_EQ(L"a", SplitFirstPathElement(L"a\\b\\c", rest));
    EXPECT_EQ(L"b\\c", rest);
    // Without a backslash the whole text is the first element and the rest is emptied, since a
    // forward slash does not split.
    EXPECT_EQ(L"a/b", SplitFirstPathElement(L"a/b", rest));
    EXPECT_EQ(L"", rest);

    std::wstring same = L"x\\y";
    // Input and output may be the same string, so the helper must not overwrite its source before
    // it has taken the first element.
    EXPECT_EQ(L"x", SplitFirstPathElement(same, same));
    EXPECT_EQ(L"y", same);
}

TEST(PathTests, JoiningNames)
{
    // No backslash is put after an empty path, a colon or an existing separator, so "C:" and "x"
    // give the drive-relative "C:x". An empty name still gets the backslash: "C:\Data" becomes
    // "C:\Data\".
    const struct
    {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* result;
    } appendCases[] = {
        {L"", L"x", L"x"},           {L"C:", L"x", L"C:x"},           {L"C:\\Data", L"", L"C:\\Data\\"},
        {L"C:\\a\\", L"b", L"C:\\a\\b"}, {L"C:/a/", L"b", L"C:/a/b"}, {L"C:\\a", L"b", L"C:\\a\\b"},
    };
    for (const auto& c : appendCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        std::wstring path = c.path;
        EXPECT_EQ(c.result, AppendBackslash(path, c.name));
        std::wstring fromText = c.path;
        // The overload for std::wstring has to agree with the one for plain text.
        EXPECT_EQ(c.result, AppendBackslash(fromText, std::wstring(c.name)));
    }

    // Unlike AppendBackslash, this puts a separator after a bare "C:" and adds none when the name
    // is empty. If both sides bring a separator, one is dropped; if only the name does, its own is
    // kept, as in "C:\a/b".
    const struct
    {
        const wchar_t* folder;
        const wchar_t* name;
        wchar_t separator;
        const wchar_t* result;
    } combineCases[] = {
        {L"C:\\a\\", L"\\b", L'\\', L"C:\\a\\b"}, {L"C:\\a", L"/b", L'\\', L"C:\\a/b"},
        {L"C:\\a", L"b", L'/', L"C:\\a/b"},       {L"C:", L"x", L'\\', L"C:\\x"},
        {L"", L"\\b", L'\\', L"\\b"},             {L"C:\\a", L"", L'\\', L"C:\\a"},
    };
    for (const auto& c : combineCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder) + L" + " + c.name));
        EXPECT_EQ(c.result, CombinePath(c.folder, c.name, c.separator));
        std::wstring folder = c.folder;
        // The in-place form must give the same result as CombinePath.
        AppendPath(folder, c.name, c.separator);
        EXPECT_EQ(c.result, folder);
    }
}

TEST(PathTests, Comparisons)
{
    // The two comparisons ignore different things. IsSamePathNoCase ignores case and one trailing
    // backslash but tells "\" from "/"; IsSamePath treats the slashes alike but keeps case and the
    // trailing separator. The accented pair shows that letters outside ASCII are not folded.
    const struct
    {
        const wchar_t* a;
        const wchar_t* b;
        bool sameNoCase;
        bool same;
    } cases[] = {
        {L"C:\\Data", L"c:\\data\\", true, false}, {L"C:\\Data\\", L"C:\\Data/", false, true},
        {L"C:", L"C:\\", true, false},             {L"", L"", true, true},
        {L"a", L"a\\\\", false, false},            {L"a\\b", L"a/b", false, true},
        {L"A\\b", L"a/b", false, false},           {L"\u00C9", L"\u00E9", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.a) + L" vs " + c.b));
        EXPECT_EQ(c.sameNoCase, IsSamePathNoCase(c.a, c.b));
        // Swapping the arguments must not change the answer, even when just one path ends in a
        // backslash.
        EXPECT_EQ(c.sameNoCase, IsSamePathNoCase(c.b, c.a));
        EXPECT_EQ(c.same, IsSamePath(c.a, c.b));
    }

    EXPECT_TRUE(EndsWithNoCase(L"photo.JPG", L".jpg"));
    EXPECT_TRUE(EndsWithNoCase(L"x", L""));
    // The ending is longer than the text, so a check that subtracts the lengths first would
    // underflow.
    EXPECT_FALSE(EndsWithNoCase(L"jpg", L".jpg"));
}

TEST(PathTests, IsInFolderPath)
{
    // A folder contains itself, and case is ignored. The match must end at a backslash, so "C:\ab"
    // is not inside "C:\a". One trailing backslash on the folder is accepted but two are not, and
    // an empty folder contains nothing.
    const struct
    {
        const wchar_t* folder;
        const wchar_t* path;
        bool inside;
    } cases[] = {
        {L"C:\\a\\", L"C:\\A", true}, {L"C:\\A", L"C:\\a\\b", true}, {L"C:\\a", L"C:\\ab", false},
        {L"\\", L"\\x\\y", true},     {L"\\", L"x", false},          {L"", L"C:\\a", false},
        {L"C:\\a", L"", false},       {L"C:\\a\\\\", L"C:\\a\\b", false}, {L"C:\\a", L"C:/a/b", false},
        {L"C:/a", L"c:/A\\b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder) + L" / " + c.path));
        EXPECT_EQ(c.inside, IsInFolderPath(c.folder, c.path));
    }
}

TEST(PathTests, CollectFileNamesKeepsFirstOfEachNameIgnoringCase)
{
    const CPathList paths = {L"C:\\a\\X.jpg", L"D:\\x.JPG", L"E:\\dir\\", L"F:\\y.png"};
    // The old entry shows that the list is replaced, not added to.
    CPathList names = {L"stale"};
    CollectFileNames(paths, names);
    // "x.JPG" repeats "X.jpg" apart from case, so the first spelling stays, and "E:\dir\" has no
    // file name to give.
    EXPECT_EQ((CPathList{L"X.jpg", L"y.png"}), names);
    EXPECT_TRUE(ContainsPath(paths, L"c:\\A\\x.JPG"));
    // The whole path must match, so a folder that holds a listed file does not count.
    EXPECT_FALSE(ContainsPath(paths, L"C:\\a"));
}

TEST(GetNearestExistingPath, WalksUpToAnExistingFolderOrRoot)
{
    const fvt_test::CTempDir temp;
    const std::wstring root = temp.Path().wstring();
    const std::wstring file = temp.WriteFile(L"sub\\file.txt", "x");
    // A path that exists comes back without its trailing backslash, and a file counts as well as a
    // folder. The climb follows both kinds of slash and keeps the spelling it was given. It ends
    // at the drive root, so "C:" becomes "C:\", while a relative path with nothing existing gives
    // an empty text.
    const struct
    {
        std::wstring path;
        std::wstring nearest;
    } cases[] = {
        {root + L"\\sub\\", root + L"\\sub"},
        {file, file},
        {file + L"\\below", file},
        {root + L"\\sub\\no\\such\\dir", root + L"\\sub"},
        {root + L"/sub/no/such", root + L"/sub"},
        {L"", L""},
        {L"C:", L"C:\\"},
        {L"Q:\\no\\such\\dir", L"Q:\\"},
        {L"no-such-relative\\part", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(c.nearest, GetNearestExistingPath(c.path));
    }
}

// A path of MAX_PATH characters or more is made whole and given a short
// form that the shell can take, where the old fixed buffers left it as typed.
TEST(LongPaths, GetTheirFullAndShortForms)
{
    const fvt_test::CTempDir temp;
    const std::wstring folder = temp.MakeLongFolder(300);
    // Confirms that the folder is really beyond MAX_PATH, which is 260; otherwise the checks below
    // would prove nothing.
    ASSERT_GE(folder.size(), 300u);

    // The folder "gone" is never created, so ".." has to be resolved on the text without looking
    // at the disk.
    EXPECT_EQ(GetFullPathOrText(folder + L"\\gone\\..\\photo.png"), folder + L"\\photo.png");
    EXPECT_EQ(GetFullPathOrText(L""), L"");

    const std::wstring shortForm = GetShortFormOfPath(folder);
    // Needs a volume that makes short names; without them the path could not drop below the limit.
    EXPECT_LT(shortForm.size(), size_t{MAX_PATH});
    // The buffer has room for the longest path Windows handles.
    std::wstring longForm(32768, L'\0');
    // On success the call returns the length without the terminator, so the resize trims the
    // buffer to the text. On failure it returns 0, and the empty result fails the comparison.
    longForm.resize(::GetLongPathNameW(shortForm.c_str(), longForm.data(), static_cast<DWORD>(longForm.size())));
    EXPECT_EQ(longForm, folder);
    // Only existing items have short names, so the existing folder is shortened and the remaining
    // names are appended as typed.
    EXPECT_EQ(GetShortFormOfPath(folder + L"\\missing\\photo.png"), shortForm + L"\\missing\\photo.png");
    // No part of this path exists, so it comes back unchanged.
    EXPECT_EQ(GetShortFormOfPath(L"no-such-relative\\part"), L"no-such-relative\\part");
}

}  // namespace

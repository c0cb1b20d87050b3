/*
 * Tests writing, reading and resolving shortcut files. A link is written by WriteShellLink, or
 * built from CreateShellLink, a setter and SaveShellLink; Resolve then reads the file back and
 * gives a target plus a sub path for what lies inside an archive or a virtual place. The string
 * helpers NormalizeLinkTarget and SplitAtExistingFile are run on tables of paths and then one
 * after the other. The last test nests CLinkChainGuard objects, which end a chain of links that
 * returns to a link still being followed or grows too long.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"
#include "shell/LinkTarget.h"
#include "shell/ShellLink.h"

#include "ShellTestSupport.h"
#include "shell/ShellFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace shell_test;

namespace {

// Holds both outputs of ResolveLinkTarget. The sub path is empty when the link points at the
// target itself; otherwise it names what lies below the target, with / between the names, as in
// a/b.jpg.
struct Resolved
{
    std::wstring target;
    std::wstring subPath;
};

Resolved Resolve(const std::wstring& link, const std::wstring& specialName = L"", bool fix = false)
{
    // Both strings start with old text, so a call that leaves one of them untouched fails the
    // checks, above all those for an empty sub path.
    Resolved result{L"stale", L"stale"};
    ResolveLinkTarget(result.target, result.subPath, link, specialName, fix);
    return result;
}

TEST(ShellLinkTest, LinksToAFolderAndAFileResolveToThem)
{
    fvt_test::CTempDir dir;
    const std::wstring folder = dir / L"pictures";
    std::filesystem::create_directory(folder);
    const std::wstring file = dir / L"photo.jpg";
    MakeFile(file);
    for (const std::wstring& target : {folder, file}) {
        SCOPED_TRACE(testing::Message() << target);
        // The ending is added to the whole name, as in photo.jpg.lnk, so the link lies beside its
        // target and doesn't replace it.
        const std::wstring link = target + L".lnk";
        WriteShellLink(link, target);
        EXPECT_EQ(target, ReadShellLinkPath(link));
        const Resolved resolved = Resolve(link);
        EXPECT_EQ(target, resolved.target);
        EXPECT_EQ(L"", resolved.subPath);
    }
}

TEST(ShellLinkTest, StringsOfTheLinkObjectRoundTrip)
{
    fvt_test::CTempDir dir;
    const std::wstring target = dir / L"tool.exe";
    MakeFile(target);
    const std::wstring link = dir / L"tool.lnk";
    WriteShellLink(link, target, L"/x \"a b\"");

    // A new link object is loaded from the file, so the arguments can only come from what was
    // saved. The quotes and the space must survive because the arguments are kept as one string.
    ATL::CComPtr<IShellLinkW> loaded;
    LoadShellLink(loaded, link);
    std::wstring arguments;
    GetShellLinkArgumentsOrThrow(loaded, arguments);
    EXPECT_EQ(L"/x \"a b\"", arguments);
    // Set and read back on the loaded object without saving, so this checks the setter and getter
    // alone and leaves the file as it was.
    SetShellLinkWorkingDirectoryOrThrow(loaded, dir.Path().wstring());
    std::wstring folder;
    GetShellLinkWorkingDirectoryOrThrow(loaded, folder);
    EXPECT_EQ(dir.Path().wstring(), folder);
    CItemIDList list;
    // The target was given as a path, yet the link must also yield an item ID list that leads to
    // the same file.
    GetShellLinkIDListOrThrow(loaded, list);
    EXPECT_EQ(target, GetPathFromIDListOrThrow(list));
}

TEST(ShellLinkTest, ANullLinkIsRefusedWithoutCallingIt)
{
    std::wstring text;
    CItemIDList list;
    // The plain forms answer E_HANDLE for a null link. The throwing forms below replace that code
    // with an id that says which step failed.
    EXPECT_EQ(E_HANDLE, GetShellLinkIDList(nullptr, list));
    EXPECT_EQ(E_HANDLE, GetShellLinkArguments(nullptr, text));
    EXPECT_EQ(E_HANDLE, SetShellLinkPath(nullptr, L"C:\\"));
    EXPECT_EQ(E_HANDLE, SetShellLinkShowCmd(nullptr, SW_SHOW));
    EXPECT_EQ(IDS_FAILED_SET_SHORTCUT_PATH, ThrownId([] { SetShellLinkPathOrThrow(nullptr, L"C:\\"); }));
    EXPECT_EQ(IDS_FAILED_SET_SHORTCUT_SHOW_COMMAND, ThrownId([] { SetShellLinkShowCmdOrThrow(nullptr, SW_SHOW); }));
    // Saving a null link is reported as an object that was not created, not as a failed write.
    EXPECT_EQ(IDS_COM_OBJECT_NOT_CREATED, ThrownId([] { SaveShellLink(nullptr, L"C:\\x.lnk"); }));
}

TEST(ShellLinkTest, FilesThatAreNoShortcutCannotBeLoaded)
{
    fvt_test::CTempDir dir;
    const std::wstring fake = dir.WriteFile(L"fake.lnk", "not a shortcut");
    const std::wstring missing = dir / L"missing.lnk";
    // Wrong content and a missing file end in the same id, so the text has to name the link for
    // the two to be told apart.
    for (const std::wstring& link : {fake, missing}) {
        SCOPED_TRACE(testing::Message() << link);
        try {
            Resolve(link);
            FAIL() << "no exception";
        } catch (const my::CException& e) {
            EXPECT_EQ(IDS_FAILED_READ_FILE, e.m_id);
            EXPECT_NE(std::wstring::npos, e.m_text.find(link));
        }
    }
}

TEST(ShellLinkTest, AVirtualPlaceResolvesToTheNamesOfItsItems)
{
    CItemIDList controls;
    ASSERT_TRUE(SUCCEEDED(controls.FromSpecialFolder(CSIDL_CONTROLS)));
    ASSERT_EQ(2u, controls.GetItemCount());  // My Computer, Control Panel
    ATL::CComPtr<IShellFolder> desktop;
    GetDesktopFolderOrThrow(desktop);
    // An item can be named only by the folder that directly holds it. The first item is therefore
    // asked of the desktop and the last one of the computer folder, which has to be bound first.
    const CItemIDList computerItem = controls.CloneFirstItem();
    ATL::CComPtr<IShellFolder> computer;
    BindToFolderOrThrow(computer, computerItem);
    // The expected names are read from the shell because they depend on the language of the
    // system.
    const std::wstring top = GetChildDisplayNameOrThrow(desktop, computerItem, SHGDN_INFOLDER);
    const std::wstring below = GetChildDisplayNameOrThrow(computer, controls.GetLastItem(), SHGDN_INFOLDER);

    fvt_test::CTempDir dir;
    const std::wstring link = dir / L"controls.lnk";
    ATL::CComPtr<IShellLinkW> created;
    CreateShellLink(created);
    // The link gets a list and no path, since a virtual place has no file system path to store.
    SetShellLinkIDListOrThrow(created, controls);
    SaveShellLink(created, link);

    const Resolved resolved = Resolve(link);
    // The first item of the list gives the target, and the item below it goes into the sub path.
    EXPECT_EQ(top, resolved.target);
    EXPECT_EQ(below, resolved.subPath);
}

// A stored zip holding a/b.jpg, so that the archive is real.
void WriteZip(const std::wstring& path)
{
    // The sizes, the CRC and the offset fit exactly this name and content. Changing either means
    // working all of them out again.
    const unsigned char zip[] = {
        // local header of "a/b.jpg", stored, CRC of "x"
        0x50, 0x4B, 0x03, 0x04, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x83, 0x16, 0xDC, 0x8C, 1, 0, 0, 0, 1, 0, 0, 0,
        7, 0, 0, 0, 'a', '/', 'b', '.', 'j', 'p', 'g', 'x',
        // central directory
        0x50, 0x4B, 0x01, 0x02, 0x14, 0, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x83, 0x16, 0xDC, 0x8C, 1, 0, 0, 0, 1, 0,
        0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', '/', 'b', '.', 'j', 'p', 'g',
        // end of central directory: one entry, 53 bytes at offset 38
        0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 1, 0, 1, 0, 53, 0, 0, 0, 38, 0, 0, 0, 0, 0};
    // Binary mode keeps line feed bytes in the array from being widened to two bytes. The
    // temporary stream closes at the end of the statement, so the archive is complete when the
    // function returns.
    std::ofstream(std::filesystem::path(path), std::ios::binary).write(reinterpret_cast<const char*>(zip), sizeof(zip));
}

TEST(ShellLinkTest, ALinkIntoAZipSplitsAtTheArchive)
{
    fvt_test::CTempDir dir;
    const std::wstring zip = dir / L"y.zip";
    WriteZip(zip);
    const std::wstring link = dir / L"entry.lnk";
    // Wine's shell has no zip folders: the path route of a link without a list.
    ATL::CComPtr<IShellLinkW> created;
    CreateShellLink(created);
    // The path runs on through the archive, which is a file, so no file on disk bears this name.
    // Resolving has to find where the real file ends: y.zip is the target, and the rest becomes
    // a/b.jpg.
    SetShellLinkPath(created, zip + L"\\a\\b.jpg");
    SaveShellLink(created, link);

    const Resolved resolved = Resolve(link);
    EXPECT_EQ(zip, resolved.target);
    EXPECT_EQ(L"a/b.jpg", resolved.subPath);
}

TEST(ShellLinkTest, NormalizeStripsTheSpecialNameAndFixesFullWidthEndings)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* specialName;
        // Turns on the repair of an ending typed in full-width capitals: all three letters must be
        // there, and they become a plain small lnk. With the flag off, or with only two of the
        // letters, the path stays as it is.
        bool fix;
        const wchar_t* expected;
    } cases[] = {
        {L"D:\\pics\\^", L"^", false, L"D:\\pics\\"},
        {L"D:\\pics\\FIRST", L"first", false, L"D:\\pics\\"},
        {L"D:\\pics^", L"^", false, L"D:\\pics^"},
        {L"D:\\pics\\^", L"", false, L"D:\\pics\\^"},
        {L"", L"^", true, L""},
        {L"a.\xFF2C\xFF2E\xFF2B", L"", true, L"a.lnk"},
        {L"a.\xFF2C\xFF2E\xFF2B", L"", false, L"a.\xFF2C\xFF2E\xFF2B"},
        {L"a.\xFF4C\xFF4E\xFF4B", L"", true, L"a.\xFF4C\xFF4E\xFF4B"},  // small letters stay
        {L".\xFF2C\xFF2E", L"", true, L".\xFF2C\xFF2E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " / " << c.specialName);
        std::wstring path = c.path;
        NormalizeLinkTarget(path, c.specialName, c.fix);
        EXPECT_EQ(c.expected, path);
    }
}

// The path is cut at the first prefix that is an existing file; an existing folder doesn't count.
// The parts behind the cut go in front of the names already there, so y.zip/a/ with deeper gives
// a, deeper. Doubled and trailing separators make no empty names. When no file is found, both
// values stay unchanged, down to a trailing separator.
TEST(ShellLinkTest, SplitStopsAtTheFirstExistingPrefix)
{
    fvt_test::CTempDir dir;
    const std::wstring zip = dir / L"y.zip";
    WriteZip(zip);
    std::filesystem::create_directory(dir.Path() / L"folder");
    struct Case
    {
        std::wstring path;
        std::vector<std::wstring> names;
        std::wstring expectedPath;
        std::vector<std::wstring> expectedNames;
    } cases[] = {
        {zip + L"\\a\\b.jpg", {}, zip, {L"a", L"b.jpg"}},
        {zip + L"/a/", {L"deeper"}, zip, {L"a", L"deeper"}},
        {zip + L"\\a\\\\b", {}, zip, {L"a", L"b"}},
        {zip, {}, zip, {}},
        {dir / L"folder\\missing\\x", {}, dir / L"folder\\missing\\x", {}},
        {dir / L"folder\\", {}, dir / L"folder\\", {}},
        {L"Q:\\none\\y.zip\\a", {}, L"Q:\\none\\y.zip\\a", {}},
        {L"\\\\server\\share\\a", {}, L"\\\\server\\share\\a", {}},
        {L"", {}, L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path);
        std::wstring path = c.path;
        // Path and names are both input and output of the call, so each case works on copies.
        std::vector<std::wstring> names = c.names;
        SplitAtExistingFile(path, names);
        EXPECT_EQ(c.expectedPath, path);
        EXPECT_EQ(c.expectedNames, names);
    }
}

TEST(ShellLinkTest, SpecialNameInsideAnArchiveLeavesNoSeparator)
{
    fvt_test::CTempDir dir;
    const std::wstring zip = dir / L"y.zip";
    WriteZip(zip);
    std::wstring path = zip + L"\\a\\^";
    std::vector<std::wstring> names;
    // The order matters: y.zip\a\^ first becomes y.zip\a\, and the split then yields y.zip and the
    // single name a, as the separator left at the end adds no name.
    NormalizeLinkTarget(path, L"^", false);
    SplitAtExistingFile(path, names);
    EXPECT_EQ(zip, path);
    EXPECT_EQ(std::vector<std::wstring>{L"a"}, names);
}

TEST(ShellLinkTest, AChainThatComesBackToItselfEnds)
{
    const std::function<void(int)> follow = [&](int depth) {
        // The names run 0, 1, 2, 0, so the guard at depth 3 is the first to repeat a link, and the
        // guard for that link is still alive on the stack. Its constructor has to throw, as
        // nothing else ends this recursion.
        CLinkChainGuard guard(L"C:\\links\\" + std::to_wstring(depth % 3) + L".lnk");
        follow(depth + 1);
    };
    try {
        follow(0);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FAILED_RESOLVE_SHORTCUT, e.m_id);
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CANT_RESOLVE_FILENAME), e.m_hr);
        EXPECT_NE(std::wstring::npos, e.m_text.find(L"C:\\links\\0.lnk"));
    }

    // No name repeats here, so only a limit on the length of the chain can stop it, and it must do
    // so before the stack runs out.
    const std::function<int(int)> longChain = [&](int depth) {
        CLinkChainGuard guard(L"C:\\chain\\" + std::to_wstring(depth) + L".lnk");
        return longChain(depth + 1);
    };
    EXPECT_EQ(IDS_FAILED_RESOLVE_SHORTCUT, ThrownId([&] { longChain(0); }));

    // Guards that went free nothing; the same link may be followed again.
    CLinkChainGuard first(L"C:\\links\\0.lnk");
    // A different link may be followed while first is alive; ThrownId gives 0 when nothing is
    // thrown.
    EXPECT_EQ(0u, ThrownId([] { CLinkChainGuard other(L"C:\\links\\1.lnk"); }));
}

}  // namespace

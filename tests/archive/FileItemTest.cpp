/*
 * Tests how file items, plain files as well as entries of archives, are compared, named, described
 * and opened as streams. Small helpers build the items over real files in a temporary folder, and
 * scripted factories stand in for archivers, logging what they were asked so that a test can check
 * the route a read took. The two tests that read an entry through its own factory empty the
 * process-wide set of open archivers before and after, since it outlives a single test. Expected
 * failures are checked by the message ID of what was thrown.
 */
#include "ArchiveTestSupport.h"
#include "ScriptedArchiver.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"

#include "archive/FileItem.h"
#include "archive/OpenArchivers.h"
#include "shell/ShellLink.h"
#include "support/StreamKind.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <cwchar>
#include <utility>

using namespace archive_test;

namespace {

using fvt_test::IsMemoryStream;

std::shared_ptr<CFileItem> PlainItem(const std::wstring& path)
{
    auto item = std::make_shared<CFileItem>();
    item->SetIDList(ListOf(path));
    return item;
}

// Every entry made here has index 0, so two of them can differ only by archive and entry path.
std::shared_ptr<CArchiveItem> EntryItem(const std::wstring& archivePath, const std::wstring& entry)
{
    auto item = std::make_shared<CArchiveItem>();
    item->SetIDList(ListOf(archivePath));
    item->SetEntryPath(entry);
    item->SetIndex(0);
    return item;
}

// A factory whose archivers give every entry the same bytes.
std::shared_ptr<CScriptedFactory> EntryBytesFactory()
{
    auto factory = std::make_shared<CScriptedFactory>(L"Zip", CFactoryScript{});
    factory->Log()->streamBytes = "entry bytes";
    return factory;
}

// Comparisons promise a sign, not a size: wcscmp may return any negative or positive number, so
// results are reduced to -1, 0 or 1 before they are checked.
int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

}  // namespace

TEST(FileItemTest, NewItemIsEmpty)
{
    const CFileItem item;
    EXPECT_FALSE(item.IsArchiveItem());
    EXPECT_TRUE(item.GetIDList().IsNull());
    EXPECT_EQ(item.GetFlags(), 0u);
    EXPECT_EQ(item.GetSize(), 0);
    // The two halves are combined so that one check fails if either is not zero.
    EXPECT_EQ(item.GetTime().dwLowDateTime | item.GetTime().dwHighDateTime, 0u);
    EXPECT_EQ(item.GetFactory(), nullptr);
}

TEST(FileItemTest, SetFolderTogglesOnlyItsBit)
{
    CFileItem item;
    item.SetFolder(true);
    EXPECT_TRUE(item.IsFolder());
    item.SetFolder(false);
    // Checks the whole flag word rather than the folder bit, so a stray bit left by either call
    // would show.
    EXPECT_EQ(item.GetFlags(), 0u);
}

TEST(FileItemTest, ComparesByShellOrderWithAncestorsFirst)
{
    fvt_test::CTempDir dir;
    const std::wstring inner = dir.WriteFile(L"sub\\x.jpg", "x");
    const std::wstring other = dir.WriteFile(L"y.jpg", "y");
    const auto folder = PlainItem(dir / L"sub");
    const auto file = PlainItem(inner);
    const auto same = PlainItem(inner);
    const auto sibling = PlainItem(other);
    // Has no ID list: it must sort before an item that has one, and equal another without one.
    const CFileItem unlisted;

    EXPECT_EQ(file->Compare(*same), 0);
    EXPECT_EQ(Sign(folder->Compare(*file)), -1);
    EXPECT_EQ(Sign(file->Compare(*folder)), 1);
    // Which of the two comes first is left open here; swapping them must only reverse the sign.
    EXPECT_EQ(Sign(folder->Compare(*sibling)), -Sign(sibling->Compare(*folder)));
    EXPECT_EQ(Sign(unlisted.Compare(*file)), -1);
    EXPECT_EQ(Sign(file->Compare(unlisted)), 1);
    EXPECT_EQ(unlisted.Compare(CFileItem()), 0);
}

TEST(FileItemTest, ArchiveEntryAndPlainItemAgreeBothWaysRound)
{
    fvt_test::CTempDir dir;
    const std::wstring archive = dir.WriteFile(L"a.zip", "PK");
    const std::wstring plain = dir.WriteFile(L"b.jpg", "x");
    const auto entry = EntryItem(archive, L"x.jpg");
    const auto file = PlainItem(plain);
    const auto archiveFile = PlainItem(archive);

    // By name a.zip would come before b.jpg, yet the entry sorts after the file, so being an entry
    // outweighs the archive's name. It also sorts after its own archive, and each check is
    // repeated with the sides swapped.
    EXPECT_EQ(Sign(entry->Compare(*file)), 1);
    EXPECT_EQ(Sign(file->Compare(*entry)), -1);
    EXPECT_EQ(Sign(entry->Compare(*archiveFile)), 1);
    EXPECT_EQ(Sign(archiveFile->Compare(*entry)), -1);
}

TEST(FileItemTest, EntriesCompareLevelByLevel)
{
    struct CCase
    {
        const wchar_t* first;
        const wchar_t* second;
        int expected;
    };
    // Either slash separates levels, and a folder comes before a file of the same level: dir/x.png
    // precedes a.png. Numbers count by value, so p2 precedes p10. Empty names are levels too: in
    // a//b.jpg the second level is an unnamed folder, which goes before the file b.jpg of the
    // other path.
    const CCase cases[] = {
        {L"dir/x.png", L"a.png", -1},
        {L"a.png", L"dir/x.png", 1},
        {L"p2.jpg", L"p10.jpg", -1},
        // Two files of one zip: never the same entry.
        {L"A.jpg", L"a.jpg", -1},
        {L"a.jpg", L"A.jpg", 1},
        {L"a\\b.jpg", L"a/b.jpg", 0},
        {L"a/b/c.jpg", L"a/d.jpg", -1},
        {L"a/z.jpg", L"b/a.jpg", -1},
        {L"x2/a.jpg", L"x10/a.jpg", -1},
        {L"same.jpg", L"same.jpg", 0},
        {L"dir/sub/x.jpg", L"dir/sub/y.jpg", -1},
        {L"dir/sub2/x.jpg", L"dir/sub10/a.jpg", -1},
        {L"a/z.jpg", L"ab/a.jpg", -1},
        // Equal lengths, other characters: still told apart.
        {L"Dir/x.jpg", L"dir/x.jpg", -1},
        {L"a/", L"a/b.jpg", -1},
        {L"/a.jpg", L"a.jpg", -1},
        {L"a//b.jpg", L"a/b.jpg", -1},
        {L"a\\b/c.jpg", L"a/b\\c.jpg", 0},
    };
    fvt_test::CTempDir dir;
    // Two bytes are no readable zip, so the order has to come from the paths, without reading the
    // archive.
    const std::wstring archive = dir.WriteFile(L"a.zip", "PK");
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "first: " << c.first << ", second: " << c.second);
        const auto first = EntryItem(archive, c.first);
        const auto second = EntryItem(archive, c.second);
        EXPECT_EQ(Sign(first->CompareEntry(*second)), c.expected);
        // Both entries lie in one archive, so the full comparison must come down to the same
        // answer as the entry paths alone.
        EXPECT_EQ(Sign(first->Compare(*second)), c.expected);
    }
}

// Names of one folder compare from where their common text leaves off: the
// order must be the platform's natural order of the whole names, with their
// exact characters as the tie-break.
TEST(FileItemTest, NamesWithCommonTextCompareAsTheWholeNames)
{
    // Several pairs split inside a number. After the common a1, a19 and a1000 leave 9 and 000,
    // which alone would put a19 last; as whole names 19 is less than 1000 and it comes first. The
    // comparison therefore has to take in the digits before the split.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"img9.jpg", L"img10.jpg"},       {L"img000123.jpg", L"img045678.jpg"}, {L"a12b", L"a1b"},
        {L"x01.jpg", L"x1.jpg"},           {L"x001", L"x01"},                    {L"IMG_1234.JPG", L"img_1234.jpg"},
        {L"p1q2", L"p1q10"},               {L"p10q2", L"p9q10"},                 {L"\u00e91", L"\u00e92"},
        {L"\uff1112", L"\uff119"},       {L"a b2", L"a b10"},                  {L"name", L"name2"},
        {L"DSC01234.JPG", L"DSC1234.JPG"}, {L"v2.10", L"v2.9"},                  {L"same9", L"same9"},
        {L"a19", L"a1000"},
    };
    fvt_test::CTempDir dir;
    const std::wstring archive = dir.WriteFile(L"a.zip", "PK");
    for (const auto& [first, second] : cases) {
        // Each pair runs both ways round, so the table need not be sorted, and an order that does
        // not reverse with its arguments fails.
        for (const auto& [one, other] : {std::pair{first, second}, std::pair{second, first}}) {
            SCOPED_TRACE(testing::Message() << "first: " << one << ", second: " << other);
            // The expected order is asked of the platform at run time instead of being written
            // into the table. IMG_1234.JPG and img_1234.jpg tie there, and the exact comparison
            // then puts the capital I (73) before the small i (105).
            int whole = ::StrCmpLogicalW(one, other);
            if (whole == 0)
                whole = std::wcscmp(one, other);
            EXPECT_EQ(Sign(EntryItem(archive, one)->CompareEntry(*EntryItem(archive, other))), Sign(whole));
        }
    }
}

TEST(FileItemTest, EntriesOfDifferentArchivesFollowTheArchives)
{
    fvt_test::CTempDir dir;
    const std::wstring first = dir.WriteFile(L"sub\\a.zip", "PK");
    // The first archive's path is the beginning of this one's text without being a folder above
    // it, so a mere prefix test would mistake one for the ancestor of the other.
    const std::wstring second = dir.WriteFile(L"sub\\a.zip.d\\b.zip", "PK");
    const auto inFirst = EntryItem(first, L"z.jpg");
    const auto inSecond = EntryItem(second, L"a.jpg");

    // The expected sign comes from the two archives compared as plain files; the entry names z.jpg
    // and a.jpg must not affect it. The next check is needed because two results of 0 would also
    // satisfy this one.
    EXPECT_EQ(Sign(inFirst->Compare(*inSecond)), Sign(PlainItem(first)->Compare(*PlainItem(second))));
    EXPECT_NE(inFirst->Compare(*inSecond), 0);
}

TEST(FileItemTest, AttributesOfFilesAndEntries)
{
    fvt_test::CTempDir dir;
    const std::wstring file = dir.WriteFile(L"sub\\a.jpg", "x");
    // The shell may answer more than was asked (Wine does): look at the asked bits.
    constexpr SFGAOF kAsked = SFGAO_FOLDER | SFGAO_FILESYSTEM;
    // The mask goes in as the question and comes back as the answer, so each call needs a freshly
    // set one.
    SFGAOF fileMask = kAsked;
    PlainItem(file)->GetAttributes(fileMask);
    EXPECT_EQ(fileMask & kAsked, static_cast<SFGAOF>(SFGAO_FILESYSTEM));

    SFGAOF folderMask = kAsked;
    PlainItem(dir / L"sub")->GetAttributes(folderMask);
    EXPECT_EQ(folderMask & kAsked, kAsked);

    SFGAOF entryMask = SFGAO_FOLDER | SFGAO_HIDDEN | SFGAO_CANCOPY | SFGAO_STREAM;
    EntryItem(file, L"x.jpg")->GetAttributes(entryMask);
    // Compared without masking: of the four bits asked, folder and hidden must be cleared while
    // copy and stream stay.
    EXPECT_EQ(entryMask, static_cast<SFGAOF>(SFGAO_CANCOPY | SFGAO_STREAM));
}

TEST(FileItemTest, NamesAndPaths)
{
    fvt_test::CTempDir dir;
    const std::wstring file = dir.WriteFile(L"a.jpg", "x");
    const std::wstring archive = dir.WriteFile(L"x.zip", "PK");
    const std::wstring linkToEntry = dir / L"entry.lnk";
    WriteShellLink(linkToEntry, archive + L"\\in\\y.jpg");
    const auto plain = PlainItem(file);
    const auto entry = EntryItem(archive, L"in/y.jpg");
    const auto link = PlainItem(linkToEntry);

    EXPECT_EQ(plain->GetName(), file);
    EXPECT_EQ(plain->GetPath(), file);
    // The entry path was set with a forward slash, but names and paths join it to the archive with
    // backslashes.
    EXPECT_EQ(entry->GetName(), archive + L"\\in\\y.jpg");
    EXPECT_EQ(entry->GetPath(), archive + L"\\in\\y.jpg");
    // A shortcut's name is that of the link file itself, while its path is where the link leads.
    EXPECT_EQ(link->GetName(), linkToEntry);
    EXPECT_EQ(link->GetPath(), archive + L"\\in\\y.jpg");
    std::wstring subPath;
    // The link's target is split where the archive file ends: the archive is returned, and the
    // rest goes into subPath with forward slashes, the form in which entries are named.
    EXPECT_EQ(link->ResolvePath(subPath), archive);
    EXPECT_EQ(subPath, L"in/y.jpg");
    // Without an ID list there is nothing to take a path from, which is an error and not an empty
    // name.
    EXPECT_EQ(ThrownId([] { CFileItem().GetName(); }), IDS_FAILED_GET_PATH_FROM_ID_LIST);
}

// The display name, the file-system path and the shortcut factory are kept
// out of line, shared by copies until one of them sets its own.
TEST(FileItemTest, ShellFieldsStayWithTheItemThatSetThem)
{
    fvt_test::CTempDir dir;
    const std::wstring file = dir.WriteFile(L"a.jpg", "x");
    const std::wstring known = dir.WriteFile(L"b.jpg", "y");
    const auto link = std::make_shared<CScriptedFactory>(L"Link", CFactoryScript{});
    CFileItem item;
    item.SetIDList(ListOf(file));
    item.SetDisplayName(L"shown");
    item.SetFileSystemPath(known);
    item.SetLinkFactory(link);

    // The copy starts with all three fields of the original; the changes that follow must not
    // reach back into it.
    CFileItem copy = item;
    copy.SetDisplayName(L"renamed");
    // An empty path counts as none known, so the copy's name comes from its ID list again, which
    // still leads to a.jpg.
    copy.SetFileSystemPath(L"");
    EXPECT_EQ(item.GetDisplayName(), L"shown");
    // The path that was set wins over the one the ID list would give: b.jpg, not a.jpg.
    EXPECT_EQ(item.GetName(), known);
    EXPECT_EQ(copy.GetDisplayName(), L"renamed");
    EXPECT_EQ(copy.GetName(), file);
    EXPECT_EQ(copy.GetLinkFactory(), link);

    copy = item;
    // Setting null must also separate the copy from the original, which keeps its factory, while
    // the copy's known path stays.
    copy.SetLinkFactory(nullptr);
    EXPECT_EQ(item.GetLinkFactory(), link);
    EXPECT_EQ(copy.GetName(), known);

    // A new list forgets the path known for the old one, and nothing else.
    item.SetIDList(ListOf(file));
    EXPECT_EQ(item.GetName(), file);
    EXPECT_EQ(item.GetDisplayName(), L"shown");
    EXPECT_EQ(item.GetLinkFactory(), link);
    // The copy was made before the new list was set, so it still knows the path that the original
    // has just forgotten.
    EXPECT_EQ(copy.GetName(), known);
}

TEST(FileItemTest, CopyOfAnEntryComparesNamesAndOpensAsTheEntry)
{
    // One instance serves the whole process, so an archiver kept from another test is dropped
    // before this one begins.
    COpenArchivers::GetInstance().Clear();
    fvt_test::CTempDir dir;
    const std::wstring archive = dir.WriteFile(L"x.zip", "PK");
    const auto factory = EntryBytesFactory();
    const auto entry = EntryItem(archive, L"in/y.jpg");
    entry->SetFactory(factory);
    // Opening the copy below works only if it took over the factory along with the archive's ID
    // list and the entry path.
    const CArchiveItem copy = *entry;

    EXPECT_EQ(copy.Compare(*entry), 0);
    EXPECT_EQ(Sign(copy.CompareEntry(*EntryItem(archive, L"in/z.jpg"))), -1);
    EXPECT_EQ(copy.GetName(), archive + L"\\in\\y.jpg");
    EXPECT_TRUE(copy.GetDisplayName().empty());
    EXPECT_EQ(copy.GetLinkFactory(), nullptr);
    ATL::CComPtr<IStream> stream;
    copy.OpenStream(stream, 0, nullptr);
    EXPECT_EQ(ReadAll(stream), "entry bytes");
    COpenArchivers::GetInstance().Clear();
}

TEST(FileItemTest, StreamIsInMemoryUpToTheLimit)
{
    struct CCase
    {
        ULONGLONG limit;
        bool inMemory;
    };
    // The file has 100 bytes, so 99 and 100 lie on either side of the limit, which is inclusive. A
    // limit of 0 keeps this file out of memory; the bytes read must be the same in every case.
    const CCase cases[] = {{0, false}, {99, false}, {100, true}, {1 << 20, true}};
    fvt_test::CTempDir dir;
    const std::string bytes(100, 'b');
    const auto item = PlainItem(dir.WriteFile(L"a.jpg", bytes));
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.limit);
        ATL::CComPtr<IStream> stream;
        item->OpenStream(stream, c.limit, nullptr);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(IsMemoryStream(stream), c.inMemory);
        EXPECT_EQ(ReadAll(stream), bytes);
    }
}

TEST(FileItemTest, ShortcutIsFollowedWhateverTheCaseOfItsExtension)
{
    fvt_test::CTempDir dir;
    const std::wstring target = dir.WriteFile(L"photo.jpg", "target bytes");
    const std::wstring link = dir / L"Photos.LNK";
    WriteShellLink(link, target);
    const auto item = PlainItem(link);

    // Were .LNK not recognised as a shortcut, this would be the link's own path, and the stream
    // below would hold the link file's bytes instead of the target's.
    EXPECT_EQ(item->GetPath(), target);
    ATL::CComPtr<IStream> stream;
    item->OpenStream(stream, 1 << 20, nullptr);
    EXPECT_EQ(ReadAll(stream), "target bytes");
}

TEST(FileItemTest, ShortcutIntoAnArchiveOpensTheEntryThroughTheRegistry)
{
    fvt_test::CTempDir dir;
    const std::wstring archive = dir.WriteFile(L"x.zip", "PK");
    const std::wstring entryBytes = dir.WriteFile(L"entry.jpg", "entry bytes");
    const std::wstring link = dir / L"entry.lnk";
    WriteShellLink(link, archive + L"\\in\\y.jpg");
    CRegistryScope registry;
    auto zip = std::make_shared<CScriptedFactory>(L"Zip", CFactoryScript{ARCHIVER_SUPPORTED, 0, "", false, L"zip"});
    // The scripted archiver answers with a plain item over a real file, so the bytes read at the
    // end show that the item it gave was the one opened.
    zip->Log()->itemToGive = PlainItem(entryBytes);
    CArchiverManager::GetInstance().AddFactory(zip);
    const CCountdownCanceller canceller;

    ATL::CComPtr<IStream> stream;
    // The link resolves to the archive and a path inside it, a registered factory supplies the
    // archiver, and that archiver is asked for the item by name. The log checks below follow these
    // steps, including the canceller handed on as the archiver's parent.
    PlainItem(link)->OpenStream(stream, 1 << 20, &canceller);

    EXPECT_EQ(ReadAll(stream), "entry bytes");
    EXPECT_EQ(zip->Log()->openedPath, archive);
    EXPECT_EQ(zip->Log()->itemNames, (std::vector<std::wstring>{L"in/y.jpg"}));
    EXPECT_EQ(zip->Log()->parent, &canceller);
}

TEST(FileItemTest, ShortcutIntoAnUnknownArchiveFails)
{
    fvt_test::CTempDir dir;
    const std::wstring archive = dir.WriteFile(L"x.qqq", "??");
    const std::wstring link = dir / L"entry.lnk";
    WriteShellLink(link, archive + L"\\in\\y.jpg");
    CRegistryScope registry;

    ATL::CComPtr<IStream> stream;
    // The archive file exists and the link resolves, so what fails is finding an archiver; the
    // test registers no factory for this extension.
    EXPECT_EQ(ThrownId([&] { PlainItem(link)->OpenStream(stream, 0, nullptr); }), IDS_UNKNOWN_ARCHIVE_TYPE);
}

// Each entry read had opened a new archiver, which for a zip reads the whole
// directory again: 100,000 entries took seconds per thumbnail.
TEST(FileItemTest, EntriesOfAnUnchangedArchiveShareOneOpenArchiver)
{
    COpenArchivers::GetInstance().Clear();
    fvt_test::CTempDir dir;
    const std::wstring archive = dir.WriteFile(L"x.zip", "PK");
    const auto factory = EntryBytesFactory();
    // Marks these archivers as able to let go of their file, which is what allows one to be kept
    // for later reads; the factory named Held further down leaves it unset.
    factory->Log()->releasesFile = true;
    // Builds a new item for each read, so an archiver can be shared only through the common set,
    // not through an item that remembers it.
    const auto read = [&](const std::shared_ptr<CArchiverFactory>& by, const CTerminable* canceller) {
        const auto entry = EntryItem(archive, L"in/y.jpg");
        entry->SetFactory(by);
        ATL::CComPtr<IStream> stream;
        entry->OpenStream(stream, 0, canceller);
        return ReadAll(stream);
    };
    const CCountdownCanceller first;
    const CCountdownCanceller second;

    EXPECT_EQ(read(factory, &first), "entry bytes");
    EXPECT_EQ(factory->Log()->streamParent, &first);
    EXPECT_EQ(read(factory, &second), "entry bytes");
    // A reused archiver must take the canceller of the present read; keeping the first would leave
    // it pointing at one that may be gone.
    EXPECT_EQ(factory->Log()->streamParent, &second);
    EXPECT_EQ(factory->Log()->opens, 1);
    EXPECT_EQ(factory->Log()->openedPath, archive);

    // Another size: another file.
    dir.WriteFile(L"x.zip", "PK and more");
    // The file grew from 2 to 11 bytes under the same path, so the archiver kept for the old
    // content must not serve this read.
    read(factory, nullptr);
    EXPECT_EQ(factory->Log()->opens, 2);

    // Another factory, and one whose archivers cannot let go of their file.
    auto holding = std::make_shared<CScriptedFactory>(L"Held", CFactoryScript{});
    read(holding, nullptr);
    read(holding, nullptr);
    // Two reads cost two opens, as nothing was kept between them, and the count of the other
    // factory stays where it was.
    EXPECT_EQ(holding->Log()->opens, 2);
    EXPECT_EQ(factory->Log()->opens, 2);
    COpenArchivers::GetInstance().Clear();
}

TEST(FileItemTest, CancelledBeforeAnythingIsOpened)
{
    fvt_test::CTempDir dir;
    const auto missing = std::make_shared<CFileItem>();
    missing->SetIDList(ListOf(dir.WriteFile(L"gone.jpg", "x")));
    ::DeleteFileW((dir / L"gone.jpg").c_str());
    auto entry = EntryItem(dir.WriteFile(L"x.zip", "PK"), L"a.jpg");
    // A count of 0 means that it says stop from the first time it is asked.
    const CCountdownCanceller stopped(0);

    ATL::CComPtr<IStream> stream;
    // The file is gone, so an attempt to open it would give another error; getting the cancel's
    // proves that the canceller was asked first.
    EXPECT_EQ(ThrownId([&] { missing->OpenStream(stream, 0, &stopped); }), IDS_TERMINATED_BY_USER);
    EXPECT_EQ(ThrownId([&] { entry->OpenStream(stream, 0, &stopped); }), IDS_TERMINATED_BY_USER);
    // The same item without a canceller fails on the missing file, which confirms that the first
    // result came from the cancel and not from the item.
    EXPECT_EQ(ThrownId([&] { missing->OpenStream(stream, 0, nullptr); }), IDS_FAILED_OPEN_FILE);
}

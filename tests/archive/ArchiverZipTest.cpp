/*
 * Exercises the libzip-based archiver: guessing the code page of names, listing, reading, errors,
 * letting go of the file, threads and passwords. Most tests open an archive, find an item by path
 * and read its stream to the end; failures are compared by the libzip error number the exception
 * carries. Archives come from the data folder or are built in a temporary folder when a test needs
 * a broken or very large one. The password cases depend on whether a CPromptWindow exists, since
 * it brings the password manager with it.
 */
#include "ArchiveTestSupport.h"
#include "BombArchives.h"
#include "resources/strings/archive.h"

#include "archive/ArchiverZip.h"
#include "archive/OpenArchivers.h"
#include "archive/PasswordManager.h"
#include "archive/ZipCodePage.h"
#include "support/DataPath.h"
#include "support/PromptWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace archive_test;

namespace {

std::wstring ZipPath(const std::wstring& name)
{
    return fvt_test::DataPath(L"archive\\" + name);
}

// Sets no factory, which is enough while the test itself asks the archiver for streams. A failed
// open throws from here.
std::shared_ptr<CArchiverZip> OpenZip(const std::wstring& path)
{
    auto archiver = std::make_shared<CArchiverZip>();
    archiver->Open(ListOf(path));
    return archiver;
}

std::vector<std::wstring> NamesOf(const CFileItemList& items)
{
    std::vector<std::wstring> names;
    for (const auto& item : items)
        names.push_back(item->GetItemName());
    return names;
}

// GetItem throws when the path is not in the archive, so an absent entry and an unreadable one
// both show up as an exception from this call.
std::string ReadEntry(CArchiverZip& archiver, const std::wstring& entry)
{
    std::shared_ptr<CFileItem> item;
    archiver.GetItem(item, entry);
    ATL::CComPtr<IStream> stream;
    archiver.OpenStream(stream, *item, 0);
    return ReadAll(stream);
}

// The zip error the body throws (-1 when it throws none).
template <class TBody>
int ZipErrorOf(TBody&& body)
{
    // Only CZipException is turned into a number; an exception of another type passes on and fails
    // the test.
    try {
        body();
    } catch (const CZipException& e) {
        return e.m_zipError;
    }
    return -1;
}

// libzip tells a missing password from a wrong one, and the tests that use this accept either.
bool IsPasswordError(int zipError)
{
    return zipError == ZIP_ER_NOPASSWD || zipError == ZIP_ER_WRONGPASSWD;
}

}  // namespace

TEST(ZipCodePageTest, GuessesFromTheBytesOfOneName)
{
    // An empty name gives 0, no guess, and plain ASCII gives 932. In the mixed case E5 86 99 is a
    // UTF-8 group but 81 cannot start another, while the Shift-JIS reading works throughout: the
    // pairs E5 86 and 99 81, then 40 alone. UTF-8 wins where the whole name is valid in both.
    struct CCase
    {
        std::string bytes;
        int codePage;
    } const cases[] = {
        {"", 0},
        {"plain.jpg", 932},
        {"\xEF\xBB\xBFname", 65001},
        {"\x93\xFA\x96\x7B\x8C\xEA.txt", 932},   // Shift-JIS, no UTF-8 group
        {"\xE5\x86\x99\xE7\x9C\x9F.jpg", 65001},  // UTF-8 that also reads as Shift-JIS
        {"\xF0\x9F\x98\x80", 65001},              // lead byte no Shift-JIS has
        {"a\x81", 65001},                         // lead byte at the end
        {"\x81\x20", 65001},                      // bad trail byte
        {"\xE5\x86\x99\x81\x40", 932},            // a UTF-8-like group, but not UTF-8 as a whole
        {"\xB1\xB2", 932},                        // half-width katakana
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(DetectZipCodePage(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
                  c.codePage)
            << c.bytes;
    }
}

TEST(ArchiverZipTest, ListsFileEntriesWithTheirPathsSizesAndTimes)
{
    auto archiver = OpenZip(ZipPath(L"folders.zip"));
    CFileItemList items;
    archiver->GetItems(items);
    EXPECT_EQ(NamesOf(items), (std::vector<std::wstring>{L"top.txt", L"sub/b.txt", L"sub/deep/c.txt"}));
    ASSERT_EQ(items.size(), 3u);
    const auto& deep = static_cast<const CArchiveItem&>(*items[2]);
    // The index counts the zip's own entries, folders included, so the third file listed stands at
    // 4.
    EXPECT_EQ(deep.GetIndex(), 4);
    EXPECT_EQ(deep.GetEntryPath(), L"sub/deep/c.txt");
    // The length of "deep bytes 0123456789" with its line feed.
    EXPECT_EQ(deep.GetSize(), 22);
    EXPECT_NE(deep.GetTime().dwHighDateTime, 0u);
    EXPECT_FALSE(deep.IsFolder());
    // The item's ID list has the size of the archive's own list: it locates the zip, and the entry
    // path does the rest.
    EXPECT_EQ(deep.GetIDList().GetSize(), ListOf(ZipPath(L"folders.zip")).GetSize());
}

TEST(ArchiverZipTest, FindsAnEntryWithEitherSeparatorAndReadsItWhole)
{
    auto archiver = OpenZip(ZipPath(L"folders.zip"));
    EXPECT_EQ(ReadEntry(*archiver, L"sub\\deep\\c.txt"), "deep bytes 0123456789\n");
    EXPECT_EQ(ReadEntry(*archiver, L"top.txt"), "top file\n");
    EXPECT_EQ(ZipErrorOf([&] { ReadEntry(*archiver, L"sub/none.txt"); }), ZIP_ER_NOENT);
    // Only the first separator kind is swapped.
    EXPECT_EQ(ZipErrorOf([&] { ReadEntry(*archiver, L"sub/deep\\c.txt"); }), ZIP_ER_NOENT);
}

TEST(ArchiverZipTest, OpensAnItemWithoutIndexByItsPath)
{
    auto archiver = OpenZip(ZipPath(L"folders.zip"));
    // A new item carries no index, so the archiver has to look the entry up by path, with either
    // separator.
    CArchiveItem item;
    item.SetEntryPath(L"sub\\b.txt");
    ATL::CComPtr<IStream> stream;
    archiver->OpenStream(stream, item, 0);
    EXPECT_EQ(ReadAll(stream), "inside sub\n");

    // A plain file item has no entry path to look up, so it is refused before the archive is
    // touched.
    CFileItem plain;
    EXPECT_EQ(ThrownId([&] { archiver->OpenStream(stream, plain, 0); }), IDS_FAILED_CAST_ARCHIVE_ITEM);
}

// The archiver is gone when the block ends, before a byte is read here. The stream must therefore
// hold on to what it needs by itself.
TEST(ArchiverZipTest, StreamsOutliveTheArchiver)
{
    ATL::CComPtr<IStream> stream;
    {
        auto archiver = OpenZip(ZipPath(L"folders.zip"));
        std::shared_ptr<CFileItem> item;
        archiver->GetItem(item, L"top.txt");
        archiver->OpenStream(stream, *item, 0);
    }
    EXPECT_EQ(ReadAll(stream), "top file\n");
}

TEST(ArchiverZipTest, DecodesNamesInTheirCodePage)
{
    CFileItemList items;
    OpenZip(ZipPath(L"sjis.zip"))->GetItems(items);
    EXPECT_EQ(NamesOf(items), std::vector<std::wstring>{L"\u65E5\u672C\u8A9E.txt"});

    // The ASCII first entry guesses Shift-JIS; the flagged UTF-8 name wins.
    auto utf8 = OpenZip(ZipPath(L"utf8.zip"));
    // The list still holds the name from the first archive; the comparison below also shows that
    // GetItems replaces what was there.
    utf8->GetItems(items);
    EXPECT_EQ(NamesOf(items), (std::vector<std::wstring>{L"first.txt", L"\u5199\u771F/\u753B\u50CF.txt"}));
    EXPECT_EQ(ReadEntry(*utf8, L"\u5199\u771F\\\u753B\u50CF.txt"), "utf8 name\n");
}

TEST(ArchiverZipTest, AnEmptyEntryGivesAnEmptyStream)
{
    EXPECT_EQ(ReadEntry(*OpenZip(ZipPath(L"empty-entry.zip")), L"empty.jpg"), "");
}

TEST(ArchiverZipTest, AnEmptyArchiveListsNothing)
{
    fvt_test::CTempDir dir;
    // An end record is 22 bytes: 4 of signature and 18 that are all zero here, which means no
    // entries, no directory and no comment.
    const std::string endRecord = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    // Starts with one item, so that an empty list afterwards proves that GetItems cleared it.
    CFileItemList items{std::make_shared<CFileItem>()};
    OpenZip(dir.WriteFile(L"empty.zip", endRecord))->GetItems(items);
    EXPECT_TRUE(items.empty());
}

TEST(ArchiverZipTest, ReportsFilesThatAreNoZipAndArchiversNeverOpened)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"fake.zip", "not a zip archive at all, just text");
    EXPECT_EQ(ZipErrorOf([&] { OpenZip(path); }), ZIP_ER_NOZIP);
    // The numbers, libzip's words for them and the archive.
    EXPECT_EQ(ThrownText([&] { OpenZip(path); }),
              L"Failed to read the zip file (libzip)\n\nError number: 19, system error number: 0\nNot a zip archive\n\n" + path);

    // Never opened, so listing must fail with an error, and Close must still be harmless.
    CArchiverZip closed;
    CFileItemList items;
    EXPECT_EQ(ZipErrorOf([&] { closed.GetItems(items); }), ZIP_ER_INVAL);
    closed.Close();
}

// An entry read to its stated size has not met its end, where libzip
// compares the checksum: a damaged entry read so came out with no error.
TEST(ArchiverZipTest, AnEntryWhoseChecksumDiffersIsAnError)
{
    CDeflated damaged = DeflatedZeros(1, "head");
    // Flips one bit of the stored checksum and leaves the data alone, so decompression succeeds
    // and only the comparison at the end can notice.
    damaged.crc ^= 1;
    const CDeflated good = DeflatedZeros(1, "good");
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(
        L"damaged.zip", ZipArchive({{"damaged.bin", damaged, static_cast<uint32_t>(damaged.size)},
                                    {"good.bin", good, static_cast<uint32_t>(good.size)}}));
    auto archiver = OpenZip(path);
    EXPECT_EQ(ZipErrorOf([&] { ReadEntry(*archiver, L"damaged.bin"); }), ZIP_ER_CRC);
    // The failed read before this must not stop the same archiver from reading another entry.
    EXPECT_EQ(ReadEntry(*archiver, L"good.bin").substr(0, 4), "good");
}

// A directory longer than libzip's first read of the file's end is read
// entry by entry through the source's buffer.
TEST(ArchiverZipTest, ADirectoryOfThousandsOfEntriesListsAndReadsWhole)
{
    // A directory record takes 46 bytes and the 10 of a name such as e10000.txt, so 3000 entries
    // make at least 168,000 bytes of directory.
    constexpr int kEntries = 3000;
    const CDeflated first = DeflatedZeros(0, "first");
    const CDeflated middle = DeflatedZeros(0, "middle");
    const CDeflated last = DeflatedZeros(0, "last");
    std::vector<CZipEntry> entries;
    for (int i = 0; i < kEntries; ++i) {
        const CDeflated& data = i == 0 ? first : (i == kEntries - 1 ? last : middle);
        // Adding 10000 keeps the names at five digits, so the entry at index 1234 is e11234.txt.
        // The first and last entries get data of their own to expose a read that is off by one.
        entries.push_back({"e" + std::to_string(10000 + i) + ".txt", data, static_cast<uint32_t>(data.size)});
    }
    fvt_test::CTempDir dir;
    auto archiver = OpenZip(dir.WriteFile(L"many.zip", ZipArchive(entries)));
    CFileItemList items;
    archiver->GetItems(items);
    ASSERT_EQ(items.size(), static_cast<size_t>(kEntries));
    EXPECT_EQ(items[1234]->GetItemName(), L"e11234.txt");
    // Last, first, then middle: the reads jump back and forth in the file and do not follow its
    // order.
    EXPECT_EQ(ReadEntry(*archiver, L"e12999.txt"), "last");
    EXPECT_EQ(ReadEntry(*archiver, L"e10000.txt"), "first");
    EXPECT_EQ(ReadEntry(*archiver, L"e11500.txt"), "middle");
}

// An archiver that let go of its file opens it again at its next read, so
// that the file can be deleted meanwhile; a file changed meanwhile is not
// read as the one whose directory the archiver holds.
TEST(ArchiverZipTest, AnArchiverLetsGoOfItsFileAndNoticesItChanged)
{
    fvt_test::CTempDir dir;
    // Works on a copy, since the file is moved, deleted and replaced below.
    const std::wstring path = dir.WriteFile(L"copy.zip", fvt_test::ReadFileBytes(ZipPath(L"folders.zip")));
    auto archiver = OpenZip(path);
    EXPECT_EQ(ReadEntry(*archiver, L"top.txt"), "top file\n");
    ASSERT_TRUE(archiver->ReleaseFile());
    EXPECT_EQ(ReadEntry(*archiver, L"sub/b.txt"), "inside sub\n");
    ASSERT_TRUE(archiver->ReleaseFile());

    // Windows refuses to move a file that is held open without delete sharing, so a handle left
    // over after ReleaseFile would show up here.
    const std::wstring moved = dir / L"moved.zip";
    ASSERT_TRUE(::MoveFileW(path.c_str(), moved.c_str()));
    ASSERT_TRUE(::DeleteFileW(moved.c_str()));
    EXPECT_EQ(::GetFileAttributesW(moved.c_str()), INVALID_FILE_ATTRIBUTES);
    // Another valid zip under the same path. Without a check for the change, the offsets of the
    // old directory would be applied to the new file.
    dir.WriteFile(L"copy.zip", fvt_test::ReadFileBytes(ZipPath(L"utf8.zip")));
    EXPECT_EQ(ZipErrorOf([&] { ReadEntry(*archiver, L"top.txt"); }), ZIP_ER_CHANGED);
}

// Load workers read entries of one archive at once; an archiver kept open
// serves one of them at a time.
TEST(ArchiverZipTest, EntriesReadFromSeveralThreadsAtOnceComeOutWhole)
{
    constexpr int kEntries = 40;
    constexpr int kThreads = 4;
    std::vector<CZipEntry> entries;
    for (int i = 0; i < kEntries; ++i) {
        const CDeflated data = DeflatedZeros(0, "entry " + std::to_string(i));
        entries.push_back({"e" + std::to_string(i) + ".txt", data, static_cast<uint32_t>(data.size)});
    }
    fvt_test::CTempDir dir;
    auto lister = std::make_shared<CArchiverZip>();
    // The items are opened on their own further down, without this archiver, and need the factory
    // to get one.
    lister->SetFactory(std::make_shared<CArchiverFactoryZip>());
    lister->Open(ListOf(dir.WriteFile(L"threads.zip", ZipArchive(entries))));
    CFileItemList items;
    lister->GetItems(items);
    ASSERT_EQ(items.size(), static_cast<size_t>(kEntries));
    // Starts with no archiver kept open, so the threads have to open the file themselves and
    // compete for it.
    COpenArchivers::GetInstance().Clear();

    // Each thread writes only to its own slot, so the counts need no lock. They are read after the
    // threads have been joined.
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it while the
        // thread runs.
        threads.emplace_back([&items, &wrong, t] {
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < kEntries; ++i) {
                    try {
                        ATL::CComPtr<IStream> stream;
                        items[static_cast<size_t>(i)]->OpenStream(stream, 0, nullptr);
                        wrong[static_cast<size_t>(t)] += ReadAll(stream) != "entry " + std::to_string(i);
                    } catch (const my::CException&) {
                        // An exception that left a thread would end the whole process, so it is
                        // counted as a wrong read.
                        ++wrong[static_cast<size_t>(t)];
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
    // Drops archivers still kept on threads.zip before the temporary folder goes away.
    COpenArchivers::GetInstance().Clear();
}

TEST(ArchiverZipTest, AnErrorWithoutRecordIsStillAnError)
{
    // The cast picks the constructor that takes an error record. A null record must give a
    // complete message, with ZIP_ER_INTERNAL, number 20, in its place.
    const CZipException e(static_cast<const zip_error*>(nullptr), L"C:\\a.zip");
    EXPECT_EQ(e.m_id, IDS_ZIP_ERROR);
    EXPECT_EQ(e.m_zipError, ZIP_ER_INTERNAL);
    EXPECT_EQ(e.m_text, L"Failed to read the zip file (libzip)\n\nError number: 20, system error number: 0\nInternal error\n\nC:\\a.zip");
}

// An encrypted entry read with and without the password cache: what the
// cache held, what the user answers (nothing: a cancel), and what comes out.
TEST(ArchiverZipTest, EncryptedEntryPasswords)
{
    const std::wstring path = ZipPath(L"encrypted.zip");
    // A wrong answer does not end the read here: in "asked until right" a single ReadEntry prompts
    // twice and then returns the data. In the last case neither stored password fits, so the user
    // is asked once after them.
    const struct
    {
        const char* name;
        bool cache;
        // Pairs of archive path and password put into the cache before the archive is opened.
        std::vector<std::pair<std::wstring, std::wstring>> stored;
        std::vector<std::wstring> answers;
        bool reads;
        int prompts;
    } cases[] = {
        {"no password cache", false, {}, {}, false, 0},
        {"asked until right", true, {}, {L"wrong", L"right"}, true, 2},
        {"prompt cancelled", true, {}, {}, false, 1},
        {"stale passwords end in a prompt", true, {{L"C:\\other.zip", L"other"}, {path, L"stale"}}, {L"right"}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fvt_test::CPromptWindow> script;
        if (c.cache) {
            script.emplace();
            for (const auto& [archive, password] : c.stored)
                script->manager.SetPassword(archive, password);
            script->answers.assign(c.answers.begin(), c.answers.end());
        } else {
            ASSERT_EQ(CPasswordManager::GetInstance(), nullptr);
        }
        // Opening asks for nothing, since only the entry's data is encrypted; the prompts come
        // from the read.
        auto archiver = OpenZip(path);
        if (c.reads)
            EXPECT_EQ(ReadEntry(*archiver, L"pic.txt"), "secret data\n");
        else
            EXPECT_TRUE(IsPasswordError(ZipErrorOf([&] { ReadEntry(*archiver, L"pic.txt"); })));
        EXPECT_EQ(script ? script->prompts : 0, c.prompts);
        if (!c.reads)
            continue;
        // The cache now knows the password: a second archiver asks nobody.
        EXPECT_EQ(ReadEntry(*OpenZip(path), L"pic.txt"), "secret data\n");
        // The script exists whenever this line is reached, because every case with reads set also
        // sets cache.
        EXPECT_EQ(script->prompts, c.prompts);
    }
}

// The zip factory is sure from the extension alone, with no bytes given, where the library's
// factories say only maybe. The extension must match as a whole, so zipx is refused.
TEST(ArchiverZipTest, FactoryTakesZipExtensionOnly)
{
    const CArchiverFactoryZip factory;
    EXPECT_STREQ(factory.GetName(), L"Zip");
    CItemIDListHandle none;
    EXPECT_EQ(factory.IsSupported(none, L"a.ZIP", L"ZIP", nullptr, 0), ARCHIVER_SUPPORTED);
    EXPECT_EQ(factory.IsSupported(none, L"a.zipx", L"zipx", nullptr, 0), ARCHIVER_UNSUPPORTED);
    EXPECT_EQ(factory.IsSupported(none, L"a", L"", nullptr, 0), ARCHIVER_UNSUPPORTED);
    EXPECT_NE(std::dynamic_pointer_cast<CArchiverZip>(factory.CreateArchiver()), nullptr);
}

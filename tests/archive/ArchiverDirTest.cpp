/*
 * Checks the archiver that presents a shell folder as an archive: what it lists and in which
 * order, lookup of a single child, reading a file, cancelling, and the desktop as the default
 * folder. The fixture fills a temporary folder, and OpenFolder creates a factory, takes an
 * archiver from it and opens that folder. One listing runs while a helper process keeps a file
 * locked. Another compares the listed items with direct answers from the shell and the file
 * system.
 */
#include "ArchiveTestSupport.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"

#include "archive/ArchiverDir.h"
#include "foundation/Path.h"
#include "shell/ShellFolder.h"
#include "shell/ShellLink.h"
#include "support/DesktopEntry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

using namespace archive_test;

namespace {

// Another process that holds a file open without sharing while it lives.
class CFileHolder
{
public:
    // Starts the helper program that stands beside the test executable and waits up to 20 seconds
    // for it to report. Failure does not throw but leaves IsHolding false, so a test has to check
    // that before relying on the lock.
    explicit CFileHolder(const std::wstring& path)
    {
        // The process ID keeps test programs that run at the same time from sharing events.
        const std::wstring tag = std::to_wstring(::GetCurrentProcessId());
        const std::wstring readyName = L"fotiva-hold-ready-" + tag;
        const std::wstring quitName = L"fotiva-hold-quit-" + tag;
        m_ready = ::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
        m_quit = ::CreateEventW(nullptr, TRUE, FALSE, quitName.c_str());
        // CreateProcessW may write into its command line, so this must be a modifiable string. The
        // quotes keep paths with spaces in one piece.
        std::wstring command = L"\"" + HelperPath() + L"\" \"" + path + L"\" " + readyName + L" " + quitName;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &m_process))
            return;
        ::CloseHandle(m_process.hThread);
        // Waiting for the process as well ends the wait early if the helper exits without getting
        // ready. The ready event has index 0, so WAIT_OBJECT_0 means the file is held; an exit
        // gives index 1.
        const HANDLE either[] = {m_ready, m_process.hProcess};
        m_holding = ::WaitForMultipleObjects(2, either, FALSE, 20000) == WAIT_OBJECT_0;
    }

    // Waiting for the helper to exit makes sure its file handle is closed before the temporary
    // folder, which outlives the holder, is removed.
    ~CFileHolder()
    {
        if (m_process.hProcess) {
            ::SetEvent(m_quit);
            ::WaitForSingleObject(m_process.hProcess, 20000);
            ::CloseHandle(m_process.hProcess);
        }
        ::CloseHandle(m_ready);
        ::CloseHandle(m_quit);
    }

    bool IsHolding() const { return m_holding; }

private:
    static std::wstring HelperPath()
    {
        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        return (std::filesystem::path(self).parent_path() / L"archive_hold_file.exe").wstring();
    }

    HANDLE m_ready = nullptr;
    HANDLE m_quit = nullptr;
    PROCESS_INFORMATION m_process{};
    bool m_holding = false;
};

// Leaves out every ".txt" child; the rest by shell attributes.
class CNoTextClient : public CShellListTaskClient
{
public:
    // Uses the parsing name because the displayed one may lack the extension. The comparison is
    // exact in case, and the name must be longer than the extension: "a.txt" is dropped, while a
    // bare ".txt" goes on to the base class.
    int Classify(CShellListTask& task, IShellFolder* folder, LPCITEMIDLIST child) override
    {
        std::wstring name;
        GetDisplayNameOf(folder, child, kShgdnInFolderParsing, name);
        if (name.size() > 4 && name.substr(name.size() - 4) == L".txt")
            return SHELL_LIST_DROP;
        return CShellListTaskClient::Classify(task, folder, child);
    }
};

// A FILETIME with both halves zero counts as no time.
bool HasTime(const CFileItem& item)
{
    return (item.GetTime().dwLowDateTime | item.GetTime().dwHighDateTime) != 0;
}

// Lets tests look items up without relying on their order. Indexing the map with a missing name
// would add a null pointer, which is why tests check count before touching names that may be
// absent.
std::map<std::wstring, std::shared_ptr<CFileItem>> ByName(const CFileItemList& items)
{
    std::map<std::wstring, std::shared_ptr<CFileItem>> named;
    for (const auto& item : items)
        named[item->GetItemName()] = item;
    return named;
}

class ArchiverDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests rely on these lengths: "abc" is 3 bytes, "abcde" 5, "text" 4 and "locked
        // bytes" 12.
        m_dir.WriteFile(L"Sub1\\inner.jpg", "inner");
        m_dir.WriteFile(L"Sub2\\inner.jpg", "inner");
        m_dir.WriteFile(L"a.jpg", "abc");
        m_dir.WriteFile(L"b.png", "abcde");
        m_dir.WriteFile(L"notes.txt", "text");
        m_hidden = m_dir.WriteFile(L"hidden.jpg", "hidden");
        ASSERT_TRUE(::SetFileAttributesW(m_hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
        m_locked = m_dir.WriteFile(L"locked.jpg", "locked bytes");
    }

    // The factory is kept in the fixture so that tests can compare it with the one the items
    // report. SetFactory comes before Open and before any listing, so the archiver knows its
    // factory by the time it makes items.
    std::shared_ptr<CArchiver> OpenFolder(CShellListTaskClient* client)
    {
        m_factory = std::make_shared<CArchiverFactoryDir>(client);
        auto archiver = m_factory->CreateArchiver();
        archiver->SetFactory(m_factory);
        archiver->Open(ListOf(m_dir.Path().wstring()));
        return archiver;
    }

    fvt_test::CTempDir m_dir;
    std::wstring m_hidden;
    std::wstring m_locked;
    std::shared_ptr<CArchiverFactory> m_factory;
    CNoTextClient m_client;
};

}  // namespace

TEST_F(ArchiverDirTest, ListsFoldersFirstWithTimesAndSizes)
{
    CFileHolder holder(m_locked);
    ASSERT_TRUE(holder.IsHolding());
    const auto archiver = OpenFolder(&m_client);
    // Made without a count it never stops the work, so the listing runs to its end with a parent
    // set.
    const CCountdownCanceller canceller;
    archiver->SetParent(&canceller);

    CFileItemList items;
    archiver->GetItems(items);

    // Sub1, Sub2, a.jpg, b.png and locked.jpg. The hidden file and notes.txt are left out.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[0]->IsFolder());
    EXPECT_TRUE(items[1]->IsFolder());
    // Nothing is assumed about the order within the folders or within the files.
    EXPECT_TRUE(std::none_of(items.begin() + 2, items.end(), [](const auto& item) { return item->IsFolder(); }));
    auto named = ByName(items);
    ASSERT_EQ(named.count(L"hidden.jpg"), 0u);
    ASSERT_EQ(named.count(L"notes.txt"), 0u);
    for (const wchar_t* folder : {L"Sub1", L"Sub2"}) {
        SCOPED_TRACE(folder);
        ASSERT_EQ(named.count(folder), 1u);
        EXPECT_TRUE(HasTime(*named[folder]));
        EXPECT_EQ(named[folder]->GetSize(), 0);
    }
    EXPECT_EQ(named[L"a.jpg"]->GetSize(), 3);
    EXPECT_EQ(named[L"b.png"]->GetSize(), 5);
    EXPECT_TRUE(HasTime(*named[L"a.jpg"]));
    // The folder's own entries tell a locked file's time and size without
    // opening it.
    ASSERT_EQ(named.count(L"locked.jpg"), 1u);
    EXPECT_EQ(named[L"locked.jpg"]->GetSize(), 12);
    EXPECT_TRUE(HasTime(*named[L"locked.jpg"]));
    for (const auto& item : items) {
        SCOPED_TRACE(item->GetItemName());
        EXPECT_EQ(item->GetFactory(), m_factory);
        EXPECT_FALSE(item->GetDisplayName().empty());
        EXPECT_EQ(item->GetName(), m_dir / item->GetItemName());
    }
}

// Plain files are named from one pass over the folder; every item must still
// carry what the shell itself answers and what an open of the file reads, and
// a shortcut, which the shell shows without its extension, keeps that name.
TEST(ArchiverDirNamesTest, ListsWhatTheShellAndTheFilesTell)
{
    fvt_test::CTempDir dir;
    dir.WriteFile(L"Sub\\inner.jpg", "inner");
    // The names vary where extension handling could slip: upper case, no extension, and more than
    // one dot.
    for (const wchar_t* name : {L"a.jpg", L"b.JPG", L"c.png", L"no extension", L"d.e.f"})
        dir.WriteFile(name, "some bytes");
    WriteShellLink(dir / L"first.lnk", dir / L"a.jpg");
    WriteShellLink(dir / L"second.lnk", dir / L"Sub");
    CArchiverDir archiver(nullptr);
    archiver.Open(ListOf(dir.Path().wstring()));
    CFileItemList items;
    archiver.GetItems(items);

    // A second, independent binding to the same folder supplies the expected names.
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, ListOf(dir.Path().wstring()));
    std::vector<std::wstring> names;
    int differing = 0;
    for (const auto& item : items) {
        const std::wstring name = item->GetItemName();
        SCOPED_TRACE(name);
        names.push_back(name);
        CItemIDList child;
        ASSERT_TRUE(SUCCEEDED(ParseChildName(folder, name, child, nullptr)));
        std::wstring shown;
        ASSERT_TRUE(SUCCEEDED(GetDisplayNameOf(folder, child, SHGDN_INFOLDER, shown)));
        EXPECT_EQ(item->GetDisplayName(), shown);
        // Adds 1 when the names differ. Explorer's setting to hide known extensions can raise the
        // total, so the check at the end is a lower bound.
        differing += shown != name;
        EXPECT_EQ(item->GetName(), dir / name);
        // The path the listing kept is the one the shell gives for the list.
        EXPECT_EQ(item->GetName(), GetPathFromIDListOrThrow(item->GetIDList()));
        // GetPath leads to a shortcut's target, while GetName stays with the shortcut file itself.
        const std::wstring target = name == L"first.lnk" ? L"a.jpg" : name == L"second.lnk" ? L"Sub" : name;
        EXPECT_EQ(item->GetPath(), dir / target);
        // A shortcut to a folder, such as second.lnk, is not itself a folder.
        EXPECT_EQ(item->IsFolder(), name == L"Sub");

        WIN32_FILE_ATTRIBUTE_DATA data{};
        ASSERT_TRUE(::GetFileAttributesExW((dir / name).c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(::CompareFileTime(&item->GetTime(), &data.ftLastWriteTime), 0);
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined.
        const INT64 size = (static_cast<INT64>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        EXPECT_EQ(item->GetSize(), item->IsFolder() ? 0 : size);
    }
    // The sort goes by character code, so the capital S puts "Sub" ahead of the lower-case names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Sub", L"a.jpg", L"b.JPG", L"c.png", L"d.e.f",
                                                L"first.lnk", L"no extension", L"second.lnk"}));
    // The shortcuts at least are shown without their extension.
    EXPECT_GE(differing, 2);
}

// A lookup by name is not filtered by the client: notes.txt is found here although the listing
// drops it. The item found this way has no display name.
TEST_F(ArchiverDirTest, GetItemFindsAnyChildByItsParsingName)
{
    const auto archiver = OpenFolder(&m_client);
    std::shared_ptr<CFileItem> item;

    archiver->GetItem(item, L"notes.txt");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemName(), L"notes.txt");
    EXPECT_FALSE(item->IsFolder());
    EXPECT_EQ(item->GetSize(), 4);
    EXPECT_TRUE(item->GetDisplayName().empty());

    archiver->GetItem(item, L"Sub1");
    EXPECT_TRUE(item->IsFolder());
    EXPECT_TRUE(HasTime(*item));

    EXPECT_EQ(ThrownId([&] { archiver->GetItem(item, L"no such file.jpg"); }), IDS_FAILED_PARSE_PATH_COMPONENT);
}

TEST_F(ArchiverDirTest, OpenStreamReadsTheItemsFile)
{
    const auto archiver = OpenFolder(nullptr);
    std::shared_ptr<CFileItem> item;
    archiver->GetItem(item, L"b.png");

    ATL::CComPtr<IStream> stream;
    archiver->OpenStream(stream, *item, 1024);

    char bytes[16] = {};
    ULONG read = 0;
    ASSERT_TRUE(SUCCEEDED(stream->Read(bytes, sizeof(bytes), &read)));
    // The buffer is filled without a terminator being promised, so the count read sets the length.
    EXPECT_EQ(std::string(bytes, read), "abcde");
    // An item without an ID list has no path to open.
    EXPECT_EQ(ThrownId([&] { archiver->OpenStream(stream, CFileItem(), 0); }), IDS_FAILED_GET_PATH_FROM_ID_LIST);
}

// A count of n lets n questions pass and stops at the next: with 2, the third question is answered
// with true. For 12 to throw, listing even this small folder must ask at least 13 times. A stop
// has to surface as an exception, not as a shortened list.
TEST_F(ArchiverDirTest, CancellingWhileListingThrows)
{
    for (int questions : {0, 1, 2, 3, 5, 8, 12}) {
        SCOPED_TRACE(questions);
        const auto archiver = OpenFolder(&m_client);
        const CCountdownCanceller canceller(questions);
        archiver->SetParent(&canceller);
        CFileItemList items;
        EXPECT_EQ(ThrownId([&] { archiver->GetItems(items); }), IDS_TERMINATED_BY_USER);
    }
}

// Without a call to Open the archiver lists the desktop, so an entry placed there has to turn up.
TEST_F(ArchiverDirTest, ListsTheDesktopWithoutAnOpenedFolder)
{
    const fvt_test::CDesktopEntry entry(L"fotiva-archiver-dir-test.txt", false);
    ASSERT_FALSE(entry.Path().empty());
    CArchiverDir archiver(nullptr);
    CFileItemList items;
    EXPECT_EQ(ThrownId([&] { archiver.GetItems(items); }), 0u);
    const auto found = std::find_if(items.begin(), items.end(), [](const std::shared_ptr<CFileItem>& item) {
        return item->GetItemName() == L"fotiva-archiver-dir-test.txt";
    });
    ASSERT_NE(found, items.end());
    EXPECT_TRUE(IsSamePathNoCase((*found)->GetName(), entry.Path()));
}

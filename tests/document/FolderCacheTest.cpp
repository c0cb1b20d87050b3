/*
 * Checks how a folder is represented by one of its files, and how that choice is remembered in
 * memory and on disk. Lookups go through real temporary folders: a folder item is made, the cache
 * is asked for its first item, and the stored entry is found again by the folder's key. The
 * fixture swaps the process-wide archiver registry for its own link and directory factories and
 * puts the old ones back. The last two tests save and load the cache file, including damaged files
 * whose bytes must survive the next save.
 */
#include "document/FolderCache.h"
#include "resources/strings/document.h"
#include "resources/strings/foundation.h"
#include "resources/strings/settings.h"

#include "LoadTestSupport.h"
#include "archive/ArchiverDir.h"
#include "archive/ArchiverLink.h"
#include "archive/ArchiverManager.h"
#include "foundation/Lock.h"
#include "foundation/Path.h"
#include "settings/GeneralSettings.h"
#include "settings/XmlDocument.h"
#include "shell/ShellFolder.h"
#include "shell/ShellLink.h"
#include "support/TempDir.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

using fvt::CFolderCaches;
using fvt_test::ThrownId;

namespace {

// Shortcuts count as folders, as in the document's listings.
class CLinksAsFolders : public CShellListTaskClient
{
public:
    int Classify(CShellListTask&, IShellFolder* folder, LPCITEMIDLIST child) override
    {
        std::wstring name;
        // The parsing name is asked for because Explorer's display name can leave out the .lnk
        // extension. If the name cannot be had, the item is judged by its attributes like the
        // rest.
        if (SUCCEEDED(GetDisplayNameOf(folder, child, SHGDN_INFOLDER | SHGDN_FORPARSING, name)) &&
            EndsWithNoCase(name, L".lnk"))
            return SHELL_LIST_FOLDER;
        return ClassifyByAttributes(folder, child);
    }
};

// A factory that takes every place; its archiver lists one file and runs a
// probe while it lists.
class CProbeFactory : public CArchiverFactory, public std::enable_shared_from_this<CProbeFactory>
{
public:
    explicit CProbeFactory(std::wstring name) : m_name(std::move(name)) {}

    const wchar_t* GetName() const override { return m_name.c_str(); }
    // Defined further down, since it needs the complete archiver class, which in turn refers to
    // this one.
    std::shared_ptr<CArchiver> CreateArchiver() const override;
    int IsSupported(const CItemIDListHandle&, const std::wstring&, const std::wstring&, const BYTE*,
                    size_t) const override
    {
        // Claims whatever it is offered, so a test that registers it empties the registry first to
        // leave no rival.
        return ARCHIVER_SUPPORTED;
    }

    // Runs on the listing thread, inside the listing call; may be empty.
    std::function<void()> m_probe;

private:
    std::wstring m_name;
};

// Lists one made-up file whatever is on the disk, so seeing its name in a result proves that this
// archiver was asked.
class CProbeArchiver : public CArchiver
{
public:
    explicit CProbeArchiver(const CProbeFactory& factory) : m_factory(factory) {}

    void Open(const CItemIDListHandle&) override {}
    void Close() override {}
    void GetItem(std::shared_ptr<CFileItem>&, const std::wstring&) override {}
    void GetItems(CFileItemList& items) override
    {
        if (m_factory.m_probe)
            m_factory.m_probe();
        auto item = std::make_shared<CFileItem>();
        item->SetName(L"probe.jpg");
        item->SetFactory(GetFactory());
        items = {item};
    }
    void OpenStream(ATL::CComPtr<IStream>&, const CFileItem&, ULONGLONG) override {}

private:
    // Does not keep the factory alive; the test holds a shared pointer to it throughout the
    // lookup.
    const CProbeFactory& m_factory;
};

std::shared_ptr<CArchiver> CProbeFactory::CreateArchiver() const
{
    return std::make_shared<CProbeArchiver>(*this);
}

// Reports a stop from the start, so the first check made during a lookup ends it.
class CStopNow : public CTerminable
{
public:
    bool IsTerminated() const override { return true; }
};

// Builds a file time from calendar parts plus a rest in units of 100 ns, which SYSTEMTIME cannot
// express: 7 ms and 1234 ticks make 0.0071234 seconds.
FILETIME MakeTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms, ULONGLONG ticks)
{
    // The zero is the day of the week, which the conversion ignores.
    const SYSTEMTIME st{year, month, 0, day, hour, minute, second, ms};
    FILETIME time{};
    EXPECT_TRUE(::SystemTimeToFileTime(&st, &time));
    // The addition is done on the joined 64-bit value so that a carry from the low half reaches
    // the high half.
    ULARGE_INTEGER value{{time.dwLowDateTime, time.dwHighDateTime}};
    value.QuadPart += ticks;
    return FILETIME{value.LowPart, value.HighPart};
}

// The tests write EXPECT_TRUE(a == b) for times: EXPECT_EQ compares inside gtest's templates,
// which would not find an operator from this unnamed namespace.
bool operator==(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Sets up the registry for each test and owns a fresh cache and a temporary folder, so no entry
// carries over from one test to the next.
class FolderCacheTest : public ::testing::Test
{
protected:
    FolderCacheTest()
    {
        CArchiverManager& registry = CArchiverManager::GetInstance();
        // The previous factories have been copied by now, since member initialisers run before
        // this body.
        registry.Clear();
        registry.AddFactory(m_linkFactory);
        registry.AddFactory(m_dirFactory);
    }
    ~FolderCacheTest() override
    {
        CArchiverManager& registry = CArchiverManager::GetInstance();
        registry.Clear();
        for (const auto& factory : m_savedFactories)
            registry.AddFactory(factory);
    }

    // The item of a folder below the temporary folder, as a listing makes it.
    std::shared_ptr<CFileItem> FolderItem(const std::wstring& name)
    {
        return load_test::ListedItem(m_dirFactory, m_dir.Path().wstring(), name);
    }

    std::shared_ptr<CFileItem> Lookup(const CFileItem& folder, int* count = nullptr)
    {
        // Passes no stop object, so these lookups run to their end. Errors come out as exceptions.
        return m_cache.GetFirstItem(folder, count, m_titleFilters, nullptr);
    }

    // Must be initialised before the constructor clears the registry, or there would be nothing to
    // restore.
    CArchiverManager::Factories m_savedFactories = CArchiverManager::GetInstance().GetFactories();
    CLinksAsFolders m_client;
    std::shared_ptr<CArchiverFactory> m_linkFactory = std::make_shared<CArchiverFactoryLink>(L"");
    // The factory keeps a bare pointer to the client, which is therefore declared before it and
    // destroyed after it.
    std::shared_ptr<CArchiverFactory> m_dirFactory = std::make_shared<CArchiverFactoryDir>(&m_client);
    fvt::CSearchTexts m_titleFilters = CLoadSetting().TitleFilters;
    fvt_test::CTempDir m_dir;
    CFolderCaches m_cache;
};

}  // namespace

// A file that matches a title filter wins over one that sorts earlier; without a match the first
// image is taken. The count covers the plain text file as well, so the second case gives 3.
TEST_F(FolderCacheTest, TitleFiltersPickTheFileThatShowsTheFolder)
{
    const struct
    {
        std::vector<const wchar_t*> files;
        const wchar_t* chosen;
    } cases[] = {
        {{L"a.png", L"title01.jpg"}, L"title01.jpg"},
        {{L"a.png", L"b.jpg", L"notes.txt"}, L"a.png"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new folder for each case, so that no answer can come from an earlier case's entry.
        const std::wstring folder = L"Album" + std::to_wstring(n++);
        SCOPED_TRACE(folder);
        for (const wchar_t* file : c.files)
            m_dir.WriteFile(folder + L"\\" + file, "x");
        // Made after the files are written, because adding files changes the folder's own time and
        // the item carries the time it was listed with.
        const auto item = FolderItem(folder);
        // The start value cannot be a real count, so an unwritten result would show.
        int count = -1;
        const auto chosen = Lookup(*item, &count);
        EXPECT_EQ(chosen->GetItemName(), c.chosen);
        EXPECT_EQ(count, static_cast<int>(c.files.size()));
        const auto entry = m_cache.Find(CFolderCaches::MakeKey(*item));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetArchiverName(), L"Dir");
        EXPECT_EQ(entry->GetFirstName(), c.chosen);
        EXPECT_EQ(entry->GetFileCount(), count);
        // The entry keeps the folder's time, not the chosen file's; later lookups compare it to
        // tell whether the folder has changed.
        EXPECT_TRUE(entry->GetUpdateTime() == item->GetTime());
    }
}

TEST_F(FolderCacheTest, UnchangedFolderIsAnsweredFromTheCacheAndAChangedOneListedAgain)
{
    m_dir.WriteFile(L"Album\\a.png", "x");
    m_dir.WriteFile(L"Album\\title01.jpg", "x");
    const auto folder = FolderItem(L"Album");
    EXPECT_EQ(Lookup(*folder)->GetItemName(), L"title01.jpg");

    // A better title appears, but the folder's time is the one cached.
    m_dir.WriteFile(L"Album\\title00.jpg", "x");
    int count = -1;
    EXPECT_EQ(Lookup(*folder, &count)->GetItemName(), L"title01.jpg");
    // Still the stored count, though three files are on the disk by now.
    EXPECT_EQ(count, 2);

    auto changed = std::make_shared<CFileItem>(*folder);
    FILETIME later = folder->GetTime();
    // A single step of 100 ns is enough to make the entry stale, so times must be compared exactly
    // and kept without rounding.
    later.dwLowDateTime += 1;
    changed->SetTime(later);
    EXPECT_EQ(Lookup(*changed, &count)->GetItemName(), L"title00.jpg");
    EXPECT_EQ(count, 3);
    // The key built from the old item finds the new entry: the time is not part of the key, so a
    // changed folder replaces its entry instead of adding another.
    EXPECT_TRUE(m_cache.Find(CFolderCaches::MakeKey(*folder))->GetUpdateTime() == later);
}

TEST_F(FolderCacheTest, EntryOfAnArchiverNoLongerThereIsListedAgain)
{
    m_dir.WriteFile(L"Album\\a.png", "x");
    const auto folder = FolderItem(L"Album");
    CFileItem gone;
    gone.SetName(L"old.png");
    // This factory is not registered, so its name leads to no archiver when the entry is read
    // back.
    gone.SetFactory(std::make_shared<CProbeFactory>(L"Unloaded"));
    const std::wstring key = CFolderCaches::MakeKey(*folder);
    // Stored with the folder's correct time, so the missing archiver is the one reason to list
    // again. If the entry were used, old.png or the count of 7 would show.
    m_cache.Put(key, gone, folder->GetTime(), 7);

    int count = -1;
    EXPECT_EQ(Lookup(*folder, &count)->GetItemName(), L"a.png");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_cache.Find(key)->GetArchiverName(), L"Dir");
}

TEST_F(FolderCacheTest, FolderOfFoldersIsShownByItsFirstFoldersImage)
{
    // B is written before A, so choosing A shows that the order is by name and not by creation.
    m_dir.WriteFile(L"Album\\B\\y.png", "x");
    m_dir.WriteFile(L"Album\\A\\x.png", "x");
    const auto folder = FolderItem(L"Album");
    int count = -1;
    const auto chosen = Lookup(*folder, &count);
    EXPECT_EQ(chosen->GetName(), m_dir / L"Album\\A\\x.png");
    // The count is that of Album's own files, of which it has none, and not of the files in A.
    EXPECT_EQ(count, 0);
    const auto entry = m_cache.Find(CFolderCaches::MakeKey(*folder));
    // The entry names the subfolder, not the image in it. The image is found by looking up A in
    // turn, so a change inside A need not touch Album's entry.
    EXPECT_EQ(entry->GetFirstName(), L"A");
    EXPECT_EQ(entry->GetFileCount(), 0);

    // Again from the cache.
    EXPECT_EQ(Lookup(*folder, &count)->GetName(), m_dir / L"Album\\A\\x.png");
    EXPECT_EQ(count, 0);
}

TEST_F(FolderCacheTest, FailuresOfTheLookup)
{
    std::filesystem::create_directories(m_dir.Path() / L"Empty");
    // A folder with nothing to show is an error thrown to the caller, not a null item.
    EXPECT_EQ(ThrownId([&] { Lookup(*FolderItem(L"Empty")); }), IDS_EMPTY_FOLDER);

    m_dir.WriteFile(L"Album\\a.png", "x");
    const CStopNow stop;
    // Album has not been looked up before, so it must be listed and the stop is noticed. The null
    // count is allowed.
    EXPECT_EQ(ThrownId([&] { m_cache.GetFirstItem(*FolderItem(L"Album"), nullptr, m_titleFilters, &stop); }),
              IDS_TERMINATED_BY_USER);
}

// The fixture's client lists the shortcut as a folder, so every step down leads back to Loop. The
// lookup has to give up by itself, and it reports the folder as empty.
TEST_F(FolderCacheTest, ShortcutToItsOwnFolderEnds)
{
    std::filesystem::create_directories(m_dir.Path() / L"Loop");
    // The folder has to exist before the shortcut that points to it is written.
    WriteShellLink(m_dir / L"Loop\\self.lnk", m_dir / L"Loop");
    const auto folder = FolderItem(L"Loop");
    EXPECT_EQ(ThrownId([&] { Lookup(*folder); }), IDS_EMPTY_FOLDER);
    // The entries made on the way now send every level to the cache.
    EXPECT_EQ(ThrownId([&] { Lookup(*folder); }), IDS_EMPTY_FOLDER);
}

TEST_F(FolderCacheTest, ListingRunsWithoutTheProcessWideLock)
{
    const auto probe = std::make_shared<CProbeFactory>(L"Probe");
    bool otherThreadGotLock = false;
    probe->m_probe = [&] {
        // A listing may wait for the user-interface thread; that thread must
        // then be able to take the lock.
        std::thread other([&] {
            // A second thread has to try, because a critical section can be entered again by the
            // thread that holds it: the listing thread would succeed even while it held the lock.
            CRITICAL_SECTION& section = GetAppCriticalSection().m_sec;
            // Tries without waiting. If the lock were held by the listing thread, a waiting call
            // would block this thread while the listing thread waits in the join, and the test
            // would hang.
            otherThreadGotLock = ::TryEnterCriticalSection(&section) != FALSE;
            if (otherThreadGotLock)
                ::LeaveCriticalSection(&section);
        });
        // Joined inside the probe, so the attempt falls within the listing. The join also makes
        // the plain flag safe to read afterwards.
        other.join();
    };
    CArchiverManager::GetInstance().Clear();
    CArchiverManager::GetInstance().AddFactory(probe);
    m_dir.WriteFile(L"Album\\a.png", "x");
    const auto folder = FolderItem(L"Album");
    // The folder holds a.png, so this name confirms that the probe ran in a real listing and not
    // that the flag was set some other way.
    EXPECT_EQ(Lookup(*folder)->GetItemName(), L"probe.jpg");
    EXPECT_TRUE(otherThreadGotLock);
}

// Saves two entries that differ in archiver, time precision and count, checks the text written,
// then loads them into an empty cache.
TEST_F(FolderCacheTest, FileRoundTrip)
{
    CFileItem chosen;
    chosen.SetFactory(m_dirFactory);
    chosen.SetName(L"title01.jpg");
    // Whole milliseconds are written with three decimals, as .789.
    const FILETIME exact = MakeTime(2024, 1, 31, 12, 34, 56, 789, 0);
    // The extra 1234 ticks need seven decimals and are written as .0071234; cutting them to
    // milliseconds would make the folder look changed after a reload.
    const FILETIME precise = MakeTime(2023, 12, 1, 0, 0, 5, 7, 1234);
    m_cache.Put(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}/C:\\/photos", chosen, exact, 12);
    CFileItem linked = chosen;
    // An item reached through a shortcut has both factories. The entry records the link factory,
    // which is why Link and not Dir is expected after loading.
    linked.SetLinkFactory(m_linkFactory);
    // The ampersand must be escaped in XML and come back as a plain character.
    linked.SetName(L"a & b.png");
    m_cache.Put(L"::/Z:\\/tmp", linked, precise, 0);

    const std::wstring path = m_dir / CFolderCaches::GetFileName();
    EXPECT_EQ(CFolderCaches::GetFileName(), L"FolderCache64.config");
    CXmlDocument saveDoc;
    ASSERT_TRUE(m_cache.Save(saveDoc, path)) << saveDoc.m_err.m_text;
    const std::string text = fvt_test::ReadFileBytes(path);
    EXPECT_NE(text.find("<FotivaFolderCache"), std::string::npos);
    EXPECT_NE(text.find("<Version>1.0.0.0</Version>"), std::string::npos);
    EXPECT_NE(text.find("<UpdateTime>2024-01-31T12:34:56.789Z</UpdateTime>"), std::string::npos);
    EXPECT_NE(text.find("<UpdateTime>2023-12-01T00:00:05.0071234Z</UpdateTime>"), std::string::npos);

    CFolderCaches loaded;
    CXmlDocument loadDoc;
    DWORD version = 0;
    ASSERT_TRUE(loaded.Load(loadDoc, path, version)) << loadDoc.m_err.m_text;
    EXPECT_EQ(version, 0x01000000u);
    ASSERT_EQ(loaded.GetCount(), 2u);
    const auto first = loaded.Find(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}/C:\\/photos");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetArchiverName(), L"Dir");
    EXPECT_EQ(first->GetFirstName(), L"title01.jpg");
    EXPECT_EQ(first->GetFileCount(), 12);
    EXPECT_TRUE(first->GetUpdateTime() == exact);
    const auto second = loaded.Find(L"::/Z:\\/tmp");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetArchiverName(), L"Link");
    EXPECT_EQ(second->GetFirstName(), L"a & b.png");
    EXPECT_EQ(second->GetFileCount(), 0);
    EXPECT_TRUE(second->GetUpdateTime() == precise);

    std::wostringstream dump;
    loaded.Dump(dump, 1, L"cache");
    // Depth 1 indents by four spaces; the 15 characters are those, the bracketed name, two spaces,
    // the brace and the line end.
    EXPECT_EQ(dump.str().substr(0, 15), L"    [cache]  {\n");
    EXPECT_NE(dump.str().find(L"::/Z:\\/tmp -> [Link], a & b.png (0), "), std::wstring::npos);
}

// Whatever kept a file from being read in full, the next save to that path must first put its
// bytes aside under the kept name.
TEST_F(FolderCacheTest, AFileThatFailedToLoadIsKeptBeforeTheFirstSave)
{
    const std::string goodEntry =
        "<FolderCache><key>good</key><value><ArchiverName>Dir</ArchiverName><FirstName>a.png</FirstName>"
        "<FileCount>1</FileCount><UpdateTime>2024-01-31T12:34:56.789Z</UpdateTime></value></FolderCache>";
    // An entry after a bad one is read as well.
    const std::string afterEntry =
        "<FolderCache><key>after</key><value><ArchiverName>Dir</ArchiverName><FirstName>c.png</FirstName>"
        "<FileCount>2</FileCount><UpdateTime>2024-02-01T00:00:00.000Z</UpdateTime></value></FolderCache>";
    const struct
    {
        const char* name;
        std::string text;
        // The skipped entry's own error, when one is skipped.
        const wchar_t* skipped;
        // Whether the entry ahead of the trouble is in the cache afterwards. Text that is not XML
        // and a document type reject the whole file; a bad entry costs just itself.
        bool keepsGood;
        // True for the newer version alone: it loads without an error, and yet its file is kept
        // too, since the save writes this program's own format over it.
        bool loads = false;
    } cases[] = {
        {"not XML", "this is not XML", nullptr, false},
        {"a newer version",
         "<FotivaFolderCache><Version>2.0.0.0</Version><FolderCaches>" + goodEntry + "</FolderCaches></FotivaFolderCache>",
         nullptr, true, true},
        {"a bad time after a good entry",
         "<FotivaFolderCache><Version>1.0.0.0</Version><FolderCaches>" + goodEntry +
             "<FolderCache><key>bad</key><value><ArchiverName>Dir</ArchiverName><FirstName>b.png</FirstName>"
             "<FileCount>1</FileCount><UpdateTime>yesterday</UpdateTime></value></FolderCache>"
             + afterEntry + "</FolderCaches></FotivaFolderCache>",
         L"Failed to read the time of an XML node - yesterday\n\n"
         L"#document/FotivaFolderCache/FolderCaches/FolderCache/value/UpdateTime",
         true},
        {"an entry without value",
         "<FotivaFolderCache><Version>1.0.0.0</Version><FolderCaches>" + goodEntry +
             "<FolderCache><key>bad</key></FolderCache>" + afterEntry + "</FolderCaches></FotivaFolderCache>",
         L"The element #document/FotivaFolderCache/FolderCaches/FolderCache -> value is missing", true},
        // It made the date parser throw out of the load, which then recorded
        // nothing and the next save replaced the file.
        {"a date text of thousands of characters",
         "<FotivaFolderCache><Version>1.0.0.0</Version><FolderCaches>" + goodEntry +
             "<FolderCache><key>bad</key><value><ArchiverName>Dir</ArchiverName><FirstName>b.png</FirstName>"
             "<FileCount>1</FileCount><UpdateTime>2024\xE5\xB9\xB4" "1\xE6\x9C\x88" "1\xE6\x97\xA5" +
             std::string(2400, '0') + "</UpdateTime></value></FolderCache>" + afterEntry +
             "</FolderCaches></FotivaFolderCache>",
         L"Failed to read the time of an XML node", true},
        // It loaded, and then every save failed.
        {"a time too late to write again",
         "<FotivaFolderCache><Version>1.0.0.0</Version><FolderCaches>" + goodEntry +
             "<FolderCache><key>bad</key><value><ArchiverName>Dir</ArchiverName><FirstName>b.png</FirstName>"
             "<FileCount>1</FileCount><UpdateTime>30828-09-14T02:48:05.999Z</UpdateTime></value></FolderCache>"
             + afterEntry + "</FolderCaches></FotivaFolderCache>",
         L"Failed to read the file time of an XML node", true},
        {"a document type",
         "<!DOCTYPE FotivaFolderCache [<!ENTITY e \"x\">]><FotivaFolderCache><Version>1.0.0.0</Version>"
         "<FolderCaches>" + goodEntry + "</FolderCaches></FotivaFolderCache>",
         nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes to the same path, so the kept file of the case before is still there
        // and has to be replaced by the new one.
        const std::wstring path = m_dir.WriteFile(L"FolderCache64.config", c.text);
        CFolderCaches cache;
        CXmlDocument doc;
        DWORD version = 0;
        // A load that skipped an entry returns false although the cache now holds the others, so
        // false does not mean an empty cache.
        EXPECT_EQ(cache.Load(doc, path, version), c.loads);
        EXPECT_EQ(doc.m_err.m_id != 0, !c.loads);
        EXPECT_EQ(cache.Find(L"good") != nullptr, c.keepsGood);
        EXPECT_EQ(cache.Find(L"bad"), nullptr);
        if (c.skipped) {
            EXPECT_EQ(doc.m_err.m_id, IDS_ITEMS_SKIPPED);
            EXPECT_NE(cache.Find(L"after"), nullptr);
            // The three are good, bad and after, so the bad one is item 2. The message counts from
            // one.
            EXPECT_NE(doc.m_err.m_text.find(L"1 of 3 items"), std::wstring::npos) << doc.m_err.m_text;
            // The expected text may be just the beginning of the entry's error, as in the date
            // case, where the long value is not spelled out here.
            EXPECT_NE(doc.m_err.m_text.find(std::wstring(L"The first is item 2:\n") + c.skipped), std::wstring::npos)
                << doc.m_err.m_text;
        }

        // The user continued; the file's bytes survive the quit's save under
        // the kept name, and the new cache loads.
        CFileItem chosen;
        chosen.SetName(L"new.png");
        // The item has no factory and the time is zero; such an entry must still be stored, saved
        // and read back.
        cache.Put(L"new", chosen, FILETIME{}, 1);
        CXmlDocument saveDoc;
        EXPECT_TRUE(cache.Save(saveDoc, path)) << saveDoc.m_err.m_text;
        EXPECT_EQ(fvt_test::ReadFileBytes(m_dir / L"FolderCache64.config.kept"), c.text);
        // A separate cache reads the file, so the entry can come from nowhere but the disk.
        CFolderCaches reloaded;
        CXmlDocument reloadDoc;
        EXPECT_TRUE(reloaded.Load(reloadDoc, path, version)) << reloadDoc.m_err.m_text;
        EXPECT_NE(reloaded.Find(L"new"), nullptr);
        // Elsewhere the cache is written as usual.
        const std::wstring other = m_dir / L"other.config";
        EXPECT_TRUE(cache.Save(saveDoc, other));
        EXPECT_NE(fvt_test::ReadFileBytes(other).find("<key>new</key>"), std::string::npos);
    }

    // With no file there is nothing to keep.
    const std::wstring missing = m_dir / L"missing.config";
    CFolderCaches cache;
    CXmlDocument doc;
    DWORD version = 0;
    // A missing file also makes the load return false, but the save that follows must still
    // succeed and create it.
    EXPECT_FALSE(cache.Load(doc, missing, version));
    EXPECT_TRUE(cache.Save(doc, missing));
    EXPECT_NE(fvt_test::ReadFileBytes(missing).find("<FotivaFolderCache"), std::string::npos);
}

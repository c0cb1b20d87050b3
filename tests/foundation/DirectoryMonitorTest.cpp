/*
 * Exercises change monitoring at two levels. The DirectoryChanges tests need no file system:
 * MakeBuffer lays out a notification buffer by hand, Parse feeds it to AppendDirectoryChanges, and
 * Describe turns the records into one string to compare. The DirectoryMonitorTest tests watch real
 * folders under a temporary directory and poll TakeChanges, because changes arrive asynchronously.
 * Calls that could block on the monitor's thread run inside ExpectReturns, so a deadlock shows up
 * as a failed test.
 */
#include "foundation/DirectoryMonitor.h"
#include "foundation/Exception.h"
#include "resources/strings/foundation.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

// The file-name flag is what reports creation, renaming and deletion of files; without it the
// waits for ADDED, RENAMED and REMOVED below would time out.
constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                          FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_LAST_WRITE;

// One entry to be written into a buffer. The action is a raw DWORD so that a test can also pass a
// value the system does not define, such as 9.
struct CNotify
{
    DWORD action;
    std::wstring name;
};

// A notification buffer as the system writes it: DWORD-aligned entries
// chained by NextEntryOffset, the last one 0.
std::vector<DWORD> MakeBuffer(const std::vector<CNotify>& entries, DWORD& bytes)
{
    std::vector<BYTE> raw;
    size_t previous = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t start = raw.size();
        // The previous entry's offset can only be filled in now that the start of this one is
        // known. Its address is computed anew from raw.data() because resize may have moved the
        // storage.
        if (i > 0)
            reinterpret_cast<FILE_NOTIFY_INFORMATION*>(raw.data() + previous)->NextEntryOffset =
                static_cast<DWORD>(start - previous);
        const DWORD nameBytes = static_cast<DWORD>(entries[i].name.size() * sizeof(wchar_t));
        // Rounds the entry up to a multiple of 4 so that the next one starts DWORD-aligned.
        // FileName lies at offset 12, so "first" with 10 name bytes takes (12 + 10 + 3) & ~3 = 24
        // bytes.
        const size_t size = (offsetof(FILE_NOTIFY_INFORMATION, FileName) + nameBytes + 3) & ~size_t(3);
        raw.resize(start + size);
        auto* info = reinterpret_cast<FILE_NOTIFY_INFORMATION*>(raw.data() + start);
        info->NextEntryOffset = 0;
        info->Action = entries[i].action;
        // The length is in bytes, not characters, and no terminator is written: "a" gives 2.
        info->FileNameLength = nameBytes;
        memcpy(info->FileName, entries[i].name.data(), nameBytes);
        previous = start;
    }
    // Reports the entries' own length, without the spare DWORD added below.
    bytes = static_cast<DWORD>(raw.size());
    // The additional element keeps data() pointing at real storage for an empty entry list, where
    // (0 + 3) / 4 alone would be 0.
    std::vector<DWORD> aligned((raw.size() + 3) / 4 + 1);
    memcpy(aligned.data(), raw.data(), raw.size());
    return aligned;
}

std::wstring Describe(const std::vector<CDirectoryChangePtr>& changes)
{
    // Indexed by the numeric value of DirectoryChangeType, so the order here must follow the enum
    // and its values must stay within 0 to 4.
    static const wchar_t* const names[] = {L"UNKNOWN", L"ADDED", L"REMOVED", L"MODIFIED", L"RENAMED"};
    std::wstring text;
    for (const auto& change : changes) {
        text += names[static_cast<int>(change->m_type)];
        text += L'[';
        for (size_t i = 0; i < change->m_names.size(); ++i)
            text += (i ? L"," : L"") + change->m_names[i];
        // Every record ends in a space, which is why the expected strings do too; no records at
        // all give an empty string.
        text += L"] ";
    }
    return text;
}

// Builds a buffer and parses it for a fixed folder and user value. cut shortens only the length
// passed to the parser, while the buffer itself stays whole; it must not exceed that length, since
// the subtraction is unsigned.
std::vector<CDirectoryChangePtr> Parse(const std::vector<CNotify>& entries, DWORD cut = 0)
{
    DWORD bytes = 0;
    const auto buffer = MakeBuffer(entries, bytes);
    std::vector<CDirectoryChangePtr> changes;
    AppendDirectoryChanges(changes, buffer.data(), bytes - cut, L"C:\\pics", 42);
    return changes;
}

constexpr DWORD ADD = FILE_ACTION_ADDED;
constexpr DWORD DEL = FILE_ACTION_REMOVED;
constexpr DWORD MOD = FILE_ACTION_MODIFIED;
constexpr DWORD OLD = FILE_ACTION_RENAMED_OLD_NAME;
constexpr DWORD NEW = FILE_ACTION_RENAMED_NEW_NAME;

// Counts its watches coming and going.
class CCountingMonitor : public CDirectoryMonitor
{
public:
    // Stops here and not just in the base destructor: by the time that one runs, virtual calls no
    // longer reach the overrides below and the counters are gone.
    ~CCountingMonitor() override { StopAndClear(); }

    int m_added = 0;
    int m_removed = 0;
    int m_cleared = 0;

protected:
    void OnWatchAdded(const CDirectoryMonitorInfoPtr&) override { ++m_added; }
    void OnWatchRemoved(const CDirectoryMonitorInfoPtr&) override { ++m_removed; }
    void OnCleared() override { ++m_cleared; }
};

// Runs body on another thread and fails the test, rather than hanging, when
// it does not return in time (the hung thread is then left behind).
void ExpectReturns(std::function<void()> body)
{
    // The flag is shared with the worker by value, because a detached worker can outlive this call
    // and would otherwise write to a dead local.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([body = std::move(body), done] {
        body();
        *done = true;
    });
    const bool returned = fvt_test::PollUntil([&] { return done->load(); });
    if (returned)
        worker.join();
    else
        worker.detach();
    // Asserted only after join or detach, since destroying a thread that is still joinable
    // terminates the process. A fatal assertion leaves just this helper; the calling test goes on.
    ASSERT_TRUE(returned) << "did not return";
}

// Wants one record with exactly these names in this order, which suits renames: old and new name
// must arrive together.
bool Has(const std::vector<CDirectoryChangePtr>& changes, DirectoryChangeType type,
         const std::vector<std::wstring>& names)
{
    for (const auto& change : changes) {
        if (change->m_type == type && change->m_names == names)
            return true;
    }
    return false;
}

// Accepts the name anywhere in a record of the type, because neighbouring entries with the same
// action are joined into one record and other files' names may stand beside it.
bool HasName(const std::vector<CDirectoryChangePtr>& changes, DirectoryChangeType type, const std::wstring& name)
{
    for (const auto& change : changes) {
        if (change->m_type != type)
            continue;
        for (const auto& candidate : change->m_names) {
            if (candidate == name)
                return true;
        }
    }
    return false;
}

}  // namespace

// Neighbouring entries with the same action share a record, and a change of action starts a new
// one. An old name directly followed by a new name becomes a RENAMED pair; either half alone is
// reported as MODIFIED, in a record of its own even after other modifications. The unknown action
// 9 is dropped without breaking the run around it, so m and n still end up together.
TEST(DirectoryChanges, RecordsFromNotificationBuffers)
{
    const struct
    {
        std::vector<CNotify> entries;
        const wchar_t* records;
    } cases[] = {
        {{{ADD, L"a"}, {ADD, L"b"}, {DEL, L"c"}, {ADD, L"d"}}, L"ADDED[a,b] REMOVED[c] ADDED[d] "},
        {{{OLD, L"a"}, {NEW, L"b"}}, L"RENAMED[a,b] "},
        {{{OLD, L"a"}, {OLD, L"c"}, {NEW, L"d"}}, L"MODIFIED[a] RENAMED[c,d] "},
        {{{NEW, L"b"}}, L"MODIFIED[b] "},
        {{{ADD, L"x"}, {OLD, L"a"}, {NEW, L"b"}}, L"ADDED[x] RENAMED[a,b] "},
        {{{OLD, L"a"}, {NEW, L"b"}, {OLD, L"c"}, {NEW, L"d"}}, L"RENAMED[a,b] RENAMED[c,d] "},
        {{{MOD, L"m"}, {MOD, L"m"}, {NEW, L"n"}}, L"MODIFIED[m,m] MODIFIED[n] "},
        {{{MOD, L"m"}, {9, L"z"}, {MOD, L"n"}}, L"MODIFIED[m,n] "},
        {{{OLD, L"a"}, {ADD, L"x"}}, L"MODIFIED[a] ADDED[x] "},
        {{{OLD, L"a"}}, L"MODIFIED[a] "},
        {{{ADD, L"sub\\deep name.png"}}, L"ADDED[sub\\deep name.png] "},
        {{}, L""},
    };
    for (const auto& c : cases) {
        // Copies each wchar_t into a char, which keeps the trace readable because the expected
        // records are plain ASCII.
        SCOPED_TRACE(::testing::Message() << std::string(c.records, c.records + wcslen(c.records)));
        EXPECT_EQ(c.records, Describe(Parse(c.entries)));
    }
}

TEST(DirectoryChanges, ATruncatedBufferEndsTheWalk)
{
    const std::vector<CNotify> entries = {{ADD, L"first"}, {DEL, L"second-name"}};
    // The entries take 24 and 36 bytes. Cutting 4 leaves 32 for the second, which needs 12 + 22 =
    // 34 for header and name, so it is dropped whole and not reported with a shortened name.
    EXPECT_EQ(L"ADDED[first] ", Describe(Parse(entries, 4)));
    // The single entry takes 20 bytes; with 10 left not even the 12-byte header fits.
    EXPECT_EQ(L"", Describe(Parse({{ADD, L"only"}}, 10)));
}

TEST(DirectoryChanges, RecordsCarryTheirWatchAndFullPaths)
{
    const auto changes = Parse({{OLD, L"a.png"}, {NEW, L"b.png"}});
    ASSERT_EQ(1u, changes.size());
    EXPECT_EQ(L"C:\\pics", changes[0]->m_folder);
    EXPECT_EQ(42u, changes[0]->m_userData);
    std::wstring first;
    std::wstring second;
    // Both paths are available because a rename record holds two names.
    ASSERT_TRUE(changes[0]->GetFullPaths(first, second));
    EXPECT_EQ(L"C:\\pics\\a.png", first);
    EXPECT_EQ(L"C:\\pics\\b.png", second);

    CDirectoryChange root;
    root.m_folder = L"C:\\";
    root.m_names = {L"x"};
    // The folder already ends in a backslash, as drive roots do, so no second one may be inserted.
    EXPECT_EQ(L"C:\\x", root.GetFullPath(0));
    // With a single name there is no second path to give, and the call answers false.
    EXPECT_FALSE(root.GetFullPaths(first, second));
}

class DirectoryMonitorTest : public ::testing::Test
{
protected:
    // Creates one directory level below the temporary directory and returns its full path.
    std::wstring Folder(const wchar_t* name)
    {
        const std::wstring path = m_dir / name;
        ::CreateDirectoryW(path.c_str(), nullptr);
        return path;
    }

    // Takes changes until the condition holds on all taken so far.
    bool CollectUntil(CDirectoryMonitor& monitor,
                      const std::function<bool(const std::vector<CDirectoryChangePtr>&)>& done)
    {
        // m_seen keeps growing over the whole test, so a record taken during an earlier wait still
        // satisfies a later one.
        return fvt_test::PollUntil([&] {
            for (auto& change : monitor.TakeChanges())
                m_seen.push_back(change);
            return done(m_seen);
        });
    }

    // The monitors are locals of the test bodies and so are destroyed before this member, which
    // means their folders are no longer being watched when the directory goes away.
    fvt_test::CTempDir m_dir;
    std::vector<CDirectoryChangePtr> m_seen;
};

TEST_F(DirectoryMonitorTest, SeesCreateRenameAndDeleteInARealFolder)
{
    const std::wstring folder = Folder(L"watched");
    CDirectoryMonitor monitor;
    monitor.SetFolderAndStart(folder, kFilter, true);
    EXPECT_TRUE(monitor.IsWatched(folder));

    const std::wstring a = folder + L"\\a.txt";
    const std::wstring b = folder + L"\\b.txt";
    m_dir.WriteFile(L"watched\\a.txt", "hello");
    // Each step waits for its record before the next file operation, so a failure points to one
    // operation. Writing the file may also yield MODIFIED records, hence the search by type and
    // name.
    ASSERT_TRUE(CollectUntil(monitor, [](const auto& seen) { return HasName(seen, DirectoryChangeType::ADDED, L"a.txt"); }))
        << Describe(m_seen);
    ASSERT_TRUE(::MoveFileW(a.c_str(), b.c_str()));
    ASSERT_TRUE(CollectUntil(monitor, [](const auto& seen) {
        return Has(seen, DirectoryChangeType::RENAMED, {L"a.txt", L"b.txt"});
    })) << Describe(m_seen);
    ASSERT_TRUE(::DeleteFileW(b.c_str()));
    ASSERT_TRUE(CollectUntil(monitor, [](const auto& seen) { return HasName(seen, DirectoryChangeType::REMOVED, L"b.txt"); }))
        << Describe(m_seen);

    for (const auto& change : m_seen) {
        EXPECT_EQ(folder, change->m_folder);
        EXPECT_NE(DirectoryChangeType::UNKNOWN, change->m_type);
    }
    // Everything reported so far has been taken, and nothing touches the folder after the
    // deletion.
    EXPECT_FALSE(monitor.HasChanges());
    monitor.StopAndClear();
    EXPECT_FALSE(monitor.IsWatched(folder));
}

TEST_F(DirectoryMonitorTest, SetFoldersMergesTheWatchedSet)
{
    const std::wstring a = Folder(L"a");
    const std::wstring b = Folder(L"b");
    const std::wstring c = Folder(L"c");
    // The name sorts between b and c, so the folder that cannot be opened sits in the middle of
    // the list and skipping it must not cost the one after it.
    const std::wstring missing = m_dir / L"bb-missing";
    CCountingMonitor monitor;

    monitor.SetFoldersAndStart({a, b, missing, c}, kFilter, true);
    EXPECT_EQ(3, monitor.m_added) << "the missing folder is skipped";
    EXPECT_TRUE(monitor.IsWatched(a) && monitor.IsWatched(b) && monitor.IsWatched(c));
    EXPECT_FALSE(monitor.IsWatched(missing));

    // The same set again: the existing watches are kept, so neither counter moves.
    monitor.SetFoldersAndStart({a, b, c}, kFilter, true);
    EXPECT_EQ(3, monitor.m_added);
    EXPECT_EQ(0, monitor.m_removed);

    // Drops a and c while the monitor's thread is running, the case in which a removal could wait
    // for that thread forever.
    ExpectReturns([&] { monitor.SetFolders({b}, kFilter, true); });
    EXPECT_EQ(2, monitor.m_removed);
    EXPECT_FALSE(monitor.IsWatched(a));
    EXPECT_TRUE(monitor.IsWatched(b));

    // The kept watch still reports.
    m_dir.WriteFile(L"b\\new.txt", "x");
    ASSERT_TRUE(CollectUntil(monitor, [](const auto& seen) { return HasName(seen, DirectoryChangeType::ADDED, L"new.txt"); }));

    // Takes away the last watch, with the thread still running; the total becomes 2 + 1 = 3.
    ExpectReturns([&] { monitor.SetFolders({}, kFilter, true); });
    EXPECT_EQ(3, monitor.m_removed);
    monitor.StopAndClear();
    EXPECT_EQ(1, monitor.m_cleared);
}

TEST_F(DirectoryMonitorTest, RemovingWatchesWithoutAThreadDoesNotHang)
{
    const std::wstring a = Folder(L"a");
    const std::wstring b = Folder(L"b");
    ExpectReturns([&] {
        // Declared inside the body so that its destructor, which stops and clears, is covered by
        // the time limit as well.
        CCountingMonitor monitor;
        monitor.SetFolders({a, b}, kFilter, false);
        // Nothing has been started yet, so the removal has to complete without a thread to answer
        // it. The second attempt finds no such watch and returns false.
        EXPECT_TRUE(monitor.RemoveFolder(a));
        EXPECT_FALSE(monitor.RemoveFolder(a));

        // Stopped after a run, then emptied.
        monitor.Start();
        monitor.Stop();
        monitor.SetFolders({}, kFilter, false);
        // One from RemoveFolder and one for b from emptying the set.
        EXPECT_EQ(2, monitor.m_removed);
        EXPECT_FALSE(monitor.IsWatched(b));
    });
}

TEST_F(DirectoryMonitorTest, AStopBeforeTheFirstStartLeavesTheNextRunWorking)
{
    const std::wstring folder = Folder(L"w");
    CDirectoryMonitor monitor;
    // Stops with no thread running, once without folders and once with one. If such a request
    // stayed pending, the run started below would end at once and late.txt would not be reported.
    monitor.Stop();
    monitor.SetFolders({folder}, kFilter, false);
    monitor.Stop();
    ASSERT_TRUE(monitor.Start());
    m_dir.WriteFile(L"w\\late.txt", "x");
    ASSERT_TRUE(CollectUntil(monitor, [](const auto& seen) { return HasName(seen, DirectoryChangeType::ADDED, L"late.txt"); }))
        << Describe(m_seen);
}

TEST_F(DirectoryMonitorTest, AddFolderErrors)
{
    const std::wstring folder = Folder(L"one");
    CDirectoryMonitor monitor;
    // This watch makes the first case a duplicate.
    monitor.AddFolder(folder, kFilter, false, 7);
    const struct
    {
        std::wstring path;
        UINT id;
    } cases[] = {
        {folder, IDS_PATH_ALREADY_MONITORED},
        {m_dir / L"none", IDS_FAILED_OPEN_MONITORED_FOLDER},
    };
    for (const auto& c : cases) {
        try {
            // AddFolder throws for a folder it cannot open, whereas SetFoldersAndStart skips it.
            // ADD_FAILURE is reached only if nothing was thrown, and does not end the loop.
            monitor.AddFolder(c.path, kFilter, false, 0);
            ADD_FAILURE() << "no exception for " << c.id;
        } catch (const my::CException& e) {
            EXPECT_EQ(c.id, e.m_id);
            EXPECT_NE(std::wstring::npos, e.m_text.find(c.path));
        }
    }
    // The rejected second attempt must leave the first watch in place.
    EXPECT_TRUE(monitor.IsWatched(folder));
}

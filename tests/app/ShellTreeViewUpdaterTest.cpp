/*
 * Checks how the shell tree keeps up with changes on disk: first the path helpers that choose what
 * to watch and what to look up again, then the updater itself on a real temporary folder. The
 * helper tests are plain tables. The fixture tests list the root first, so that the updater has a
 * path to watch, then write a file and call OnTimer with tick counts of their own choosing until
 * the change has been applied.
 */
#include "ShellTreeFixture.h"

#include <fstream>

using namespace fvt_test;

namespace {

// A drive needs its trailing backslash to count as a root, while a share counts with or without
// one. A folder below either is not a root.
TEST(ShellTreeViewUpdater, WatchRootPaths)
{
    const struct {
        const wchar_t* path;
        bool root;
    } cases[] = {
        {L"C:\\", true},           {L"C:\\a", false},           {L"C:", false},
        {L"\\\\sv\\share", true},  {L"\\\\sv\\share\\", true},  {L"\\\\sv\\", true},
        {L"\\\\sv\\share\\x", false}, {L"\\\\s\\share", false}, {L"\\\\sv", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.root, IsWatchRootPath(c.path));
    }
}

// A path is dropped when another one in the list contains it. In the first row a space sorts
// before a backslash, so "C:\a b" stands between "C:\a" and "C:\a\c" in plain character order;
// comparing neighbours in that order would keep "C:\a\c". "C:\ab" stays because it merely begins
// like "C:\a".
TEST(ShellTreeViewUpdater, WatchListIsSortedAndDeNestedWithoutRegardToCase)
{
    const struct {
        std::vector<std::wstring> in;
        std::vector<std::wstring> out;
    } cases[] = {
        {{L"C:\\a\\c", L"C:\\a b", L"C:\\a"}, {L"C:\\a", L"C:\\a b"}},
        {{L"c:\\A\\x", L"C:\\a"}, {L"C:\\a"}},
        {{L"C:\\b", L"c:\\a"}, {L"c:\\a", L"C:\\b"}},
        {{L"C:\\ab", L"C:\\a"}, {L"C:\\a", L"C:\\ab"}},
        {{L"C:\\x", L"C:\\"}, {L"C:\\"}},
        {{L"C:\\a", L"C:\\a"}, {L"C:\\a"}},
        {{L"\\\\sv\\share\\d", L"\\\\sv\\share"}, {L"\\\\sv\\share"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.front());
        std::vector<std::wstring> paths = c.in;
        SortAndRemoveNestedPaths(paths);
        EXPECT_EQ(c.out, paths);
    }
}

// Unlike in the watch list, a folder stays here when its parent is listed too. Only equal paths
// fold, so seven entries become three.
TEST(ShellTreeViewUpdater, ChangedFoldersAreLookedUpOnceEachAndKeepTheirSubfolders)
{
    std::vector<std::wstring> paths{L"C:\\b", L"C:\\a\\x", L"C:\\a", L"C:\\b", L"c:\\A", L"C:\\a\\x", L"C:\\b"};
    SortAndRemoveDuplicatePaths(paths);
    const std::vector<std::wstring> once{L"C:\\a", L"C:\\a\\x", L"C:\\b"};
    ASSERT_EQ(once.size(), paths.size());
    // "C:\a" and "c:\A" are equal here and either spelling may be the one that is kept, so the
    // comparison ignores case.
    for (size_t i = 0; i < once.size(); ++i)
        EXPECT_EQ(0, _wcsicmp(once[i].c_str(), paths[i].c_str())) << i;
}

// Adding, removing or renaming an entry marks the parent that holds it, while a modified entry
// marks itself.
TEST(ShellTreeViewUpdater, ChangeKindGivesTheMarkedFolder)
{
    using T = DirectoryChangeType;
    const struct {
        T type;
        const wchar_t* full;
        const wchar_t* folder;
    } cases[] = {
        {T::ADDED, L"C:\\a\\b.txt", L"C:\\a"}, {T::REMOVED, L"C:\\a\\b", L"C:\\a"},
        {T::RENAMED, L"C:\\x.txt", L"C:"},     {T::MODIFIED, L"C:\\a\\b", L"C:\\a\\b"},
        {T::UNKNOWN, L"C:\\a\\b", L""},        {T::ADDED, L"name", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        EXPECT_EQ(c.folder, GetChangedFolder(c.type, c.full));
    }
}

class ShellTreeViewUpdaterTest : public ShellTreeViewTest
{
protected:
    void ListRoot()
    {
        // The tests tick by hand: the tree's own tick would apply the
        // changes by the real clock and then list them while a test waits.
        m_tree.StopTimer();
        // A fatal failure inside the helper leaves only that helper, so it is passed on here
        // before the watch paths are compared.
        ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
        ASSERT_EQ(std::vector<std::wstring>{m_dir.Path().wstring()}, m_tree.GetUpdater().GetWatchPaths());
    }

    // Returns with the change held by the monitor and not yet applied, because nothing here ticks
    // the updater.
    void WaitForChange(const std::wstring& name)
    {
        m_dir.WriteFile(name, "new");
        ASSERT_TRUE(PollUntil([&] { return m_tree.GetUpdater().GetMonitor().HasChanges(); }));
    }

    CShellTreeViewUpdater& Updater() { return m_tree.GetUpdater(); }
};

TEST_F(ShellTreeViewUpdaterTest, AFileCreatedInAWatchedFolderAppears)
{
    ListRoot();
    m_dir.WriteFile(L"new.txt", "new");
    ASSERT_TRUE(TickUntilChild(m_root, L"new.txt"));
}

// The subtree watch of the root reports changes in its sub-folders too.
TEST_F(ShellTreeViewUpdaterTest, ASubFolderChangeMarksItsNode)
{
    ListRoot();
    const HTREEITEM b = Child(m_root, L"b");
    // The sub-folder is listed before the file is written, so its first listing cannot be what
    // brings late.txt in.
    m_tree.Expand(b, TVE_EXPAND);
    ASSERT_TRUE(WaitListed(b));
    m_dir.WriteFile(L"b\\late.txt", "late");
    ASSERT_TRUE(TickUntilChild(b, L"late.txt"));
}

TEST_F(ShellTreeViewUpdaterTest, ChangesWaitForQuiet)
{
    ListRoot();
    const DWORD start = ::GetTickCount();
    // With no change pending, this tick gives the updater a recent time to count its longest wait
    // from. The next test passes an old time instead, and there the same later tick applies the
    // change.
    Updater().OnTimer(start);
    WaitForChange(L"q.txt");
    const DWORD now = ::GetTickCount();  // not before the monitor's stamp
    ASSERT_FALSE(Updater().GetMonitor().IsQuiet(now));
    Updater().OnTimer(now);
    EXPECT_TRUE(Updater().GetMonitor().HasChanges()) << "applied before 500 ms of quiet";
    EXPECT_FALSE(m_tree.GetNode(m_root)->Has(CShellTreeData::LIST_REQUESTED));
    // 500 ms after the last notification (more may still arrive).
    ASSERT_TRUE(PollUntil([&] {
        // The clock is read anew on each round, so the tick stays ahead of a stamp that a late
        // notification has moved.
        Updater().OnTimer(::GetTickCount() + CDirectoryMonitor::kQuietPeriodMs);
        return !Updater().GetMonitor().HasChanges();
    }));
    ASSERT_TRUE(TickUntilChild(m_root, L"q.txt"));
}

TEST_F(ShellTreeViewUpdaterTest, ContinuedChangesAreAppliedAfterFiveSeconds)
{
    ListRoot();
    const DWORD start = ::GetTickCount();
    // Backdating this tick makes the longest wait already over when the change comes, so the tick
    // at now has to apply it although the monitor is not quiet.
    Updater().OnTimer(start - CShellTreeViewUpdater::kLongestWaitMs);
    WaitForChange(L"r.txt");
    const DWORD now = ::GetTickCount();
    ASSERT_FALSE(Updater().GetMonitor().IsQuiet(now));
    Updater().OnTimer(now);
    EXPECT_TRUE(m_tree.GetNode(m_root)->Has(CShellTreeData::LIST_REQUESTED));
}

}  // namespace

/*
 * Tests CShellListNextTask, which walks m_step folders forward or back from m_start in depth-first
 * order and leaves the folder it finds in m_current. The fixture builds a small tree and gives the
 * task two partners: CFolderListing lists the folders it is handed and counts the listings, and
 * CTreeClient classifies children so that the walk stays near the tree. Tests call ExecTaskImpl
 * directly, ExecTask where the error is to be read from GetErr, and one runs the task on a thread.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"
#include "shell/ShellListNextTask.h"

#include "ShellTestSupport.h"
#include "foundation/SingleTaskThread.h"
#include "shell/ShellFolder.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace shell_test;

namespace {

// The document's listing in small: lists each folder it is given.
class CFolderListing : public CShellListTaskInterface
{
public:
    void SetTerminable(const CTerminable* parent) override { m_task->SetParent(parent); }
    void SetFolder(const CItemIDListHandle& folder) override { m_task->m_folder.Assign(folder); }
    // Lists at once on the calling thread. An exception from the listing passes through before
    // m_lists is raised, so only completed listings are counted.
    void List() override
    {
        m_task->m_flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
        m_task->ExecTaskImpl();
        ++m_lists;
    }
    int GetCount() override { return static_cast<int>(m_task->m_files.size() + m_task->m_folders.size()); }
    // Folder b holds only the folder b1, so GetCount gives 1 and this gives 0. The tests treat b
    // as empty, so a folder without files of its own is skipped even if it has subfolders.
    int GetFileCount() override { return static_cast<int>(m_task->m_files.size()); }

    std::shared_ptr<CShellListTask> m_task = std::make_shared<CShellListTask>();
    int m_lists = 0;
};

// Keeps the search inside the test tree: only the tree's folders and its
// ancestors are folders, and one name may be dropped as well.
class CTreeClient : public CShellListNextTaskClient
{
public:
    int Classify(CShellListTask& task, IShellFolder* folder, LPCITEMIDLIST child) override
    {
        const int kind = ClassifyByAttributes(folder, child);
        if (kind != SHELL_LIST_FOLDER)
            return kind;
        // The name is compared exactly, case included, and at whatever depth it turns up.
        if (!m_dropName.empty() && GetChildDisplayNameOrThrow(folder, child, kShgdnInFolderParsing) == m_dropName)
            return SHELL_LIST_DROP;
        // The child is relative to the listed folder, so it is joined to that folder's list before
        // it can be compared with m_root.
        const CItemIDList path = task.m_folder.Combine(CItemIDListHandle(child));
        // Both directions are needed: the first lets through the ancestors that lead down to the
        // tree, the second the folders inside it. The parent of the root passes the first, root\a
        // the second, and a sibling of the root neither.
        return path.IsPrefixOf(m_root) || m_root.IsPrefixOf(path) ? SHELL_LIST_FOLDER : SHELL_LIST_DROP;
    }

    void OnFinished(std::shared_ptr<CShellListNextTask> task) override
    {
        // The task is stored before the flag is set, so a thread that reads true from m_done also
        // sees m_finished.
        m_finished = task;
        m_done.store(true);
    }

    CItemIDList m_root;
    std::wstring m_dropName;
    std::shared_ptr<CShellListNextTask> m_finished;
    std::atomic<bool> m_done{false};
};

// root
//   a (file)   a1 (empty), a2 (file)
//   b (empty)  b1 (file)
//   c (file)
class ShellListNextTaskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const wchar_t* file : {L"a\\f.txt", L"a\\a2\\f.txt", L"b\\b1\\f.txt", L"c\\f.txt"})
            MakeFile(m_dir.Path() / file);
        // This folder holds no file, so it has to be made on its own.
        std::filesystem::create_directories(m_dir.Path() / L"a" / L"a1");
        m_client.m_root = ListOf(m_dir.Path());
    }

    std::shared_ptr<CShellListNextTask> MakeTask(const std::wstring& start, int step, bool skipEmpty)
    {
        auto task = std::make_shared<CShellListNextTask>();
        // The task gets a plain pointer to a member of the fixture, which has to outlive the
        // task's run.
        task->SetClient(&m_client);
        task->m_start = ListOf(m_dir.Path() / start);
        task->m_step = step;
        task->m_skipEmpty = skipEmpty;
        task->m_flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
        // The tasks of one test share this listing, so m_lists adds up over them and the listing
        // shows the folder listed last.
        task->m_listTask = m_listing;
        return task;
    }

    // The found folder relative to the tree ("" for its root).
    std::wstring Found(const CShellListNextTask& task)
    {
        const std::wstring path = GetPathFromIDListOrThrow(task.m_current);
        const std::wstring root = m_dir.Path().wstring();
        // A walk that left the tree yields a text that matches no expected value and shows where
        // it went.
        if (path.compare(0, root.size(), root) != 0)
            return L"outside: " + path;
        // The 1 added skips the separator between the root and the rest.
        return path.size() == root.size() ? L"" : path.substr(root.size() + 1);
    }

    CUnixTempDir m_dir;
    CTreeClient m_client;
    std::shared_ptr<CFolderListing> m_listing = std::make_shared<CFolderListing>();
};

TEST_F(ShellListNextTaskTest, WalksDepthFirst)
{
    // The whole order is root, a, a1, a2, b, b1, c. Three steps from a pass a1 and a2 and end at
    // b; four back from c pass b1, b and a2 and end at a1. When empty folders are skipped, two
    // back from b1 pass over b without counting it, count a2 and end at a. Step 0 stays at the
    // start.
    struct Case
    {
        const wchar_t* start;
        int step;
        bool skipEmpty;
        const wchar_t* expected;
    } cases[] = {
        {L"a", 0, false, L"a"},
        {L"", 1, false, L"a"},
        {L"a", 1, false, L"a\\a1"},
        {L"a\\a1", 1, false, L"a\\a2"},
        {L"a\\a2", 1, false, L"b"},
        {L"b\\b1", 1, false, L"c"},
        {L"a", 3, false, L"b"},
        {L"a", 1, true, L"a\\a2"},
        {L"a\\a2", 1, true, L"b\\b1"},
        {L"c", -1, false, L"b\\b1"},
        {L"b", -1, false, L"a\\a2"},
        {L"a\\a1", -1, false, L"a"},
        {L"a", -1, false, L""},
        {L"c", -4, false, L"a\\a1"},
        {L"b\\b1", -1, true, L"a\\a2"},
        {L"b\\b1", -2, true, L"a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " step " << c.step << (c.skipEmpty ? " skipping" : ""));
        auto task = MakeTask(c.start, c.step, c.skipEmpty);
        task->ExecTaskImpl();
        EXPECT_EQ(c.expected, Found(*task));
        // What is left in the listing is the found folder's.
        EXPECT_EQ(GetPathFromIDListOrThrow(task->m_current), GetPathFromIDListOrThrow(m_listing->m_task->m_folder));
    }
}

TEST_F(ShellListNextTaskTest, SkippedFoldersAreListedButDoNotCount)
{
    // The start folder itself is not listed, which is why the count below is 2 and not 3.
    auto task = MakeTask(L"a\\a2", 1, true);
    task->ExecTaskImpl();
    EXPECT_EQ(L"b\\b1", Found(*task));
    EXPECT_EQ(2, m_listing->m_lists);  // b, then b1
}

TEST_F(ShellListNextTaskTest, AStartThatIsNoFolderOfItsParentStillFindsItsNeighbours)
{
    // With a2 dropped, the start is no longer among the children of a. The walk must still know
    // its place between a1 and b.
    m_client.m_dropName = L"a2";
    auto forward = MakeTask(L"a\\a2", 1, false);
    forward->ExecTaskImpl();
    EXPECT_EQ(L"b", Found(*forward));
    auto backward = MakeTask(L"a\\a2", -1, false);
    backward->ExecTaskImpl();
    EXPECT_EQ(L"a\\a1", Found(*backward));
}

TEST_F(ShellListNextTaskTest, TheEndsOfTheNamespaceAreErrors)
{
    auto pastLast = MakeTask(L"c", 1, false);
    pastLast->ExecTask();
    EXPECT_EQ(IDS_NO_NEXT_FOLDER, pastLast->GetErr().m_id);

    // From b1 the first step reaches c and the second finds nothing. That is an error, not a stop
    // at the last folder reached.
    auto pastLastSkipping = MakeTask(L"b\\b1", 2, true);
    pastLastSkipping->ExecTask();
    EXPECT_EQ(IDS_NO_NEXT_FOLDER, pastLastSkipping->GetErr().m_id);

    auto beforeDesktop = MakeTask(L"", -1, false);
    // Replaces the root of the tree with the empty list, the desktop, which has no folder before
    // it.
    beforeDesktop->m_start.SetEmpty();
    beforeDesktop->ExecTask();
    EXPECT_EQ(IDS_NO_PREVIOUS_FOLDER, beforeDesktop->GetErr().m_id);
}

TEST_F(ShellListNextTaskTest, RunsOnItsThreadAndStopsWhenCancelled)
{
    auto task = MakeTask(L"a", 2, false);
    CSingleTaskThread<CShellListNextTask> thread;
    thread.SetTask(task);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return m_client.m_done.load(); }));
    // Waits for the end of the thread as well as for the callback, so the task's fields are read
    // only when the thread no longer writes them.
    ASSERT_TRUE(thread.Wait(INFINITE));
    EXPECT_EQ(task, m_client.m_finished);
    EXPECT_FALSE(task->HasErr());
    EXPECT_EQ(L"a\\a2", Found(*task));

    class CTerminated : public CTerminable
    {
    public:
        bool IsTerminated() const override { return true; }
    } terminated;
    auto cancelled = MakeTask(L"a", 1, false);
    // The parent already reports termination before the task starts, so the task must end with
    // that error instead of finding a folder.
    cancelled->SetParent(&terminated);
    cancelled->ExecTask();
    EXPECT_EQ(IDS_TERMINATED_BY_USER, cancelled->GetErr().m_id);
}

}  // namespace

/*
 * Tests the cooperation between the tree and its listing thread: stopping while a worker is stuck,
 * probing folders for children, and applying finished results. Replacement list clients step in
 * through OnBegin, either to block a worker or to record which folder was asked about on which
 * thread. Other tests skip the worker, put a task into the finished queue themselves and call
 * ApplyFinished, which makes the outcome independent of timing. A client declared inside a test
 * must be detached, after the thread has stopped, before it goes out of scope.
 */
#include "ShellTreeFixture.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"

#include "shell/ShellFolder.h"
#include "support/HangDeadline.h"

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace fvt_test;

namespace {

// A list client whose listings block until released, as a dead network
// share would.
class CBlockingClient : public CShellListTaskClient
{
public:
    // A manual-reset event that starts unset: once set it stays open until ResetEvent, however
    // many threads wait on it.
    CBlockingClient() : m_release(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CBlockingClient() { ::CloseHandle(m_release); }
    int OnBegin(CShellListTask&, const CItemIDListHandle&) override
    {
        // Set before the wait, so the test can tell that the worker is inside the blocking call.
        m_entered = true;
        ::WaitForSingleObject(m_release, INFINITE);
        return 0;
    }
    HANDLE m_release;
    // Written by the worker and read by the test's thread, hence atomic.
    std::atomic<bool> m_entered{false};
};

TEST_F(ShellTreeViewTest, StopReturnsWithinItsBoundWhileAWorkerIsBlocked)
{
    static CBlockingClient client;  // outlives the retired worker
    ::ResetEvent(client.m_release);  // blocks again when the test is repeated
    client.m_entered = false;
    m_tree.SetListClient(&client);
    // Asks for a listing of the root without expanding it.
    m_tree.GetNode(m_root)->flags |= CShellTreeData::LIST_REQUESTED;
    m_tree.GetThread().Replan();
    ASSERT_TRUE(PollUntil([] { return client.m_entered.load(); }));

    {
        // Stop waits 2 s at most, then retires the worker; waiting for it
        // would hang here.
        const fvt_test::CHangDeadline deadline(120000);
        m_tree.GetThread().Stop();
    }
    EXPECT_EQ(1u, GetRetiredThreadCount());

    ::SetEvent(client.m_release);
    // The retired worker has to end inside this test, or it would still be counted and running in
    // later ones.
    ASSERT_TRUE(PollUntil([] { return GetRetiredThreadCount() == 0; }));
    // The late result was dropped as stale.
    EXPECT_EQ(0u, m_tree.GetThread().GetFinished().GetCount());
    m_tree.SetListClient(nullptr);
}

}  // namespace

namespace {

// Records the folders listed on the worker and answers probes by name.
class CRecordingClient : public CShellListTaskClient
{
public:
    int OnBegin(CShellListTask&, const CItemIDListHandle& folder) override
    {
        std::wstring path;
        GetPathFromIDList(folder, path);
        // Without a backslash find_last_of returns npos, and npos + 1 wraps to 0, which keeps the
        // whole string.
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        // The lock is needed because OnBegin is called from two sides: probes run on the thread
        // that built the client, listings on the worker. The thread id decides which list gets the
        // name.
        std::lock_guard<std::mutex> lock(m_lock);
        (::GetCurrentThreadId() == m_uiThread ? m_probed : m_listed).push_back(name);
        if (name == L"empty")
            return 2;
        // The answer 1 leaves "b" with its button but unlisted, 2 makes "empty" count as listed
        // without one, and 0 lets a listing go ahead.
        return name == L"b" ? 1 : 0;
    }
    std::vector<std::wstring> Listed()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_listed;
    }
    size_t ProbesOf(const std::wstring& name)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return static_cast<size_t>(std::count(m_probed.begin(), m_probed.end(), name));
    }
    // Taken during construction, so the client has to be created on the tree's own thread.
    const DWORD m_uiThread = ::GetCurrentThreadId();
    std::mutex m_lock;
    std::vector<std::wstring> m_listed;  // guarded by m_lock
    std::vector<std::wstring> m_probed;  // guarded by m_lock
};

TEST_F(ShellTreeViewTest, ProbesFollowListingsAndTheirAnswersSetTheButtons)
{
    // Lists once before the recorder is set, so that the items exist and only the second round is
    // recorded.
    ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
    const HTREEITEM b = Child(m_root, L"b");
    const HTREEITEM empty = Child(m_root, L"empty");
    const std::wstring rootName = m_dir.Path().filename().wstring();

    CRecordingClient client;
    m_tree.SetListClient(&client);
    m_tree.GetNode(m_root)->flags |= CShellTreeData::LIST_REQUESTED;
    m_tree.GetThread().Replan();
    ASSERT_TRUE(WaitListed(m_root));
    // The probes follow the listing of the root, so "empty" may need further ticks after the root
    // is done.
    ASSERT_TRUE(PollUntil([&] {
        Tick();
        return m_tree.GetNode(empty)->Has(CShellTreeData::LISTED);
    }));
    // Stopped first: m_probed is read below without the lock, and the client is a local variable.
    m_tree.GetThread().Stop();
    m_tree.SetListClient(nullptr);

    // The skipped probe of "empty" never reaches OnBegin on the worker.
    EXPECT_EQ(std::vector<std::wstring>{rootName}, client.Listed());
    EXPECT_NE(client.m_probed.end(), std::find(client.m_probed.begin(), client.m_probed.end(), L"b"));
    EXPECT_EQ(0, ChildCount(m_tree, empty));
    EXPECT_EQ(1, ChildCount(m_tree, b));
    EXPECT_FALSE(m_tree.GetNode(b)->Has(CShellTreeData::LISTED));
}

TEST_F(ShellTreeViewTest, OnlyAnAppliedExpandedNodeReplansOnce)
{
    CRecordingClient client;
    m_tree.SetListClient(&client);
    ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
    const HTREEITEM empty = Child(m_root, L"empty");
    ASSERT_NE(nullptr, empty);
    ASSERT_TRUE(PollUntil([&] {
        Tick();
        return m_tree.GetNode(empty)->Has(CShellTreeData::LISTED);
    }));
    // "b", answered 1, stays unlisted and visible: every re-plan asks about it once.
    const size_t before = client.ProbesOf(L"b");
    ASSERT_GT(before, 0u);
    CShellTreeViewThread& pool = m_tree.GetThread();

    CItemIDList emptyList;
    m_tree.GetItemIDList(empty, emptyList);
    // Goes straight into the finished queue as an empty result for a node that is not expanded.
    pool.GetFinished().AddTask(pool.CreateTask(emptyList, false));
    pool.ApplyFinished();
    EXPECT_EQ(before, client.ProbesOf(L"b")) << "a collapsed node re-planned";

    // Two listings of the expanded root, as they came before: one re-plan.
    CItemIDList rootList;
    m_tree.GetItemIDList(m_root, rootList);
    const CShellTreeData& rootNode = *m_tree.GetNode(m_root);
    for (int i = 0; i < 2; ++i) {
        auto task = pool.CreateTask(rootList, false);
        // Filled with what the node already holds, so merging changes no items and only the
        // re-planning is measured.
        task->m_folders = rootNode.folders;
        task->m_files = rootNode.files;
        pool.GetFinished().AddTask(task);
    }
    pool.ApplyFinished();
    // One more, not two: the re-plan happens once per ApplyFinished and not once per applied task.
    EXPECT_EQ(before + 1, client.ProbesOf(L"b"));
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"empty", L"a.txt"}), ChildTexts(m_tree, m_root));
    pool.Stop();
    m_tree.SetListClient(nullptr);
}

TEST_F(ShellTreeViewTest, AHiddenTreeThatWaitsForItsShowListsButProbesOnlyOnceShown)
{
    CRecordingClient client;
    m_tree.SetListClient(&client);
    m_tree.m_probeHidden = false;
    // The tree has WS_VISIBLE itself, but IsWindowVisible also looks at the parents, and the
    // parent is hidden.
    ASSERT_FALSE(m_tree.IsWindowVisible());
    ASSERT_NO_FATAL_FAILURE(ExpandAndListRoot());
    const HTREEITEM empty = Child(m_root, L"empty");
    ASSERT_NE(nullptr, empty);
    // Gives the tree several chances to probe, so that the zeros below are not just a matter of
    // being early.
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(0u, client.ProbesOf(L"b"));
    EXPECT_EQ(0u, client.ProbesOf(L"empty"));
    EXPECT_FALSE(m_tree.GetNode(empty)->Has(CShellTreeData::LISTED));
    EXPECT_TRUE(m_tree.GetThread().AreProbesWaiting());

    ::ShowWindow(m_parent->Handle(), SW_SHOWNOACTIVATE);
    // EXPECT and not ASSERT, so that a failure still reaches the lines that stop the thread and
    // detach the client.
    EXPECT_TRUE(PollUntil([&] {
        Tick();
        return m_tree.GetNode(empty)->Has(CShellTreeData::LISTED);
    }));
    ::ShowWindow(m_parent->Handle(), SW_HIDE);
    m_tree.GetThread().Stop();
    m_tree.SetListClient(nullptr);
    EXPECT_GT(client.ProbesOf(L"b"), 0u);
    EXPECT_EQ(0, ChildCount(m_tree, empty));
    EXPECT_FALSE(m_tree.GetThread().AreProbesWaiting());
}

TEST_F(ShellTreeViewTest, AResultForAVanishedFolderIsDropped)
{
    CTempDir other;
    auto task = m_tree.GetThread().CreateTask(ParsePath(other.Path().wstring()), false);
    // Gives the result something to add, so that applying it to the wrong node would show up as a
    // child.
    task->m_folders.push_back(CItemIDList());
    m_tree.GetThread().GetFinished().AddTask(task);
    m_tree.GetThread().ApplyFinished();
    EXPECT_EQ(0u, m_tree.GetThread().GetFinished().GetCount());
    EXPECT_EQ(nullptr, m_tree.GetChildItem(m_root));
    EXPECT_FALSE(m_tree.GetNode(m_root)->Has(CShellTreeData::LISTED));
}

// A listing that ended with an error, as the worker hands it over.
class CEndedTask : public CShellListTask
{
public:
    explicit CEndedTask(UINT errorId) { m_err.m_id = errorId; }
};

TEST_F(ShellTreeViewTest, FailedListingsLeaveTheNodeListedAndEmptyCancelledOnesAreDropped)
{
    const struct {
        UINT errorId;
        bool listed;
    } cases[] = {{IDS_FAILED_ENUMERATE_FOLDER_ITEMS, true}, {IDS_TERMINATED_BY_USER, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorId);
        CShellTreeData& node = *m_tree.GetNode(m_root);
        // Puts the node back to "requested, not listed" for each case, or LISTED from the first
        // case would carry over to the second.
        node.flags = CShellTreeData::FOLDER | CShellTreeData::LIST_REQUESTED;
        // An entry from an earlier listing, there to show whether the result clears it or leaves
        // it alone.
        node.folders.assign(1, ParsePath(m_dir / L"b").CloneFirstItem());
        auto task = std::make_shared<CEndedTask>(c.errorId);
        m_tree.GetItemIDList(m_root, task->m_folder);
        // Part of a listing that arrived before the error. It must not reach the node in either
        // case.
        task->m_files.push_back(ParsePath(m_dir / L"a.txt"));
        m_tree.GetThread().GetFinished().AddTask(task);
        m_tree.GetThread().ApplyFinished();
        EXPECT_EQ(c.listed, node.Has(CShellTreeData::LISTED));
        // After a failure the request is done and the old folder entry is gone. After a cancelled
        // listing the request still stands and the entry is kept.
        EXPECT_EQ(!c.listed, node.Has(CShellTreeData::LIST_REQUESTED));
        EXPECT_TRUE(node.files.empty());
        EXPECT_EQ(c.listed, node.folders.empty());
        if (c.listed) {
            EXPECT_EQ(0, ChildCount(m_tree, m_root));
        }
    }
}

}  // namespace

/*
 * Runs the folder listing task over a small folder made anew for each fixture test and checks what
 * lands in m_files and m_folders. A task gets a folder, flags and perhaps a client or parent, then
 * runs on a worker thread, through ExecTask, or directly through ExecTaskImpl. Clients can refuse
 * the folder, classify each child or hear of the end, while a parent can cancel. The resulting
 * children are id lists relative to m_folder, so the tests turn them into names through NamesOf
 * before comparing.
 */
#include "resources/strings/foundation.h"
#include "shell/ShellListTask.h"

#include "ShellTestSupport.h"
#include "foundation/SingleTaskThread.h"
#include "shell/ShellFolder.h"
#include "support/DesktopEntry.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>

using namespace shell_test;

namespace {

// Binds to the task's own folder once and asks it for each child's name, since a child list means
// nothing without its parent. The order of the children is kept, so comparing the result with a
// list of names also checks the sorting.
std::vector<std::wstring> NamesOf(const CShellListTask& task, const std::vector<CItemIDList>& children)
{
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, task.m_folder);
    std::vector<std::wstring> names;
    for (const CItemIDList& child : children)
        names.push_back(GetChildDisplayNameOrThrow(folder, child, kShgdnInFolderParsing));
    return names;
}

using NameList = std::vector<std::wstring>;

// root: files b.txt, a.txt; folders zeta, Alpha, .hidden (dot names are hidden under Wine).
class ShellListTaskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MakeFile(m_dir.Path() / L"b.txt");
        MakeFile(m_dir.Path() / L"a.txt");
        // The files are made as b, a and the folders as zeta, Alpha, .hidden, so the sorted lists
        // the tests expect differ from the order of creation.
        for (const wchar_t* name : {L"zeta", L"Alpha", L".hidden"})
            std::filesystem::create_directory(m_dir.Path() / name);
    }

    // Hidden items are included by default, so a plain task sees all five children: two files and
    // three folders.
    std::shared_ptr<CShellListTask> MakeTask(SHCONTF flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN)
    {
        auto task = std::make_shared<CShellListTask>();
        task->m_folder = ListOf(m_dir.Path());
        task->m_flags = flags;
        return task;
    }

    CUnixTempDir m_dir;
};

class CRecordingClient : public CShellListTaskClient
{
public:
    void OnFinished(std::shared_ptr<CShellListTask> task) override
    {
        // The task is stored before the flag is set. m_finished is a plain pointer, so another
        // thread may read it only after it has seen m_done as true.
        m_finished = task;
        m_done.store(true);
    }

    std::shared_ptr<CShellListTask> m_finished;
    std::atomic<bool> m_done{false};
};

TEST_F(ShellListTaskTest, ListsOnAWorkerThreadAndNotifiesItsClient)
{
    CRecordingClient client;
    auto task = MakeTask();
    // The client is passed by address, so it has to live until the run is over.
    task->SetClient(&client);
    CSingleTaskThread<CShellListTask> thread;
    thread.SetTask(task);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(fvt_test::PollUntil([&] { return client.m_done.load(); }));
    // The flag proves only that OnFinished ran. Waiting for the thread to end as well keeps the
    // task's fields from being read while the worker may still use them.
    ASSERT_TRUE(thread.Wait(INFINITE));

    EXPECT_EQ(task, client.m_finished);
    EXPECT_FALSE(task->HasErr());
    EXPECT_EQ((NameList{L"a.txt", L"b.txt"}), NamesOf(*task, task->m_files));
    EXPECT_EQ((NameList{L".hidden", L"Alpha", L"zeta"}), NamesOf(*task, task->m_folders));
    // The high half of a file time advances about every 429 seconds from 1601, so it is nonzero
    // for any present-day time and shows that the field was filled in.
    EXPECT_NE(0u, task->m_finishTime.dwHighDateTime);
}

TEST_F(ShellListTaskTest, FlagsChooseWhatIsEnumerated)
{
    // Without SHCONTF_INCLUDEHIDDEN the first case loses .hidden. The second asks for folders
    // only, so it gains .hidden and has no files.
    struct Case
    {
        SHCONTF flags;
        NameList files;
        NameList folders;
    } cases[] = {
        {SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, {L"a.txt", L"b.txt"}, {L"Alpha", L"zeta"}},
        {SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, {}, {L".hidden", L"Alpha", L"zeta"}},
        {SHCONTF_NONFOLDERS, {L"a.txt", L"b.txt"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        auto task = MakeTask(c.flags);
        task->ExecTaskImpl();
        EXPECT_EQ(c.files, NamesOf(*task, task->m_files));
        EXPECT_EQ(c.folders, NamesOf(*task, task->m_folders));
    }
}

TEST_F(ShellListTaskTest, UnsortedListsHoldTheSameChildren)
{
    auto task = MakeTask();
    task->m_sort = false;
    task->ExecTaskImpl();
    NameList folders = NamesOf(*task, task->m_folders);
    // With sorting off the order is up to the enumeration, so the test sorts the names itself. By
    // code unit '.' (0x2E) comes before 'A' (0x41) and 'z' (0x7A).
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ((NameList{L".hidden", L"Alpha", L"zeta"}), folders);
    EXPECT_EQ(2u, task->m_files.size());
}

class CSkippingClient : public CShellListTaskClient
{
public:
    int OnBegin(CShellListTask&, const CItemIDListHandle&) override { return kShellListSkipFolder; }
};

// Three ways to list nothing: the task's own m_skip, a client that refuses in OnBegin, and a
// folder that no longer exists. None of them counts as an error.
TEST_F(ShellListTaskTest, SkippedAndMissingFoldersListNothingWithoutError)
{
    CSkippingClient skipping;
    auto skipped = MakeTask();
    skipped->m_skip = true;
    auto refused = MakeTask();
    refused->SetClient(&skipping);
    auto missing = MakeTask();
    // The folder has to exist while its id list is parsed, and is removed only afterwards, so the
    // task holds a well-formed list that leads nowhere.
    std::filesystem::create_directory(m_dir.Path() / L"gone");
    missing->m_folder = ListOf(m_dir.Path() / L"gone");
    std::filesystem::remove(m_dir.Path() / L"gone");

    for (const auto& task : {skipped, refused, missing}) {
        task->m_files.push_back(ListOf(m_dir.Path()));  // a previous result goes
        task->ExecTask();
        EXPECT_FALSE(task->HasErr());
        EXPECT_TRUE(task->m_files.empty());
        EXPECT_TRUE(task->m_folders.empty());
    }
}

// m_folder is left unset, which stands for the desktop both in the task and in NamesOf. The
// desktop may hold other items too, so the test looks for its own entry instead of comparing the
// whole list.
TEST(ShellListTaskDesktopTest, AnEmptyFolderListsTheDesktop)
{
    const fvt_test::CDesktopEntry entry(L"fotiva-shell-list-test", true);
    ASSERT_FALSE(entry.Path().empty());
    CShellListTask task;
    task.m_flags = SHCONTF_FOLDERS;
    task.ExecTaskImpl();
    ASSERT_FALSE(task.HasErr()) << task.GetErr().m_text;
    const NameList folders = NamesOf(task, task.m_folders);
    EXPECT_NE(std::find(folders.begin(), folders.end(), L"fotiva-shell-list-test"), folders.end());
    EXPECT_TRUE(task.m_files.empty());
}

// Throws from the third child on, with an exception that is not the system's own.
class CThrowingClient : public CShellListTaskClient
{
public:
    int Classify(CShellListTask&, IShellFolder* folder, LPCITEMIDLIST child) override
    {
        // Only the third call throws. The first two children are classified by their attributes as
        // usual, and a count that stays at 3 shows that no further child was offered.
        if (++m_calls == 3)
            throw std::runtime_error("classify failed");
        return ClassifyByAttributes(folder, child);
    }

    int m_calls = 0;
};

TEST_F(ShellListTaskTest, AThrowingClassifyEndsTheListingWithItsError)
{
    CThrowingClient client;
    auto task = MakeTask();
    task->SetClient(&client);
    task->ExecTask();
    EXPECT_EQ(IDS_STD_EXCEPTION, task->GetErr().m_id);
    EXPECT_NE(std::wstring::npos, task->GetErr().m_text.find(L"classify failed"));
    // The two children classified before the throw stay in the lists. Which two they are depends
    // on the enumeration order, so only the sum is checked.
    EXPECT_EQ(2u, task->m_files.size() + task->m_folders.size());
    EXPECT_EQ(3, client.m_calls);
}

class CTerminated : public CTerminable
{
public:
    bool IsTerminated() const override { return true; }
};

// Terminates once the listing has seen its first child.
class CCancellingClient : public CShellListTaskClient, public CTerminable
{
public:
    // Becomes true during the first Classify call, so that child is still kept and the run ends
    // before a second one is classified.
    bool IsTerminated() const override { return m_calls > 0; }
    int Classify(CShellListTask&, IShellFolder* folder, LPCITEMIDLIST child) override
    {
        ++m_calls;
        return ClassifyByAttributes(folder, child);
    }

    int m_calls = 0;
};

TEST_F(ShellListTaskTest, CancellationStopsTheListing)
{
    CTerminated terminated;
    auto before = MakeTask();
    before->SetParent(&terminated);
    before->ExecTask();
    // Unlike a skipped folder, a cancelled one ends with an error, even when it stopped before the
    // first child.
    EXPECT_EQ(IDS_TERMINATED_BY_USER, before->GetErr().m_id);
    EXPECT_TRUE(before->m_files.empty() && before->m_folders.empty());

    CCancellingClient cancelling;
    auto during = MakeTask();
    // One object serves as both client and parent, so the calls counted in Classify drive the
    // answer of IsTerminated.
    during->SetClient(&cancelling);
    during->SetParent(&cancelling);
    during->ExecTask();
    EXPECT_EQ(IDS_TERMINATED_BY_USER, during->GetErr().m_id);
    EXPECT_EQ(1, cancelling.m_calls);
    EXPECT_EQ(1u, during->m_files.size() + during->m_folders.size());
}

}  // namespace

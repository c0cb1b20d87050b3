#include "ShellTreeFixture.h"

#include <atomic>

using namespace fvt_test;

namespace {

// A list client whose listings block until released, as a dead network
// share would.
class CBlockingClient : public CShellListTaskClient
{
public:
    CBlockingClient() : m_release(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CBlockingClient() { ::CloseHandle(m_release); }
    int OnBegin(CShellListTask&, const CItemIDListHandle&) override
    {
        m_entered = true;
        ::WaitForSingleObject(m_release, INFINITE);
        return 0;
    }
    HANDLE m_release;
    std::atomic<bool> m_entered{false};
};

TEST_F(ShellTreeViewTest, StopReturnsWithinItsBoundWhileAWorkerIsBlocked)
{
    static CBlockingClient client;  // outlives the retired worker
    m_tree.SetListClient(&client);
    m_tree.GetNode(m_root)->flags |= CShellTreeData::LIST_REQUESTED;
    m_tree.GetThread().Replan();
    ASSERT_TRUE(PollUntil([] { return client.m_entered.load(); }));

    const ULONGLONG start = ::GetTickCount64();
    m_tree.GetThread().Stop();
    EXPECT_LT(::GetTickCount64() - start, 10000u);  // not forever; the bound is 2 s
    EXPECT_EQ(1u, GetRetiredThreadCount());

    ::SetEvent(client.m_release);
    ASSERT_TRUE(PollUntil([] {
        RetireThreads({}, nullptr);
        return GetRetiredThreadCount() == 0;
    }));
    // The late result was dropped as stale.
    EXPECT_EQ(0u, m_tree.GetThread().GetFinished().GetCount());
    m_tree.SetListClient(nullptr);
}

}  // namespace

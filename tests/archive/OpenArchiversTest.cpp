#include "resources/strings/foundation.h"

#include "ArchiveTestSupport.h"
#include "ScriptedArchiver.h"
#include "archive/OpenArchivers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace archive_test;

namespace {

// Counts its questions; never stops the work.
class CAskedCanceller : public CTerminable
{
public:
    bool IsTerminated() const override
    {
        ++m_asked;
        return false;
    }

    mutable std::atomic<int> m_asked{0};
};

// An archive whose scripted archivers move a clock of the test's on by
// m_openCost while they open: the time a directory read takes.
class OpenArchiversTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_factory->Log()->releasesFile = true;
        m_factory->Log()->onOpen = [this] { m_now += m_openCost; };
    }

    fvt_test::CTempDir m_dir;
    const CItemIDList m_archive = ListOf(m_dir.WriteFile(L"x.zip", "PK"));
    const std::shared_ptr<CScriptedFactory> m_factory =
        std::make_shared<CScriptedFactory>(L"Zip", CFactoryScript{});
    std::atomic<ULONGLONG> m_now{0};
    ULONGLONG m_openCost = 0;
    COpenArchivers m_archivers{[this] { return m_now.load(); }};
};

}  // namespace

// Two load workers of an archive of 100,000 entries: the second waits for
// the first one's archiver rather than read the directory again.
TEST_F(OpenArchiversTest, ACallerWaitsForTheArchiverOfALargeArchiveLentOut)
{
    m_openCost = 2000;
    COpenArchivers::CLent lent = m_archivers.Take(m_factory, m_archive, nullptr);
    ASSERT_EQ(lent.openTime, 2000u);
    const CArchiver* const shared = lent.archiver.get();

    CAskedCanceller asked;
    std::atomic<bool> done{false};
    COpenArchivers::CLent taken;
    std::thread other([&] {
        taken = m_archivers.Take(m_factory, m_archive, &asked);
        done = true;
    });
    // Waiting, it asks its canceller; without waiting it is done at once.
    const ULONGLONG deadline = ::GetTickCount64() + 30000;
    while (asked.m_asked == 0 && !done && ::GetTickCount64() < deadline)
        std::this_thread::yield();
    EXPECT_FALSE(done);
    m_archivers.Give(std::move(lent));
    other.join();
    EXPECT_EQ(taken.archiver.get(), shared);
    EXPECT_EQ(m_factory->Log()->opens, 1);

    // A caller told to stop waits no longer, and opens nothing.
    const CCountdownCanceller stopped(0);
    EXPECT_EQ(ThrownId([&] { m_archivers.Take(m_factory, m_archive, &stopped); }), IDS_TERMINATED_BY_USER);
    EXPECT_EQ(m_factory->Log()->opens, 1);

    // One that came back broken is no longer waited for.
    m_archivers.Drop(std::move(taken));
    const CCountdownCanceller patient(3);
    m_archivers.Give(m_archivers.Take(m_factory, m_archive, &patient));
    EXPECT_EQ(m_factory->Log()->opens, 2);
    m_archivers.Clear();
}

// Opening a small archive costs next to nothing: workers each open their
// own and read in parallel.
TEST_F(OpenArchiversTest, ACallerOpensItsOwnArchiverOfASmallArchive)
{
    COpenArchivers::CLent first = m_archivers.Take(m_factory, m_archive, nullptr);
    COpenArchivers::CLent second = m_archivers.Take(m_factory, m_archive, nullptr);
    EXPECT_NE(first.archiver, second.archiver);
    EXPECT_EQ(m_factory->Log()->opens, 2);
    m_archivers.Give(std::move(first));
    m_archivers.Give(std::move(second));
    m_archivers.Give(m_archivers.Take(m_factory, m_archive, nullptr));
    EXPECT_EQ(m_factory->Log()->opens, 2);
    m_archivers.Clear();
}

#include "ListTestSupport.h"
#include "LoadTestSupport.h"

#include "document/Doc.h"
#include "document/ListThread.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace doc_test;
using fvt::CListThread;
using load_test::WriteZipEntries;

namespace {

class ListThreadRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const wchar_t* name : {L"a.jpg", L"b.jpg"})
            m_dir.WriteFile(std::wstring(L"shown\\") + name, "x");
        m_shown = m_dir / L"shown";
        m_view.Show(m_shown);
        ASSERT_TRUE(m_doc.CreateDocWindow());
        fvt::CDocChangeEvent event;
        event.m_navi = m_view.navi;
        m_doc.SetTargets(ListNow(m_shown), event);
    }

    CListThread& Thread() { return *m_doc.GetListThread(); }

    CListRegistry m_registry;
    fvt_test::CTempDir m_dir;
    std::wstring m_shown;
    CFakeNaviView m_view;
    fvt::CDoc m_doc;
};

}  // namespace

// A change reported while a listing runs asks for a new one. When that
// listing had already read the folder before the change, its result is
// stale: the change must still be listed, not taken as served.
TEST_F(ListThreadRefreshTest, ChangeReportedWhileAListingRunsIsNotLost)
{
    Thread().Request(CListThread::REFRESH);
    ASSERT_EQ(Thread().GetState(), CListThread::RUNNING);
    // The listing has finished reading the folder, but no poll has seen it.
    ASSERT_EQ(::WaitForSingleObject(Thread().GetThreadHandle(), 20000), WAIT_OBJECT_0);

    m_dir.WriteFile(L"shown\\c.jpg", "x");
    Thread().Request(CListThread::REFRESH);
    ASSERT_EQ(Thread().GetState(), CListThread::RESTART);

    const bool listed = fvt_test::PollUntil(
        [&] {
            m_doc.PollCompletion();
            return FindByName(m_doc.GetTargets(), L"c.jpg") != nullptr;
        },
        std::chrono::seconds(5));
    EXPECT_TRUE(listed) << "the file added after the listing read the folder never appears";
    EXPECT_FALSE(Thread().IsRequested());
}

// Entry names of a zip file are case-sensitive: "A.jpg" and "a.jpg" are two
// files. A refresh must give each its own state back, not one's to both.
TEST_F(ListThreadRefreshTest, RefreshOfAnArchiveKeepsEachEntrysOwnState)
{
    const std::wstring zip = m_dir / L"cases.zip";
    WriteZipEntries(zip, {"A.jpg", "a.jpg", "b.jpg"});
    m_view.Show(zip, fvt::SortType::RANDOM);
    fvt::CDocChangeEvent event;
    event.m_navi = m_view.navi;
    fvt::CTargets listed = ListNow(zip);
    ASSERT_EQ(listed.size(), 3u);
    for (size_t i = 0; i < listed.size(); ++i)
        listed[i]->m_randomKey = static_cast<INT32>(10 + i);
    m_doc.SetTargets(listed, event);
    const fvt::CTargetPtr lower = FindByName(m_doc.GetTargets(), L"a.jpg");
    const fvt::CTargetPtr upper = FindByName(m_doc.GetTargets(), L"A.jpg");
    ASSERT_TRUE(lower && upper);
    lower->m_selectNo = 0;
    const INT32 lowerKey = lower->m_randomKey;
    const INT32 upperKey = upper->m_randomKey;

    Thread().Request(CListThread::REFRESH);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return m_doc.PollCompletion(); }));

    const fvt::CTargetPtr newLower = FindByName(m_doc.GetTargets(), L"a.jpg");
    const fvt::CTargetPtr newUpper = FindByName(m_doc.GetTargets(), L"A.jpg");
    ASSERT_TRUE(newLower && newUpper);
    ASSERT_NE(newLower, lower);
    EXPECT_EQ(newLower->m_selectNo, 0);
    EXPECT_EQ(newUpper->m_selectNo, -1);
    EXPECT_EQ(newLower->m_randomKey, lowerKey);
    EXPECT_EQ(newUpper->m_randomKey, upperKey);
}

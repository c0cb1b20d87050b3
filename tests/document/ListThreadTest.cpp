/*
 * Drives the document's background listing from the thread that owns the document. A request
 * starts a listing on a thread of its own, and PollCompletion, called again and again, takes up
 * the finished result, merges it with the old targets and tells the listeners. The tests play
 * everything around it: the view's record, the clock, the archivers, the information reader and
 * the password prompt. Open lays down a known list first and forgets its events, so that m_events
 * afterwards holds only what the request under test caused.
 */
#include "ListTestSupport.h"
#include "resources/strings/shell.h"

#include "document/Doc.h"
#include "document/ListThread.h"
#include "document/TargetList.h"
#include "foundation/ErrorGuard.h"
#include "imaging/ImgInfo.h"
#include "support/DataPath.h"
#include "support/HangDeadline.h"
#include "support/MessagePump.h"
#include "support/PromptWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace doc_test;
using fvt::CListThread;
using fvt::DocChangeEventFlags;
using fvt::SortType;

namespace {

// Takes every place and fails every listing, as an unreadable folder does;
// given a folder, it removes that first, as if it went during the listing.
class CFailingArchiver : public CArchiver
{
public:
    explicit CFailingArchiver(std::filesystem::path removed) : m_removed(std::move(removed)) {}

    // Opening succeeds, so the failure comes from GetItems, while the listing is already under
    // way.
    void Open(const CItemIDListHandle&) override {}
    void Close() override {}
    void GetItem(std::shared_ptr<CFileItem>&, const std::wstring&) override
    {
        throw my::CException(IDS_FAILED_ENUMERATE_FOLDER_ITEMS);
    }
    void GetItems(CFileItemList&) override
    {
        // An empty path means that nothing is removed and the place outlives the failed listing, a
        // case the document must treat differently from a place that is gone.
        if (!m_removed.empty())
            std::filesystem::remove_all(m_removed);
        throw my::CException(IDS_FAILED_ENUMERATE_FOLDER_ITEMS);
    }
    void OpenStream(ATL::CComPtr<IStream>&, const CFileItem&, ULONGLONG) override
    {
        throw my::CException(IDS_FAILED_ENUMERATE_FOLDER_ITEMS);
    }

private:
    std::filesystem::path m_removed;
};

class CFailingFactory : public CArchiverFactory
{
public:
    explicit CFailingFactory(std::filesystem::path removed = {}) : m_removed(std::move(removed)) {}

    const wchar_t* GetName() const override { return L"Failing"; }
    std::shared_ptr<CArchiver> CreateArchiver() const override { return std::make_shared<CFailingArchiver>(m_removed); }
    int IsSupported(const CItemIDListHandle& list, const std::wstring&, const std::wstring&, const BYTE*,
                    size_t) const override
    {
        // Takes any place that has an item ID list, whatever its kind. Put before the other
        // factories, it therefore makes every later listing fail.
        return list.IsNull() ? ARCHIVER_UNSUPPORTED : ARCHIVER_SUPPORTED;
    }

private:
    std::filesystem::path m_removed;
};

// A shown folder of four files, the document with its window, and the
// view's part played by the test: its record, its tick stamp and its polls.
class ListThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const wchar_t* name : {L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg"})
            m_dir.WriteFile(std::wstring(L"shown\\") + name, "x");
        m_shown = m_dir / L"shown";
        m_view.Show(m_shown);
        // The document's time stands still until a test moves m_now, so the quiet period before a
        // refresh passes without any waiting.
        m_doc.SetClock([this] { return m_now; });
        ASSERT_TRUE(m_doc.CreateDocWindow());
        m_doc.GetTargetListeners().Add(MakeMemfunListener(this, &ListThreadTest::OnTargetsChanged));
    }

    void OnTargetsChanged(void*, void* argument)
    {
        // Only the flags are copied, because the event belongs to the caller and need not outlive
        // this call.
        m_events.push_back(static_cast<fvt::CDocChangeEvent*>(argument)->m_flags);
    }

    // What the open command does: a listing of its own, handed over whole.
    void Open()
    {
        fvt::CTargets targets = ListNow(m_shown);
        // Fixed arguments give the same random keys on each run.
        fvt::ShuffleTargetsWithSeed(targets, 7, 0);
        fvt::CDocChangeEvent event;
        event.m_navi = m_view.navi;
        m_doc.SetTargets(targets, event);
        // Drops the event that SetTargets has just raised.
        m_events.clear();
    }

    // The side panel reports a change; the view's ticks then carry the
    // refresh through (the document's timer sees the stamp move on).
    bool Refresh()
    {
        m_doc.MarkDirty();
        // Moves the clock by exactly the quiet period after the change was marked, after which a
        // poll may start the refresh.
        m_now += fvt::CDoc::kRefreshQuietMs;
        // True means that a listing was finished, not that it succeeded: the test of a failed
        // listing gets true here as well.
        return fvt_test::PollUntil([&] { return m_doc.PollCompletion(); });
    }

    CListThread& Thread() { return *m_doc.GetListThread(); }

    CListRegistry m_registry;
    fvt_test::CTempDir m_dir;
    std::wstring m_shown;
    CFakeNaviView m_view;
    DWORD m_now = 1000;
    // Declared after the clock value and the view, so it is destroyed before them and never reads
    // an m_now that is gone.
    fvt::CDoc m_doc;
    std::vector<INT32> m_events;
};

class ListThreadSortedRefreshTest : public ListThreadTest, public ::testing::WithParamInterface<SortType>
{
};

std::vector<INT32> KeysOf(const fvt::CTargets& targets)
{
    std::vector<INT32> keys;
    for (const fvt::CTargetPtr& target : targets)
        keys.push_back(target->m_randomKey);
    return keys;
}

}  // namespace

// One file goes and one comes while three stay, so a single refresh shows what is carried over,
// what is dropped and what a new file starts with.
TEST_P(ListThreadSortedRefreshTest, EntriesStillThereKeepSelectionCutMarkKeyAndImages)
{
    m_view.Show(m_shown, GetParam());
    Open();
    // A copy of the list, which keeps the old targets alive for comparison after the refresh has
    // replaced them.
    const fvt::CTargets old = m_doc.GetTargets();
    const fvt::CTargetPtr b = FindByName(old, L"b.jpg");
    const fvt::CTargetPtr c = FindByName(old, L"c.jpg");
    const fvt::CTargetPtr d = FindByName(old, L"d.jpg");
    // The order given is the order of selection: c.jpg gets number 0 and b.jpg 1, against their
    // order in the list, so a refresh that numbered anew by position would be noticed.
    fvt::SetTargetSelection(old, {static_cast<size_t>(c->m_listIndex), static_cast<size_t>(b->m_listIndex)});
    // Marked directly: the clipboard is shared with other test programs.
    c->SetCut(true);
    d->m_imgCache.m_info = std::make_shared<CImgInfo>();
    ASSERT_TRUE(::DeleteFileW((m_dir / L"shown\\a.jpg").c_str()));
    m_dir.WriteFile(L"shown\\e.jpg", "e");

    ASSERT_TRUE(Refresh());

    const fvt::CTargets& now = m_doc.GetTargets();
    ASSERT_EQ(NamesOf(now), (std::vector<std::wstring>{L"b.jpg", L"c.jpg", L"d.jpg", L"e.jpg"}));
    // The list is in name order for the random sort too; only m_randomKey holds the random order.
    const fvt::CTargetPtr nb = now[0], nc = now[1], nd = now[2], ne = now[3];
    EXPECT_NE(nb, b) << "the listing's own targets are taken";
    EXPECT_EQ(nb->m_selectNo, 1);
    EXPECT_EQ(nc->m_selectNo, 0);
    EXPECT_EQ(nd->m_selectNo, -1);
    EXPECT_EQ(ne->m_selectNo, -1);
    EXPECT_TRUE(nc->IsCut());
    EXPECT_FALSE(nb->IsCut() || nd->IsCut() || ne->IsCut());
    EXPECT_EQ(nd->m_imgCache.m_info, d->m_imgCache.m_info) << "an unchanged file keeps its images";
    // The index is that of the new list: with a.jpg gone, d.jpg moves from 3 to 2.
    EXPECT_EQ(nd->m_listIndex, 2);
    if (GetParam() == SortType::RANDOM) {
        // New files come after every old one in the random order.
        EXPECT_EQ(KeysOf(now), (std::vector<INT32>{b->m_randomKey, c->m_randomKey, d->m_randomKey, 4}));
    } else {
        // Other sort types promise only that the keys are 0 to 3, each once. Which file has which
        // is left open, hence the sorting.
        std::vector<INT32> keys = KeysOf(now);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<INT32>{0, 1, 2, 3}));
    }
    EXPECT_EQ(m_events, std::vector<INT32>{DocChangeEventFlags::Update});
}

INSTANTIATE_TEST_SUITE_P(SortTypes, ListThreadSortedRefreshTest, ::testing::Values(SortType::FNAME, SortType::RANDOM));

TEST_F(ListThreadTest, ReloadDecodesUnchangedFilesAgain)
{
    Open();
    const fvt::CTargetPtr b = FindByName(m_doc.GetTargets(), L"b.jpg");
    b->m_imgCache.m_info = std::make_shared<CImgInfo>();
    fvt::SetTargetSelection(m_doc.GetTargets(), {static_cast<size_t>(b->m_listIndex)});

    // A reload keeps the selection as a refresh does, but not the image information, even though
    // b.jpg has not changed on disk. Its event carries the Reload flag on top of Update.
    Thread().Request(CListThread::RELOAD);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return m_doc.PollCompletion(); }));

    const fvt::CTargetPtr nb = FindByName(m_doc.GetTargets(), L"b.jpg");
    EXPECT_FALSE(nb->m_imgCache.m_info);
    EXPECT_EQ(nb->m_selectNo, 0);
    EXPECT_EQ(m_events, std::vector<INT32>{DocChangeEventFlags::Update | DocChangeEventFlags::Reload});
}

TEST_F(ListThreadTest, FailedListingLeavesTheTargetsAsTheyWere)
{
    Open();
    const fvt::CTargets old = m_doc.GetTargets();
    // Added only after Open, whose own listing would otherwise fail too.
    m_registry.AddFirst(std::make_shared<CFailingFactory>());
    m_dir.WriteFile(L"shown\\e.jpg", "e");

    ASSERT_TRUE(Refresh());

    // Compares pointers, so even an equal list of new targets would fail. The added e.jpg would
    // show if any of the failed listing had been taken over.
    EXPECT_EQ(m_doc.GetTargets(), old);
    EXPECT_TRUE(m_events.empty());
    // The failure uses up the request: it is not tried again until another change is reported.
    EXPECT_FALSE(Thread().IsRequested());
}

TEST_F(ListThreadTest, PlaceThatVanishedLeavesAnEmptyList)
{
    // The order matters. The failing factory stays in the registry once it is added, so with the
    // true round first, Open would fail in the next one.
    for (const bool duringListing : {false, true}) {
        SCOPED_TRACE(duringListing ? "gone during the listing" : "gone before the listing");
        const std::filesystem::path shown = m_dir.Path() / L"shown";
        // The first round has removed the folder, so the second makes it again with one file.
        if (!std::filesystem::exists(shown))
            m_dir.WriteFile(L"shown\\a.jpg", "a");
        Open();
        ASSERT_FALSE(m_doc.GetTargets().empty());
        // Here the folder still exists when the listing starts and goes inside GetItems, so a
        // check made only beforehand would miss it.
        if (duringListing)
            m_registry.AddFirst(std::make_shared<CFailingFactory>(shown));
        else
            std::filesystem::remove_all(shown);

        m_doc.MarkDirty();
        m_now += fvt::CDoc::kRefreshQuietMs;
        // Waits for the empty list itself, not for the first poll that reports an end.
        ASSERT_TRUE(fvt_test::PollUntil([&] {
            m_doc.PollCompletion();
            return m_doc.GetTargets().empty();
        }));
        EXPECT_EQ(m_events, std::vector<INT32>{DocChangeEventFlags::Update});
    }
}

TEST_F(ListThreadTest, RequestDuringAListingRestartsItAndOnlyTheLastIsApplied)
{
    // Sorting by image size makes the listing read every file's information, which brings it into
    // the reader below.
    m_view.Show(m_shown, SortType::IMAGE_SIZE);
    const HANDLE entered = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Shared with the listing's thread, hence atomic. Only the first read finds true and stays;
    // exchange sets false in the same step, so later reads return at once.
    std::atomic<bool> block{true};
    std::atomic<int> reads{0};
    const CInfoReaderScope reader([&](fvt::CTarget&, INT32, const CTerminable* canceller) {
        ++reads;
        if (!block.exchange(false))
            return;
        ::SetEvent(entered);
        // The canceller is a flag: the fake load polls it as real work does
        // between its steps.
        while (!canceller->IsTerminated())
            ::Sleep(1);
        ThrowTerminated();
    });

    Thread().Request(CListThread::REFRESH);
    // Waits until the first listing is inside its read, so the second request surely meets a
    // running one and must restart it.
    ASSERT_EQ(::WaitForSingleObject(entered, 20000), WAIT_OBJECT_0);
    Thread().Request(CListThread::REFRESH);
    EXPECT_EQ(Thread().GetState(), CListThread::RESTART);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return m_doc.PollCompletion(); }));
    ::CloseHandle(entered);

    // One read by the first listing, cancelled inside it, and four by the second, one for each
    // file. The single event below shows that nothing of the cancelled listing was applied.
    EXPECT_EQ(reads.load(), 1 + 4);
    EXPECT_EQ(NamesOf(m_doc.GetTargets()), (std::vector<std::wstring>{L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg"}));
    EXPECT_EQ(m_events.size(), 1u);
}

TEST_F(ListThreadTest, ResultForAPlaceTheViewLeftIsDropped)
{
    Open();
    const fvt::CTargets old = m_doc.GetTargets();
    Thread().Request(CListThread::REFRESH);
    // The listing already runs for the old place when the view moves on. Its result still ends the
    // poll, but it must not replace the list.
    m_view.Show(m_dir.Path().wstring());

    ASSERT_TRUE(fvt_test::PollUntil([&] { return m_doc.PollCompletion(); }));
    EXPECT_EQ(m_doc.GetTargets(), old);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ListThreadTest, NothingStartsAfterShutdown)
{
    Thread().Shutdown();
    // Shutdown is final: a later request makes no thread, and a poll has nothing to finish.
    Thread().Request(CListThread::REFRESH);

    EXPECT_EQ(Thread().GetState(), CListThread::IDLE);
    EXPECT_EQ(Thread().GetThreadHandle(), nullptr);
    EXPECT_FALSE(m_doc.PollCompletion());
}

TEST_F(ListThreadTest, ZipFileIsListedAsAFolder)
{
    m_view.Show(fvt_test::DataPath(L"archive\\folders.zip"));
    // No list was opened before, so the one event below belongs to this listing. The entries come
    // in the archive's order, not by name.
    Thread().Request(CListThread::REFRESH);

    ASSERT_TRUE(fvt_test::PollUntil([&] { return m_doc.PollCompletion(); }));
    EXPECT_EQ(NamesOf(m_doc.GetTargets()), (std::vector<std::wstring>{L"sub/deep/c.txt", L"sub/b.txt", L"top.txt"}));
    EXPECT_EQ(m_events, std::vector<INT32>{DocChangeEventFlags::Update});
}

class ListThreadPasswordTest : public ListThreadTest
{
protected:
    void SetUp() override
    {
        // Comes first because it shows the plain folder; the encrypted file then takes that
        // folder's place in the view.
        ListThreadTest::SetUp();
        // An image-size order reads every entry, which needs the password.
        m_view.Show(fvt_test::DataPath(L"archive\\encrypted.zip"), SortType::IMAGE_SIZE);
    }

    fvt_test::CPromptWindow m_prompt;
    // Opening the entry's stream is what brings up the prompt. It happens on the listing's thread,
    // while the prompt is answered by the thread that polls.
    CInfoReaderScope m_reader{[](fvt::CTarget& target, INT32, const CTerminable* canceller) {
        ATL::CComPtr<IStream> stream;
        target.m_item->OpenStream(stream, 0, canceller);
    }};
};

TEST_F(ListThreadPasswordTest, CancelledPromptLeavesTheEntryWithItsError)
{
    Thread().Request(CListThread::REFRESH);

    ASSERT_TRUE(fvt_test::PollUntil([&] { return m_doc.PollCompletion(); }));
    // One prompt is enough: after the cancel the entry is not asked about again. The cancel counts
    // as that entry's error, so the listing goes on and its list is shown.
    EXPECT_EQ(m_prompt.prompts, 1);
    ASSERT_EQ(NamesOf(m_doc.GetTargets()), std::vector<std::wstring>{L"pic.txt"});
    const std::shared_ptr<CImgInfo>& info = m_doc.GetTargets().front()->m_imgCache.m_info;
    ASSERT_TRUE(info);
    EXPECT_NE(info->m_err.m_id, 0u);
}

TEST_F(ListThreadPasswordTest, StopAnswersThePromptTheListingWaitsIn)
{
    Thread().Request(CListThread::REFRESH);
    // The listing now waits for this thread to answer its prompt.
    ASSERT_EQ(::MsgWaitForMultipleObjectsEx(0, nullptr, 20000, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);

    // The listing is blocked in a message sent to this thread, so a stop that merely waited for
    // the listing would never return. Stop must answer the message while it waits.
    Thread().Stop();

    EXPECT_EQ(m_prompt.prompts, 1);
    EXPECT_EQ(Thread().GetThreadHandle(), nullptr);
    EXPECT_EQ(Thread().GetState(), CListThread::IDLE);
    // The stopped listing was never applied, so its request stays open, and the list stays empty.
    EXPECT_TRUE(Thread().IsRequested());
    EXPECT_TRUE(m_doc.GetTargets().empty());
}

// The quit command inside an open password prompt of the listing: the stop
// cannot wait for the listing, which waits for the prompt; the polls after
// the prompt closed finish it.
TEST_F(ListThreadPasswordTest, StopAndShutdownInsideThePromptFinishAtTheNextPolls)
{
    // Stop goes first, because after Shutdown the request of another round would start nothing.
    for (const bool shutdown : {false, true}) {
        SCOPED_TRACE(shutdown);
        // If the stop did wait inside the prompt, the polls below would never be reached; the
        // deadline is there for that case.
        const fvt_test::CHangDeadline deadline(60000);
        bool told = false;
        // Clears what the cancelled prompt of the round before left behind, so that this round is
        // prompted again.
        m_prompt.manager.ClearCanceledPath();
        // Runs on this thread while the prompt is open, further down the same call stack as the
        // poll. Stop and Shutdown can only note the end here and must leave it pending.
        m_prompt.whileOpen = [&] {
            if (shutdown)
                Thread().Shutdown();
            else
                Thread().Stop();
            told = true;
            EXPECT_TRUE(Thread().IsEndPending());
        };
        Thread().Request(CListThread::REFRESH);

        ASSERT_TRUE(fvt_test::PollUntil([&] {
            m_doc.PollCompletion();
            // No end is pending before the prompt opens either, so told is needed to keep the wait
            // from succeeding at once.
            return told && !Thread().IsEndPending();
        }));
        EXPECT_EQ(Thread().GetThreadHandle(), nullptr);
        EXPECT_EQ(Thread().GetState(), CListThread::IDLE);
        EXPECT_TRUE(m_doc.GetTargets().empty());
        // The function refers to told and shutdown, which end with this round, so it must not stay
        // set beyond it.
        m_prompt.whileOpen = nullptr;
    }
    // After the shutdown nothing starts again.
    Thread().Request(CListThread::REFRESH);
    EXPECT_EQ(Thread().GetThreadHandle(), nullptr);
}

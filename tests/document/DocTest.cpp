/*
 * Runs a document through its public calls and checks what its listeners hear and what its targets
 * are left holding. A deadline helper is tried first on plain millisecond stamps. The other tests
 * share a fixture whose document reads its clock from a field, so time moves when a test adds to
 * it, and whose two listeners record target changes and cut changes. Some tests also create the
 * document's window, change the real clipboard and pump messages.
 */
#include "document/DeadlineIdle.h"
#include "document/Doc.h"
#include "document/ListThread.h"
#include "document/Navi.h"
#include "document/TargetList.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// When a refresh checked every 100 ms runs for a pattern of reported
// changes: quietly 500 ms after the last, at least 5,000 ms after the first.
TEST(DeadlineIdleTest, DueWhenQuietOrPastTheDeadline)
{
    struct CCase
    {
        const char* name;
        DWORD start;
        std::function<bool(DWORD)> marks;  // by ms since start
        // Results trace from the marks: the burst ends at 600, so it is due at 600 + 500 = 1100.
        std::vector<DWORD> due;            // ms since start, up to 10,400
    } const cases[] = {
        {"a burst", 0, [](DWORD t) { return t == 0 || t == 300 || t == 600; }, {1100}},
        {"changes without pause", 0, [](DWORD t) { return t % 200 == 0; }, {5000, 10200}},
        {"no change", 0, [](DWORD) { return false; }, {}},
        {"across the wrap of the stamp", 0xFFFFFF00, [](DWORD t) { return t == 0; }, {500}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDeadlineIdleAndDirty deadline(fvt::CDoc::kRefreshQuietMs, fvt::CDoc::kRefreshDeadlineMs);
        std::vector<DWORD> due;
        for (DWORD t = 0; t <= 10400; t += 100) {
            // The mark comes before the check in the same step. In the case without pause the
            // change at 5000 is therefore taken along with the refresh, the next first change is
            // at 5200, and 5200 + 5000 gives 10200.
            if (c.marks(t))
                deadline.Mark(c.start + t);
            // For the wrap case the stamp passes zero after 256 ms, so the check at 500 ms is made
            // with 244, a smaller number than the mark's. The elapsed time still has to come out
            // as 500.
            if (deadline.TakeIfDue(c.start + t))
                due.push_back(t);
        }
        EXPECT_EQ(due, c.due);
    }
}

// A tag that holds a texture until told to release it, so a test can see whether the document
// reached it.
class CTextureTag : public fvt::CTargetTag
{
public:
    void Rebuild() override {}
    bool HasTexture() const override { return m_texture; }
    void ReleaseTexture() override { m_texture = false; }

    bool m_texture = true;
};

// Counts the releases, so that a second one would show as well as a missing one.
class CDeviceObjects : public fvt::CDocDeviceObjects
{
public:
    void ReleaseDeviceObjects() override { ++released; }

    int released = 0;
};

// The clock field is declared before the document, so it outlives the document that reads it.
class DocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            m_targets.push_back(std::make_shared<fvt::CTarget>());
        m_doc.SetClock([this] { return m_now; });
        m_doc.GetTargetListeners().Add(MakeMemfunListener(this, &DocTest::OnTargetsChanged));
        m_doc.GetCutListeners().Add(MakeMemfunListener(this, &DocTest::OnCutChanged));
    }

    void OnTargetsChanged(void* sender, void* argument)
    {
        EXPECT_EQ(sender, &m_doc);
        // The event is copied, because the argument is a bare pointer and the tests look at the
        // event after the call has returned.
        m_events.push_back(*static_cast<fvt::CDocChangeEvent*>(argument));
    }
    void OnCutChanged(void* sender, void* argument)
    {
        EXPECT_EQ(sender, &m_doc);
        EXPECT_EQ(argument, nullptr);
        ++m_cutEvents;
    }

    std::vector<bool> CutMarks() const
    {
        std::vector<bool> marks;
        for (const fvt::CTargetPtr& target : m_doc.GetTargets())
            marks.push_back(target->IsCut());
        return marks;
    }

    fvt::CTargets m_targets;
    DWORD m_now = 1000;
    fvt::CDoc m_doc;
    std::vector<fvt::CDocChangeEvent> m_events;
    int m_cutEvents = 0;
};

}  // namespace

TEST_F(DocTest, IsTheProcessWideDocument)
{
    EXPECT_EQ(fvt::CDoc::GetInstance(), &m_doc);
}

TEST_F(DocTest, SetTargetsNumbersThemAndTellsTheListeners)
{
    fvt::CDocChangeEvent event;
    event.m_flags = fvt::DocChangeEventFlags::Update;
    event.m_navi = std::make_shared<fvt::CNavi>();
    m_doc.SetTargets(m_targets, event);

    ASSERT_EQ(m_doc.GetTargets(), m_targets);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_targets[i]->m_listIndex, i);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].m_flags, fvt::DocChangeEventFlags::Update);
    EXPECT_EQ(m_events[0].m_navi, event.m_navi);

    // The document's own list: renumbered and told again.
    m_targets[2]->m_listIndex = 9;
    // The index 9 set above is wrong on purpose: getting 2 back shows that the numbering ran again
    // for a list the document already had.
    m_doc.SetTargets(m_doc.GetTargets(), fvt::CDocChangeEvent());
    EXPECT_EQ(m_targets[2]->m_listIndex, 2);
    EXPECT_EQ(m_events.size(), 2u);
}

TEST_F(DocTest, ChangesAreRelistedOnlyOnceTheyGoQuiet)
{
    m_doc.MarkDirty();
    m_now += 300;
    m_doc.MarkDirty();
    // Marks at 1000 and 1300 bring the clock to 1799 here, 499 ms after the last change. Although
    // 799 ms have passed since the first one, nothing is due yet; one more millisecond makes it
    // due.
    m_now += fvt::CDoc::kRefreshQuietMs - 1;
    m_doc.CheckRefreshDeadline();
    EXPECT_FALSE(m_doc.GetListThread()->IsRequested());
    EXPECT_TRUE(m_doc.IsRefreshDirty());

    m_now += 1;
    m_doc.CheckRefreshDeadline();
    EXPECT_TRUE(m_doc.GetListThread()->IsRequested());
    // Handing the refresh to the list thread also clears the dirty state, so the same changes do
    // not ask for a second listing.
    EXPECT_FALSE(m_doc.IsRefreshDirty());
}

TEST_F(DocTest, CutMarksFollowTheCutAndGoWhenTheClipboardChanges)
{
    ASSERT_TRUE(m_doc.CreateDocWindow());
    m_doc.SetTargets(m_targets, fvt::CDocChangeEvent());

    m_doc.SetCutTargets({});
    EXPECT_EQ(m_cutEvents, 0) << "nothing was marked";
    EXPECT_FALSE(m_doc.IsWatching());

    m_doc.SetCutTargets({m_targets[0], m_targets[1]});
    // Messages left by setting the cut are delivered before the marks are checked: the document's
    // own cut must not be taken for a clipboard change that ends it.
    fvt_test::PumpMessages();
    EXPECT_EQ(CutMarks(), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(m_doc.IsWatching());

    m_doc.SetCutTargets({m_targets[3]});
    EXPECT_EQ(CutMarks(), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(m_doc.IsWatching());
    // Each of the two cuts told the listeners once, although the second took two marks away and
    // set another.
    EXPECT_EQ(m_cutEvents, 2);

    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // Room for two letters and the terminator. Clipboard memory has to be movable, and once
    // SetClipboardData succeeds it belongs to the system, so it is not freed here.
    const HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(wchar_t));
    ::lstrcpyW(static_cast<wchar_t*>(::GlobalLock(text)), L"hi");
    ::GlobalUnlock(text);
    EXPECT_TRUE(::SetClipboardData(CF_UNICODETEXT, text));
    ::CloseClipboard();

    // The marks may go some time after the clipboard is closed, so they are polled for. The pump
    // that follows lets any late message arrive before the events are counted.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !fvt::HasCutTarget(m_doc.GetTargets()); }));
    fvt_test::PumpMessages();
    EXPECT_EQ(m_cutEvents, 3);
    EXPECT_FALSE(m_doc.IsWatching());
}

TEST_F(DocTest, HiddenWindowRunsTheTimerAndReleasesDeviceObjectsWhenDestroyed)
{
    CDeviceObjects objects;
    m_doc.SetDeviceObjects(&objects);
    const auto tag = std::make_shared<CTextureTag>();
    // The tag hangs on a target, not on the document, so its texture is released only if the
    // document goes through its targets.
    m_targets[1]->InfoTagSlot() = tag;
    m_doc.SetTargets(m_targets, fvt::CDocChangeEvent());

    const HWND window = m_doc.CreateDocWindow();
    ASSERT_TRUE(window);
    wchar_t title[32] = {};
    ::GetWindowTextW(window, title, 32);
    EXPECT_EQ(std::wstring(title), L"fvt::Doc");
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(::GetWindowLongW(window, GWL_STYLE) & WS_POPUP);
    // Creating the window is enough to start the timer; no other call here does.
    EXPECT_TRUE(m_doc.IsTimerRunning());

    ::DestroyWindow(window);
    EXPECT_EQ(objects.released, 1);
    EXPECT_FALSE(tag->HasTexture());
    EXPECT_FALSE(m_doc.IsTimerRunning());
    // The objects are a local of this test and die before the fixture's document, so the document
    // must let go of the pointer first.
    m_doc.SetDeviceObjects(nullptr);
}

/*
 * Checks the navigation history as a list of records with a cursor, where index 0 is the newest
 * record and going back raises the cursor. The tests push small records holding little more than a
 * path, move or replace them, then compare the joined paths, the count and the cursor. Most use
 * the fixture's history, whose listener counts change events and checks their sender. Tests that
 * need a fresh history for each case, or another capacity, build their own.
 */
#include "document/NaviHistory.h"

#include "shell/LocationParser.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using fvt::CNavi;
using fvt::CNaviPtr;

namespace {

// Sets the path directly and leaves the other fields at their defaults, so two records made from
// one path differ only as objects.
CNaviPtr Record(const std::wstring& path)
{
    auto navi = std::make_shared<CNavi>();
    navi->m_path = path;
    return navi;
}

// The paths from the newest record to the oldest.
template <class THistory>
std::wstring Paths(const THistory& history)
{
    std::wstring paths;
    // The paths are joined without a separator, which stays readable only with one-letter paths:
    // pushing a, b and c gives cba.
    for (size_t i = 0; i < history.GetCount(); ++i)
        paths += history.At(i)->m_path;
    return paths;
}

class CCountingListener : public CEventListener
{
public:
    void OnEvent(void* sender, void* argument) override
    {
        // The flag is sticky: after one event with a wrong sender or a non-null argument it stays
        // false, so a test can check it once at the end.
        m_senderOk = m_senderOk && sender == m_expectedSender && argument == nullptr;
        ++m_count;
    }

    void* m_expectedSender = nullptr;
    bool m_senderOk = true;
    int m_count = 0;
};

class NaviHistoryTest : public ::testing::Test
{
protected:
    NaviHistoryTest()
    {
        m_listener->m_expectedSender = &m_history;
        // The listener is attached before a test body runs, so its count includes the events of
        // every push the test makes.
        m_history.m_listeners.Add(m_listener);
    }

    void Push(const wchar_t* paths)
    {
        // Makes one record per character, and the last character ends up as the current record:
        // Push(L"ab") leaves b at index 0 and a at index 1.
        for (const wchar_t* p = paths; *p; ++p)
            m_history.Push(Record(std::wstring(1, *p)));
    }

    fvt::CNaviHistory m_history;
    std::shared_ptr<CCountingListener> m_listener = std::make_shared<CCountingListener>();
};

}  // namespace

TEST_F(NaviHistoryTest, MovesAndPushesAsTheTableSays)
{
    enum class Op { Push, Back, Forward, Clear, Replace };
    // The character in a step is used by Push and Replace only; the other operations carry 0 as a
    // filler. The cursor is an index from the newest record, so after a, b, c and two steps back
    // it is 2, and one step forward makes it 1.
    const struct
    {
        const char* name;
        std::vector<std::pair<Op, wchar_t>> steps;
        const wchar_t* paths;
        size_t cursor;
    } cases[] = {
        {"pushes stack newest first", {{Op::Push, 'a'}, {Op::Push, 'b'}, {Op::Push, 'c'}}, L"cba", 0},
        {"back moves older", {{Op::Push, 'a'}, {Op::Push, 'b'}, {Op::Back, 0}}, L"ba", 1},
        {"back stops at the oldest", {{Op::Push, 'a'}, {Op::Back, 0}, {Op::Back, 0}}, L"a", 0},
        {"forward stops at the newest", {{Op::Push, 'a'}, {Op::Push, 'b'}, {Op::Forward, 0}}, L"ba", 0},
        {"back, back, forward", {{Op::Push, 'a'}, {Op::Push, 'b'}, {Op::Push, 'c'}, {Op::Back, 0}, {Op::Back, 0},
                                 {Op::Forward, 0}}, L"cba", 1},
        {"a push after going back drops the forward part",
         {{Op::Push, 'a'}, {Op::Push, 'b'}, {Op::Push, 'c'}, {Op::Back, 0}, {Op::Back, 0}, {Op::Push, 'd'}}, L"da",
         0},
        {"clear then push leaves one record",
         {{Op::Push, 'a'}, {Op::Push, 'b'}, {Op::Push, 'c'}, {Op::Back, 0}, {Op::Back, 0}, {Op::Clear, 0},
          {Op::Push, 'd'}}, L"d", 0},
        {"replace changes the record at the cursor",
         {{Op::Push, 'a'}, {Op::Push, 'b'}, {Op::Back, 0}, {Op::Replace, 'x'}}, L"bx", 1},
        {"replace on an empty history pushes", {{Op::Replace, 'x'}}, L"x", 0},
        {"back on an empty history", {{Op::Back, 0}, {Op::Forward, 0}}, L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own history, so neither the records nor the cursor of one row can
        // reach the next.
        fvt::CNaviHistory history;
        for (const auto& [op, path] : c.steps) {
            switch (op) {
            case Op::Push: history.Push(Record(std::wstring(1, path))); break;
            case Op::Back: history.Back(); break;
            case Op::Forward: history.Forward(); break;
            case Op::Clear: history.Clear(); break;
            case Op::Replace: history.Replace(Record(std::wstring(1, path))); break;
            }
        }
        EXPECT_EQ(Paths(history), c.paths);
        EXPECT_EQ(history.GetCursor(), c.cursor);
    }
}

TEST_F(NaviHistoryTest, ReVisitingTheCurrentRecordRefreshesItInPlace)
{
    Push(L"ab");
    // Keeps the pointer itself, because the checks below are about which object stays in the
    // history and not only about equal fields.
    const CNaviPtr stored = m_history.Current();
    stored->m_itemName = L"old.jpg";

    // This record equals the stored one in its fields but is another object. The push must add
    // nothing and leave the stored object current, so pointers held elsewhere stay valid as the
    // current record.
    auto same = Record(L"b");
    same->m_itemName = L"old.jpg";
    m_history.Push(same);
    EXPECT_EQ(m_history.GetCount(), 2u);
    EXPECT_EQ(m_history.Current(), stored);

    // Only the filter object differs: a new visit.
    auto filtered = Record(L"b");
    filtered->m_itemName = L"old.jpg";
    filtered->m_searchFilter = std::make_shared<fvt::CSearchText>(true, 0, L"", L"x");
    m_history.Push(filtered);
    EXPECT_EQ(m_history.GetCount(), 3u);
    EXPECT_EQ(m_history.Current(), filtered);

    // Replace keeps the stored object and takes the fields.
    m_history.Replace(Record(L"z"));
    EXPECT_EQ(m_history.Current(), filtered);
    EXPECT_EQ(filtered->m_path, L"z");
    EXPECT_EQ(filtered->m_searchFilter, nullptr);
}

TEST_F(NaviHistoryTest, TheSamePlaceByAnotherTextIsNoNewVisit)
{
    // A folder typed in another case, or named by the shell's text of it,
    // is the place at the cursor: back would otherwise stay where it is.
    const fvt_test::CTempDir dir;
    std::filesystem::create_directories(dir.Path() / L"photos");
    const std::wstring folder = (dir.Path() / L"photos").wstring();
    std::wstring upper = folder;
    ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    const CNaviPtr stored = Record(folder);
    m_history.Push(stored);
    m_history.Push(Record(upper));
    // Takes the path through an ID list and back to text, which may be spelled differently from
    // the typed folder but names the same place.
    m_history.Push(Record(IDListToShellPath(ParseShellPath(folder), kShgdnInFolderParsing)));
    EXPECT_EQ(m_history.GetCount(), 1u);
    EXPECT_EQ(m_history.Current(), stored);

    // The parent folder is a different place, which shows that the comparison does not simply
    // merge related paths.
    m_history.Push(Record(dir.Path().wstring()));
    EXPECT_EQ(m_history.GetCount(), 2u);
}

TEST_F(NaviHistoryTest, KeepsAtMostTheMaximum)
{
    EXPECT_EQ(m_history.GetMax(), 20u);
    // The 21 pushes exceed the limit of 20 by one, so record 0 falls off the old end and record 1
    // becomes the last, at index 19.
    for (int i = 0; i < 21; ++i)
        m_history.Push(Record(std::to_wstring(i)));
    EXPECT_EQ(m_history.GetCount(), 20u);
    EXPECT_EQ(m_history.At(19)->m_path, L"1");

    // Without an argument the limit rises to 51 and the 20 records stay. The 31 pushes that follow
    // fill it exactly, so record 1 is still the oldest, now at index 50.
    m_history.SetMax();
    EXPECT_EQ(m_history.GetMax(), 51u);
    for (int i = 21; i < 52; ++i)
        m_history.Push(Record(std::to_wstring(i)));
    EXPECT_EQ(m_history.GetCount(), 51u);
    EXPECT_EQ(m_history.At(0)->m_path, L"51");
    EXPECT_EQ(m_history.At(50)->m_path, L"1");
}

TEST_F(NaviHistoryTest, LoweringTheMaximumBelowTheCursorEmptiesTheHistory)
{
    for (const size_t cursor : {55u, 10u}) {
        SCOPED_TRACE(cursor);
        // A capacity of 100 leaves room for all 60 records, so the later SetMax(51) really has to
        // cut the list.
        fvt::CNaviHistoryImpl<CNavi, 100> history;
        for (int i = 0; i < 60; ++i)
            history.Push(Record(std::to_wstring(i)));
        // The last push left the cursor at 0, so the number of steps back equals the cursor.
        for (size_t i = 0; i < cursor; ++i)
            history.Back();
        history.SetMax(51);
        // Cutting to 51 keeps indexes 0 to 50. Cursor 10 survives with its record, but cursor 55
        // would point past the end, and then the whole history is emptied and the cursor returns
        // to 0.
        EXPECT_EQ(history.GetCount(), cursor >= 51 ? 0u : 51u);
        EXPECT_EQ(history.GetCursor(), cursor >= 51 ? 0u : cursor);
    }
}

TEST_F(NaviHistoryTest, EveryOperationNotifiesEvenWithoutChange)
{
    // A null record is ignored before anything is notified, unlike the calls below that change
    // nothing but still send an event.
    m_history.Push(nullptr);
    m_history.Replace(nullptr);
    EXPECT_EQ(m_listener->m_count, 0);
    Push(L"a");
    m_history.Back();
    m_history.Forward();
    m_history.Replace(Record(L"b"));
    m_history.Clear();
    m_history.Clear();
    m_history.SetMax();
    // One event each for the push, Back, Forward, Replace, the two Clear calls and SetMax. Back
    // and Forward have a single record and cannot move, and the second Clear finds the history
    // empty.
    EXPECT_EQ(m_listener->m_count, 7);
    EXPECT_TRUE(m_listener->m_senderOk);
}

TEST_F(NaviHistoryTest, NoCurrentRecordWhenEmpty)
{
    // Callers have to check for an empty history before asking for the current record, since it
    // throws instead of returning null.
    EXPECT_THROW(m_history.Current(), std::out_of_range);
    EXPECT_FALSE(m_history.CanBack());
    EXPECT_FALSE(m_history.CanForward());
    Push(L"ab");
    EXPECT_TRUE(m_history.CanBack());
    m_history.Back();
    EXPECT_FALSE(m_history.CanBack());
    EXPECT_TRUE(m_history.CanForward());
}

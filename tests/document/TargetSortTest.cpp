/*
 * Tests sorting a target list by each sort type, cancelling a sort, and finding a target's place
 * in a sorted list. The fixture builds a small mixed list whose values tie on purpose, so the
 * expected orders also fix how ties are settled. CStopAfter and CCountingCanceller stand in for
 * the caller's cancel check: one stops a sort midway, the other uses the calls to measure how many
 * comparisons were made. Archive entries are sorted in tests of their own because they are
 * compared by their entry names.
 */
#include "document/TargetSort.h"
#include "resources/strings/foundation.h"

#include "TargetTestSupport.h"
#include "imaging/ImgInfo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using fvt::CTargetPtr;
using fvt::CTargets;
using fvt::SortType;
using target_test::MakeTarget;
using target_test::NamesOf;

struct Entry
{
    const wchar_t* name;
    bool folder;
    INT64 size;
    DWORD time;
    int width;  // -1: no image information
    int height;
    INT32 randomKey;
};

// Folders x and y; among the files a and c tie on size, time and area,
// b and c on ratio. d's height is 0 (ratio 0).
const Entry kEntries[] = {
    {L"d.png", false, 200, 4, 5, 0, 5},    {L"y", true, 0, 1, -1, 0, 1},
    {L"b.png", false, 100, 3, 10, 10, 0},  {L"x", true, 0, 5, -1, 0, 3},
    {L"c.png", false, 300, 2, 20, 20, 4},  {L"a.png", false, 300, 2, 40, 10, 2},
};

// Each test gets a fresh list in the order of kEntries, which is not sorted by any of the types
// tested.
class TargetSortTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const Entry& entry : kEntries)
            m_targets.push_back(Target(entry));
    }

    CTargetPtr Target(const Entry& entry)
    {
        auto item = target_test::MakeShellItem(m_dir.Path(), entry.name, entry.folder);
        // Size and time are set by hand after the item is made, so the order does not depend on
        // real files. The time goes into the low half of FILETIME and the high half is the same
        // for all.
        item->SetSize(entry.size);
        item->SetTime(FILETIME{entry.time, 1});
        CTargetPtr target = MakeTarget(item);
        if (entry.width >= 0) {
            target->m_imgCache.m_info = std::make_shared<CImgInfo>();
            target->m_imgCache.m_info->m_width = entry.width;
            target->m_imgCache.m_info->m_height = entry.height;
        }
        target->m_randomKey = entry.randomKey;
        return target;
    }

    fvt_test::CTempDir m_dir;
    CTargets m_targets;
};

using Names = std::vector<std::wstring>;

TEST_F(TargetSortTest, EverySortTypeWithItsTies)
{
    // Folders stay ahead of files in both directions. Ties go by name and are not turned round: a
    // and c, both of size 300, keep that order in FILE_SIZE and FILE_SIZE_REV. Folders follow
    // name, time and random key, but remain x, y for sizes and image values.
    const std::map<SortType, Names> expected = {
        {SortType::FNAME, {L"x", L"y", L"a.png", L"b.png", L"c.png", L"d.png"}},
        {SortType::FNAME_REV, {L"y", L"x", L"d.png", L"c.png", L"b.png", L"a.png"}},
        {SortType::UPDATE_TIME, {L"y", L"x", L"a.png", L"c.png", L"b.png", L"d.png"}},
        {SortType::UPDATE_TIME_REV, {L"x", L"y", L"d.png", L"b.png", L"a.png", L"c.png"}},
        {SortType::FILE_SIZE, {L"x", L"y", L"b.png", L"d.png", L"a.png", L"c.png"}},
        {SortType::FILE_SIZE_REV, {L"x", L"y", L"a.png", L"c.png", L"d.png", L"b.png"}},
        {SortType::IMAGE_SIZE, {L"x", L"y", L"d.png", L"b.png", L"a.png", L"c.png"}},
        {SortType::IMAGE_SIZE_REV, {L"x", L"y", L"a.png", L"c.png", L"b.png", L"d.png"}},
        {SortType::IMAGE_RATIO, {L"x", L"y", L"d.png", L"b.png", L"c.png", L"a.png"}},
        {SortType::IMAGE_RATIO_REV, {L"x", L"y", L"a.png", L"b.png", L"c.png", L"d.png"}},
        {SortType::RANDOM, {L"y", L"x", L"b.png", L"a.png", L"c.png", L"d.png"}},
    };
    for (const auto& [type, names] : expected) {
        SCOPED_TRACE(testing::Message() << "sort type " << static_cast<int>(type));
        // Each type sorts its own copy, so no result depends on the order left by the type before.
        CTargets targets = m_targets;
        fvt::SortTargets(targets, type, nullptr);
        EXPECT_EQ(names, NamesOf(targets));
    }

    // Without a sort type only the grouping is promised: folders first and all four files still
    // present. The order within the groups is not checked.
    CTargets targets = m_targets;
    fvt::SortTargets(targets, fvt::kNoSortType, nullptr);
    EXPECT_TRUE(targets[0]->IsFolder() && targets[1]->IsFolder());
    EXPECT_EQ(4, std::count_if(targets.begin(), targets.end(), [](const CTargetPtr& t) { return !t->IsFolder(); }));
}

TEST_F(TargetSortTest, ImageSortsReadNoMissingInformation)
{
    // Failed or unfinished loads leave no information record, or one
    // with an error and no size: both count as 0 by 0.
    m_targets.push_back(Target({L"e.png", false, 1, 1, -1, 0, 6}));
    // e.png gets a record with an error and f.png none at all. Both tie with d.png, whose area is
    // 5 x 0 = 0, so the three appear in name order, in front when ascending and at the end when
    // descending.
    m_targets.back()->m_imgCache.m_info = std::make_shared<CImgInfo>();
    m_targets.back()->m_imgCache.m_info->m_err.m_id = IDS_TERMINATED_BY_USER;
    m_targets.push_back(Target({L"f.png", false, 1, 1, -1, 0, 7}));
    const std::map<SortType, Names> expected = {
        {SortType::IMAGE_SIZE, {L"x", L"y", L"d.png", L"e.png", L"f.png", L"b.png", L"a.png", L"c.png"}},
        {SortType::IMAGE_SIZE_REV, {L"x", L"y", L"a.png", L"c.png", L"b.png", L"d.png", L"e.png", L"f.png"}},
        {SortType::IMAGE_RATIO, {L"x", L"y", L"d.png", L"e.png", L"f.png", L"b.png", L"c.png", L"a.png"}},
    };
    for (const auto& [type, names] : expected) {
        SCOPED_TRACE(testing::Message() << "sort type " << static_cast<int>(type));
        CTargets targets = m_targets;
        fvt::SortTargets(targets, type, nullptr);
        EXPECT_EQ(names, NamesOf(targets));
    }
}

// Reduces a comparison result to -1, 0 or 1, since only its sign has a meaning and two calls may
// differ in size.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST_F(TargetSortTest, EveryComparerIsAStrictWeakOrder)
{
    // A target with a null item and one with an empty item join the list, as the comparer must
    // also place these consistently.
    m_targets.push_back(MakeTarget(nullptr));
    m_targets.push_back(MakeTarget(std::make_shared<CFileItem>()));  // no identifier list
    for (int type = -1; type <= 11; ++type) {
        SCOPED_TRACE(testing::Message() << "sort type " << type);
        const fvt::CComparer comparer(m_targets, static_cast<SortType>(type));
        for (const CTargetPtr& a : m_targets) {
            EXPECT_EQ(0, comparer.Compare(a, a));
            for (const CTargetPtr& b : m_targets) {
                EXPECT_EQ(Sign(comparer.Compare(a, b)), -Sign(comparer.Compare(b, a)));
                // Going through all triples checks that both "less" and "equal" carry over from a
                // to c. Sorting algorithms rely on this, and a comparer that breaks it can give a
                // wrong order or worse.
                for (const CTargetPtr& c : m_targets) {
                    if (comparer.Compare(a, b) < 0 && comparer.Compare(b, c) < 0) {
                        EXPECT_LT(comparer.Compare(a, c), 0);
                    }
                    if (comparer.Compare(a, b) == 0 && comparer.Compare(b, c) == 0) {
                        EXPECT_EQ(0, comparer.Compare(a, c));
                    }
                }
            }
        }
    }
}

// Says stop once it has been asked a given number of times.
class CStopAfter : public CTerminable
{
public:
    explicit CStopAfter(int calls) : m_calls(calls) {}
    // With 10, the first ten calls count down from 9 to 0 and answer false, and the eleventh
    // reaches -1 and answers true. The counter is mutable because the inherited method is const.
    bool IsTerminated() const override { return --m_calls < 0; }

private:
    mutable int m_calls;
};

TEST_F(TargetSortTest, CancelledSortKeepsTheList)
{
    // The extra targets make the list long enough for the sort to need more than ten checks. The
    // temporary name behind c_str() lives until the end of the statement, so it is valid
    // throughout the call of Target.
    for (int i = 0; i < 40; ++i)
        m_targets.push_back(Target({(L"z" + std::to_wstring(i) + L".png").c_str(), false, i, 1, 1, 1, i}));
    const CTargets before = m_targets;
    const CStopAfter canceller(10);
    EXPECT_EQ(IDS_TERMINATED_BY_USER,
              target_test::ThrownId([&] { fvt::SortTargets(m_targets, SortType::FNAME, &canceller); }));
    // The list must hold the same pointers in the same order as before, so a cancelled sort may
    // not leave it half sorted.
    EXPECT_EQ(before, m_targets);

    const CStopAfter never(1000000);
    fvt::SortTargets(m_targets, SortType::FILE_SIZE, &never);
    EXPECT_EQ(L"x", NamesOf(m_targets).front());
    // z0.png has size 0, the smallest of all files, so it comes directly after the two folders.
    EXPECT_EQ(L"z0.png", NamesOf(m_targets)[2]);
}

TEST_F(TargetSortTest, FindTargetIndexInASortedList)
{
    CTargets sorted = m_targets;
    fvt::SortTargets(sorted, SortType::FNAME, nullptr);  // x y a b c d
    const CTargetPtr c = sorted[4];
    // This target is not in the list. By name it belongs after d.png, at index 6, which is beyond
    // the last index 5.
    const CTargetPtr later = Target({L"e.png", false, 1, 1, 1, 1, 1});
    const int one = 1;
    EXPECT_EQ(4, fvt::FindTargetIndex(sorted, SortType::FNAME, c, nullptr));
    EXPECT_EQ(5, fvt::FindTargetIndex(sorted, SortType::FNAME, c, &one));
    EXPECT_EQ(5, fvt::FindTargetIndex(sorted, SortType::FNAME, later, &one));  // at the end: the last index
    // A null target and an empty list both give 0, so with an empty list the result must not be
    // used as an index unchecked.
    EXPECT_EQ(0, fvt::FindTargetIndex(sorted, SortType::FNAME, nullptr, &one));
    EXPECT_EQ(0, fvt::FindTargetIndex(CTargets(), SortType::FNAME, c, &one));
}

// Asked once for every comparison: counts them.
class CCountingCanceller : public CTerminable
{
public:
    // Never asks to stop, so the sort runs to its end and the count covers all of it.
    bool IsTerminated() const override
    {
        ++m_calls;
        return false;
    }

    mutable int m_calls = 0;
};

// The view sorts again what the listing gave it in name order: a list in
// order costs one comparison a target, and one pair out of order still
// sorts the whole list.
TEST(TargetSortArchiveTest, AListInOrderIsCheckedNotSortedAgain)
{
    constexpr int kCount = 1000;
    CTargets targets;
    // Numbers from 10000 on all have five digits, so the names are in order whether digits are
    // compared as text or as numbers.
    for (int i = 0; i < kCount; ++i)
        targets.push_back(MakeTarget(target_test::MakeArchiveItem(L"e" + std::to_wstring(10000 + i) + L".png")));
    const CTargets inOrder = targets;
    const CCountingCanceller counted;
    fvt::SortTargets(targets, SortType::FNAME, &counted);
    EXPECT_EQ(inOrder, targets);
    // Checking 1000 targets in order takes one comparison per neighbouring pair, at most 999. A
    // full sort would need far more.
    EXPECT_LE(counted.m_calls, kCount - 1);

    // One swap is between neighbours in the middle and one between the two ends, so both small and
    // large moves must be put right.
    std::swap(targets[500], targets[501]);
    std::swap(targets[0], targets[kCount - 1]);
    fvt::SortTargets(targets, SortType::FNAME, nullptr);
    EXPECT_EQ(inOrder, targets);
}

TEST(TargetSortArchiveTest, EntriesCompareAsArchiveEntries)
{
    CTargets targets;
    for (const wchar_t* entry : {L"b.png", L"10.png", L"sub/z.png", L"9.png", L"A.png"})
        targets.push_back(MakeTarget(target_test::MakeArchiveItem(entry)));
    fvt::SortTargets(targets, SortType::FNAME, nullptr);
    // The entry in a subfolder comes first, and digits compare by value, so 9 stands before 10.
    // The reverse type turns the whole order round, including the subfolder entry.
    EXPECT_EQ((Names{L"sub/z.png", L"9.png", L"10.png", L"A.png", L"b.png"}), NamesOf(targets));
    fvt::SortTargets(targets, SortType::FNAME_REV, nullptr);
    EXPECT_EQ((Names{L"b.png", L"A.png", L"10.png", L"9.png", L"sub/z.png"}), NamesOf(targets));

    // A plain item among entries goes first, from either side.
    targets.push_back(MakeTarget(std::make_shared<CFileItem>()));
    fvt::SortTargets(targets, SortType::FNAME, nullptr);
    // The cast gives null for an item that is not an archive entry, which shows that the plain
    // item has moved from the end to the front.
    EXPECT_EQ(nullptr, dynamic_cast<CArchiveItem*>(targets.front()->m_item.get()));
}

}  // namespace

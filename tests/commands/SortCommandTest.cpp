/*
 * Drives the sort commands by their ids and checks the order the view shows, the navigation
 * history, the stored random seed and the radio marks. The fixture writes thirty pictures into a
 * temporary folder; Show opens it in a bed, and Command then runs one id at a time. The last test
 * uses a whole program bed instead, because it watches through a listener whether the document
 * sorts in place or opens again.
 */
#include "ShownFolderBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/view.h"

#include "atl/AtlUpdateUI.h"
#include "commands/sort_filter/CommandSort.h"
#include "commands/fixture/ProgramBed.h"
#include "document/TargetList.h"
#include "document/NaviHistory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using commands_test::CShownFolderBed;
using fvt::SortType;

namespace {

constexpr int kPictures = 30;

std::vector<WTL::CUpdateUIEntry> SortMap()
{
    std::vector<WTL::CUpdateUIEntry> map;
    // Walks the ids as numbers, so the sort ids must stay consecutive, with ID_SORT_RANDOM the
    // last.
    for (WORD id = ID_SORT_FNAME; id <= ID_SORT_RANDOM; ++id)
        map.push_back({id, WTL::UPDUI_MENUPOPUP});
    return map;
}

const std::vector<WTL::CUpdateUIEntry> g_sortMap = SortMap();

class CSortUI : public WTL::CUpdateUIBase
{
public:
    CSortUI() : CUpdateUIBase(g_sortMap) {}

    // The ids that carry the radio mark.
    std::vector<UINT> Marked() const
    {
        std::vector<UINT> ids;
        for (const WTL::CUpdateUIEntry& entry : g_sortMap) {
            // Tests the single bit, so an entry that carries other states as well still counts as
            // marked.
            if (UIGetState(entry.m_id) & WTL::UPDUI_RADIO)
                ids.push_back(entry.m_id);
        }
        return ids;
    }
};

class SortCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The history outlives a test, and the entry count checked below holds only when it starts
        // empty.
        fvt::GetNaviHistory().Clear();
        commands_test::WriteSizedPictures(m_dir.Path().wstring(), kPictures);
    }
    void TearDown() override { fvt::GetNaviHistory().Clear(); }

    void Show(SortType sortType = SortType::FNAME) { m_bed.Show(m_dir.Path().wstring(), sortType); }
    SortType Shown() const { return static_cast<SortType>(m_bed.m_view.GetSortType()); }

    // Declared before the bed, so it is destroyed after it and the folder outlives the view that
    // shows it.
    fvt_test::CTempDir m_dir;
    CShownFolderBed m_bed;
};

}  // namespace

TEST_F(SortCommand, TheShownOrderChosenAgainReversesAndAThirdTimeRestores)
{
    Show();
    ASSERT_EQ(m_bed.ShownName(0), L"pic00.png");
    m_bed.Command(ID_SORT_FNAME);
    EXPECT_EQ(Shown(), SortType::FNAME_REV);
    EXPECT_EQ(m_bed.ShownName(0), L"pic29.png");
    m_bed.Command(ID_SORT_FNAME);
    EXPECT_EQ(Shown(), SortType::FNAME);
    EXPECT_EQ(m_bed.ShownName(0), L"pic00.png");
    // From FNAME this id first selects FNAME_REV, and the same id again flips back to FNAME: the
    // toggle works from either id of the pair.
    m_bed.Command(ID_SORT_FNAME_REV);
    m_bed.Command(ID_SORT_FNAME_REV);
    EXPECT_EQ(Shown(), SortType::FNAME);
    // One entry from Show and one for each of the four commands: 1 + 4 = 5.
    EXPECT_EQ(fvt::GetNaviHistory().GetCount(), 5u) << "the first position and every order";
    EXPECT_TRUE(m_bed.m_msg.m_errors.empty());
}

TEST_F(SortCommand, RandomChosenAgainStoresANewSeed)
{
    Show();
    // A reference, so the checks below read the setting as the commands left it.
    DWORD& seed = m_bed.m_setting.InitialPath.RandomSortSeed;
    seed = 12345;
    m_bed.Command(ID_SORT_RANDOM);
    EXPECT_EQ(Shown(), SortType::RANDOM);
    EXPECT_EQ(seed, 12345u) << "the first choice keeps the order the listing gave";
    m_bed.Command(ID_SORT_RANDOM);
    EXPECT_EQ(Shown(), SortType::RANDOM) << "random is never reversed";
    EXPECT_NE(seed, 12345u);
}

TEST_F(SortCommand, TheFocusedPictureStaysCurrent)
{
    Show();
    // In the reversed order pic13 moves from index 13 to 29 - 13 = 16. Focus kept by index would
    // land on pic16 instead.
    m_bed.m_view.SetFocusIndex(13);
    m_bed.Command(ID_SORT_FNAME_REV);
    EXPECT_EQ(m_bed.CurrentName(), L"pic13.png");
    EXPECT_EQ(fvt::GetNaviHistory().Current()->m_itemName, L"pic13.png");
}

TEST_F(SortCommand, NothingShownRefusesWithNoLayout)
{
    m_bed.Command(ID_SORT_FNAME);
    EXPECT_EQ(m_bed.m_msg.m_errors, std::vector<UINT>{IDS_NO_LAYOUT});
}

TEST_F(SortCommand, TheRadioMarkFollowsTheShownOrderElseTheStartOrder)
{
    CSortUI ui;
    // Nothing is shown yet, so the mark has to come from this start order.
    m_bed.m_setting.InitialPath.SortType = SortType::FILE_SIZE;
    fvt::CCommandSort::UpdateUI(ui);
    EXPECT_EQ(ui.Marked(), std::vector<UINT>{ID_SORT_FILE_SIZE});
    Show(SortType::UPDATE_TIME_REV);
    static_cast<fvt::ICommandRouter&>(*m_bed.m_table).UpdateRangeUI(ID_SORT_FNAME, ui);
    EXPECT_EQ(ui.Marked(), std::vector<UINT>{ID_SORT_UPDATE_TIME_REV});
}

namespace {

// Whether the document was opening at each change it fired: the loading
// dialog of a re-open runs inside the open sequence.
class COpeningRecorder : public CEventListener
{
public:
    explicit COpeningRecorder(fvt::CDoc& doc) : m_doc(doc) {}
    // Samples the flag while the event is being delivered; read later, it could no longer tell a
    // re-open from a sort in place.
    void OnEvent(void*, void*) override { m_opening.push_back(m_doc.IsOpening()); }

    fvt::CDoc& m_doc;
    std::vector<bool> m_opening;
};

}  // namespace

TEST(SortReopen, ASizeOrderMissingSizesReopensOnceEvenWithTheResetThenSortsInPlace)
{
    commands_test::CProgramBed bed;
    commands_test::WriteSizedPictures(bed.Root(), kPictures);
    bed.Setting().UI.UIFlags |= fvt::UIFlags::ResetSortTypeOnOpen;
    ASSERT_TRUE(bed.StartAt(bed.Root()));
    // Added after the start, so the first open is not among the recorded events.
    auto recorder = std::make_shared<COpeningRecorder>(bed.Doc());
    bed.Doc().GetTargetListeners().Add(recorder);
    // One picture off the page surely lacks its size.
    bed.Doc().GetTargets().back()->m_imgCache.m_info.reset();
    ASSERT_FALSE(fvt::AllTargetsHaveInfo(bed.Doc().GetTargets()));

    bed.Command(ID_SORT_IMAGE_SIZE);
    EXPECT_EQ(recorder->m_opening, std::vector<bool>{true}) << "the loading dialog read the sizes";
    EXPECT_EQ(bed.Shown()->m_sortType, SortType::IMAGE_SIZE) << "the reset kept away from the chosen order";
    EXPECT_TRUE(fvt::AllTargetsHaveInfo(bed.Doc().GetTargets()));
    const std::vector<std::wstring> small = bed.ShownNames();

    // Every size is known by now, so this order adds one event fired outside an open.
    bed.Command(ID_SORT_IMAGE_SIZE_REV);
    EXPECT_EQ(recorder->m_opening, (std::vector<bool>{true, false}));
    EXPECT_EQ(bed.Shown()->m_sortType, SortType::IMAGE_SIZE_REV);
    const std::vector<std::wstring> large = bed.ShownNames();
    ASSERT_EQ(large.size(), small.size());
    EXPECT_EQ(large.front(), small.back());
    EXPECT_TRUE(bed.Msg().m_errors.empty());
}

#include "ShownFolderBed.h"

#include "atl/AtlUpdateUI.h"
#include "commands/CommandSort.h"
#include "document/NaviHistory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using commands_test::CShownFolderBed;
using fvt::SortType;

namespace {

constexpr UINT kSortName = 736;
constexpr UINT kSortNameReversed = 737;
constexpr UINT kSortRandom = 746;
constexpr int kPictures = 30;

std::vector<WTL::CUpdateUIEntry> SortMap()
{
    std::vector<WTL::CUpdateUIEntry> map;
    for (WORD id = kSortName; id <= kSortRandom; ++id)
        map.push_back({id, WTL::UPDUI_MENUPOPUP});
    return map;
}

class CSortUI : public WTL::CUpdateUIBase
{
public:
    CSortUI() : CUpdateUIBase(m_map) {}

    // The ids that carry the radio mark.
    std::vector<UINT> Marked() const
    {
        std::vector<UINT> ids;
        for (const WTL::CUpdateUIEntry& entry : m_map) {
            if (UIGetState(entry.m_id) & WTL::UPDUI_RADIO)
                ids.push_back(entry.m_id);
        }
        return ids;
    }

private:
    std::vector<WTL::CUpdateUIEntry> m_map = SortMap();
};

class SortCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fvt::GetNaviHistory().Clear();
        commands_test::WriteSizedPictures(m_dir, kPictures);
    }
    void TearDown() override { fvt::GetNaviHistory().Clear(); }

    void Show(SortType sortType = SortType::FNAME) { m_bed.Show(m_dir.Path().wstring(), sortType); }
    SortType Shown() const { return static_cast<SortType>(m_bed.m_view.GetSortType()); }

    fvt_test::CTempDir m_dir;
    CShownFolderBed m_bed;
};

}  // namespace

TEST_F(SortCommand, TheShownOrderChosenAgainReversesAndAThirdTimeRestores)
{
    Show();
    ASSERT_EQ(m_bed.ShownName(0), L"pic00.png");
    m_bed.Command(kSortName);
    EXPECT_EQ(Shown(), SortType::FNAME_REV);
    EXPECT_EQ(m_bed.ShownName(0), L"pic29.png");
    m_bed.Command(kSortName);
    EXPECT_EQ(Shown(), SortType::FNAME);
    EXPECT_EQ(m_bed.ShownName(0), L"pic00.png");
    m_bed.Command(kSortNameReversed);
    m_bed.Command(kSortNameReversed);
    EXPECT_EQ(Shown(), SortType::FNAME);
    EXPECT_EQ(fvt::GetNaviHistory().GetCount(), 5u) << "the first position and every order";
    EXPECT_TRUE(m_bed.m_msg.m_errors.empty());
}

TEST_F(SortCommand, RandomChosenAgainStoresANewSeed)
{
    Show();
    DWORD& seed = m_bed.m_setting.InitialPath.RandomSortSeed;
    seed = 12345;
    m_bed.Command(kSortRandom);
    EXPECT_EQ(Shown(), SortType::RANDOM);
    EXPECT_EQ(seed, 12345u) << "the first choice keeps the order the listing gave";
    m_bed.Command(kSortRandom);
    EXPECT_EQ(Shown(), SortType::RANDOM) << "random is never reversed";
    EXPECT_NE(seed, 12345u);
}

TEST_F(SortCommand, TheFocusedPictureStaysCurrent)
{
    Show();
    m_bed.m_view.SetFocusIndex(13);
    m_bed.Command(kSortNameReversed);
    EXPECT_EQ(m_bed.CurrentName(), L"pic13.png");
    EXPECT_EQ(fvt::GetNaviHistory().Current()->m_itemName, L"pic13.png");
}

TEST_F(SortCommand, NothingShownRefusesWithNoLayout)
{
    m_bed.Command(kSortName);
    EXPECT_EQ(m_bed.m_msg.m_errors, std::vector<UINT>{40024});
}

TEST_F(SortCommand, TheRadioMarkFollowsTheShownOrderElseTheStartOrder)
{
    CSortUI ui;
    m_bed.m_setting.InitialPath.SortType = SortType::FILE_SIZE;
    fvt::CCommandSort::UpdateUI(ui);
    EXPECT_EQ(ui.Marked(), std::vector<UINT>{740});
    Show(SortType::UPDATE_TIME_REV);
    static_cast<fvt::ICommandRouter&>(*m_bed.m_table).UpdateRangeUI(kSortName, ui);
    EXPECT_EQ(ui.Marked(), std::vector<UINT>{739});
}

/*
 * Runs the rotate, select-all and deselect-all commands through the command table against a real
 * view that shows a temporary folder. A test writes PNGs, shows the folder, selects targets by
 * writing m_selectNo or leaves them unselected, and sends a command id. It then compares three
 * places that must agree: the process-wide database, the target's own data record and its image
 * cache. The database outlives a test, so the fixture clears it before and after each one.
 */
#include "ShownFolderBed.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"
#include "resources/strings/document.h"

#include "document/Database.h"
#include "document/TargetList.h"
#include "imaging/ImgInfo.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using commands_test::CShownFolderBed;

namespace {

std::string Picture(int width, int height, uint32_t argb)
{
    return fvt_test::WritePng({fvt_test::SolidFrame(width, height, argb)});
}

// The stored orientation of the target's file; 0 when none is stored.
int StoredOrientation(const fvt::CTarget& target)
{
    // A target without data and one without a record both give 0. That differs from 1, the value
    // m_data itself carries for an unturned picture.
    const fvt::CDataPtr stored = target.m_data ? fvt::GetDatabase().Find(*target.m_data) : nullptr;
    return stored ? stored->m_orientation : 0;
}

// Gives 0 x 0 while no image info is loaded, so a size check on an unloaded target fails instead
// of dereferencing null.
SIZE InfoSize(const fvt::CTarget& target)
{
    const auto& info = target.m_imgCache.m_info;
    return info ? SIZE{info->m_width, info->m_height} : SIZE{};
}

class RotateCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fvt::GetDatabase().Clear();
        // Without CanEditCommand the rotate slot probes as disabled, as the gate test below shows
        // by taking it away.
        m_bed.m_setting.UI.EditFlags = fvt::EditFlags::CanEditCommand;
    }
    void TearDown() override { fvt::GetDatabase().Clear(); }

    // Shows the folder with everything loaded.
    void ShowLoaded()
    {
        m_bed.Show(m_dir.Path().wstring());
        ASSERT_TRUE(m_bed.Settle());
    }
    // The index follows the shown order, by file name unless Show is told otherwise, so a.png is
    // 0. An index past the end throws.
    const fvt::CTargetPtr& Shown(size_t index) const { return m_bed.m_view.GetShownTargets().at(index); }

    // Declared before m_bed: members are destroyed in reverse order, so the view is gone before
    // the folder object it was showing.
    fvt_test::CTempDir m_dir;
    CShownFolderBed m_bed;
};

}  // namespace

TEST_F(RotateCommand, TurnsComposeIntoOneRecordThatTheLastTurnBackRemoves)
{
    struct Case
    {
        std::vector<UINT> ids;
        std::vector<int> stored;  // after each turn; 0: no record
    };
    // A quarter turn stores 6, a half turn 3 and three quarters 8. In the last row 180 stores 3,
    // 270 more makes 450, which is 90 and stores 6, and another 270 makes 360, so the record goes
    // away.
    const Case cases[] = {
        {{ID_ROTATE_90, ID_ROTATE_90, ID_ROTATE_90, ID_ROTATE_90}, {6, 3, 8, 0}},
        {{ID_ROTATE_270, ID_ROTATE_90}, {8, 0}},
        {{ID_ROTATE_180, ID_ROTATE_270, ID_ROTATE_270}, {3, 6, 0}},
    };
    m_dir.WriteFile(L"a.png", Picture(40, 30, 0xFF2040A0));
    ShowLoaded();
    for (const Case& c : cases) {
        // A select number of 0 marks the target as selected, first in the selection order.
        Shown(0)->m_selectNo = 0;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "turn " << i << " by " << c.ids[i]);
            m_bed.Command(c.ids[i]);
            EXPECT_EQ(StoredOrientation(*Shown(0)), c.stored[i]);
            // With the record removed, the target's data must return to 1, not to the helper's 0.
            EXPECT_EQ(Shown(0)->m_data->m_orientation, c.stored[i] == 0 ? 1 : c.stored[i]);
            // There is no Settle between turns, so the info dropped by one turn stays empty and
            // the next turn has to work without a loaded image.
            EXPECT_FALSE(Shown(0)->m_imgCache.m_info) << "the image is loaded again";
        }
        // Each case adds up to full turns, so the table must be empty again before the next case
        // starts.
        EXPECT_TRUE(fvt::GetDatabase().GetTable().empty());
    }
    EXPECT_TRUE(m_bed.m_msg.m_errors.empty());
}

TEST_F(RotateCommand, TwoFilesOfOneContentShareTheRecordAndBothReloadTurned)
{
    const std::string same = Picture(40, 30, 0xFF30C050);
    m_dir.WriteFile(L"a.png", same);
    m_dir.WriteFile(L"b.png", same);
    // The size matches the other two but the colour differs, so the content is different and no
    // record may reach this file.
    m_dir.WriteFile(L"c.png", Picture(40, 30, 0xFFC03050));
    ShowLoaded();
    Shown(0)->m_selectNo = 0;
    m_bed.Command(ID_ROTATE_90);
    ASSERT_EQ(fvt::GetDatabase().GetTable().size(), 1u);
    EXPECT_EQ(StoredOrientation(*Shown(1)), 6);
    EXPECT_EQ(Shown(1)->m_data, Shown(0)->m_data) << "b takes the stored record";
    EXPECT_FALSE(Shown(1)->m_imgCache.m_info);
    EXPECT_TRUE(Shown(2)->m_imgCache.m_info) << "another file is left alone";
    // The turn only dropped the images; settling loads them again, now 30 x 40 instead of 40 x 30.
    ASSERT_TRUE(m_bed.Settle());
    for (size_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(InfoSize(*Shown(i)).cx, 30);
        EXPECT_EQ(InfoSize(*Shown(i)).cy, 40);
    }
    EXPECT_EQ(InfoSize(*Shown(2)).cx, 40);
}

TEST_F(RotateCommand, AnEmptyFileAmongTheTargetsChangesNothing)
{
    m_dir.WriteFile(L"a.png", Picture(40, 30, 0xFF102030));
    m_dir.WriteFile(L"b.png", Picture(40, 30, 0xFF405060));
    m_dir.WriteFile(L"c.png", std::string());
    ShowLoaded();
    // The empty file is last in name order. A command that stored turns one by one would already
    // have recorded a and b when it met c, which the empty table below rules out.
    fvt::SelectAllTargets(m_bed.m_view.GetShownTargets());
    m_bed.Command(ID_ROTATE_90);
    // Fatal on a mismatch, because the next line reads the first error text.
    ASSERT_EQ(m_bed.m_msg.m_errors, std::vector<UINT>{IDS_FILE_SIZE_ZERO});
    EXPECT_NE(m_bed.m_msg.m_errorTexts[0].find(L"c.png"), std::wstring::npos) << "the file is named";
    EXPECT_TRUE(fvt::GetDatabase().GetTable().empty());
    EXPECT_TRUE(Shown(0)->m_imgCache.m_info) << "nothing is reloaded";
    EXPECT_EQ(Shown(0)->m_data->m_orientation, 1);
}

TEST_F(RotateCommand, TheStoredTurnIsReadBackFromTheDatabaseFile)
{
    m_dir.WriteFile(L"a.png", Picture(40, 30, 0xFF708090));
    ShowLoaded();
    Shown(0)->m_selectNo = 0;
    m_bed.Command(ID_ROTATE_270);
    const std::wstring file = m_dir / L"db.dat";
    ASSERT_TRUE(fvt::GetDatabase().Save(file));
    // A second database object starts without the record, so the orientation found in it can come
    // from nowhere but the saved file.
    fvt::CDatabase read;
    read.Load(file);
    const fvt::CDataPtr stored = read.Find(*Shown(0)->m_data);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->m_orientation, 8);
}

TEST_F(RotateCommand, EditFlagsAndTargetsGateTheTurn)
{
    m_dir.WriteFile(L"a.png", Picture(40, 30, 0xFF0000FF));
    m_dir.WriteFile(L"b.png", Picture(40, 30, 0xFF00FF00));
    ShowLoaded();
    CCommandTable& table = *m_bed.m_table;
    EXPECT_FALSE(table.ProbeSlot(fvt::kRotate90Slot)) << "no selection, no visible files";
    // The two added flags make unselected visible files count as targets and make the command ask
    // before it turns them.
    m_bed.m_setting.UI.EditFlags |= fvt::EditFlags::CanEditVisibleFiles | fvt::EditFlags::QueryEditVisibleFiles;
    EXPECT_TRUE(table.ProbeSlot(fvt::kRotate90Slot));
    m_bed.m_msg.m_answer = false;
    m_bed.Command(ID_ROTATE_90);
    ASSERT_EQ(m_bed.m_msg.m_shown.size(), 1u);
    EXPECT_NE(m_bed.m_msg.m_shown[0].find(L"2 visible files"), std::wstring::npos);
    EXPECT_TRUE(fvt::GetDatabase().GetTable().empty()) << "declined";
    m_bed.m_msg.m_answer = true;
    m_bed.Command(ID_ROTATE_90);
    // The two pictures differ in colour and so in content, which gives two records instead of a
    // shared one.
    EXPECT_EQ(fvt::GetDatabase().GetTable().size(), 2u);
    // An assignment, not an added flag: it drops CanEditCommand, and the permission for visible
    // files does not enable the slot by itself.
    m_bed.m_setting.UI.EditFlags = fvt::EditFlags::CanEditVisibleFiles;
    EXPECT_FALSE(table.ProbeSlot(fvt::kRotate90Slot)) << "editing is off";
}

TEST_F(RotateCommand, SelectAllAndDeselectAllAreEnabledOnlyWhenTheyChangeSomething)
{
    CCommandTable& table = *m_bed.m_table;
    // Probes afresh on each call; the first value is select-all, the second deselect-all.
    const auto states = [&] {
        return std::vector<bool>{table.ProbeSlot(fvt::kSelectAllSlot), table.ProbeSlot(fvt::kDeselectAllSlot)};
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false})) << "nothing shown";
    fvt_test::CTempDir empty;
    m_bed.Show(empty.Path().wstring());
    EXPECT_EQ(states(), (std::vector<bool>{false, false})) << "an empty folder";
    for (const wchar_t* name : {L"c.png", L"a.png", L"b.png"})
        m_dir.WriteFile(name, Picture(20, 20, 0xFF808080));
    m_bed.Show(m_dir.Path().wstring());
    EXPECT_EQ(states(), (std::vector<bool>{true, false})) << "none selected";
    m_bed.Command(ID_EDIT_SELECT_ALL);
    const fvt::CTargets& shown = m_bed.m_view.GetShownTargets();
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->m_selectNo, static_cast<INT32>(i)) << "numbered in list order";
    EXPECT_EQ(states(), (std::vector<bool>{false, true})) << "all selected";
    m_bed.Command(ID_DESELECT_ALL);
    EXPECT_FALSE(fvt::HasTargetSelection(shown));
    // One of three is selected: select-all can still add two and deselect-all can clear one, so
    // both are enabled.
    shown[1]->m_selectNo = 0;
    EXPECT_EQ(states(), (std::vector<bool>{true, true})) << "some selected";
    EXPECT_TRUE(m_bed.m_msg.m_errors.empty());
}

/*
 * Drives the modal wipe dialog through queued steps and checks that its controls and the record
 * behind it stay in agreement. The steps are queued before DoModal, because that call does not
 * return until a step closes the dialog; they then run in the order of queueing. While the dialog
 * is open the tests read m_dlg.m_record directly, so edits are expected to reach it before OK is
 * pressed.
 */
#include "DialogTesting.h"

#include "dialogs/WipeDlg.h"
#include "support/DialogFit.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs_test;
using fvt::CWipeDlg;

constexpr wchar_t kWipeCaption[] = L"Wipe";

// The dialog, the driver, the change counter and the message recorder used below are inherited
// from the base fixture.
class WipeDlg : public CToolDlgTest<CWipeDlg>
{
};

}  // namespace

// Flags runs through 3, 7, 3 and 1: the cyclic box adds 4, and clearing the right inversion takes
// away 2, which leaves 1 for the back inversion. The step row and the two inversion boxes are
// enabled in turn, never together.
TEST_F(WipeDlg, RandomDirectionsSwapTheInversionsForTheStepRow)
{
    m_driver.Then(kWipeCaption, [&](HWND dialog) {
        ExpectTheRunsDpi();
        EXPECT_TRUE(fvt_test::FitsWorkArea(dialog));
        EXPECT_EQ(Text(dialog, CWipeDlg::kPowerCombo), L"7");
        EXPECT_EQ(Position(dialog, CWipeDlg::kPowerBar), 7);
        EXPECT_EQ(Text(dialog, CWipeDlg::kStartCombo), L"190");
        EXPECT_EQ(Position(dialog, CWipeDlg::kStartBar), 190);
        EXPECT_EQ(Text(dialog, CWipeDlg::kStepCombo), L"30");
        EXPECT_EQ(Position(dialog, CWipeDlg::kStepBar), 30);
        EXPECT_TRUE(Checked(dialog, CWipeDlg::kInvertOnBackCheck));
        EXPECT_TRUE(Checked(dialog, CWipeDlg::kInvertOnRightCheck));
        EXPECT_FALSE(Checked(dialog, CWipeDlg::kCyclicCheck));
        EXPECT_TRUE(Enabled(dialog, CWipeDlg::kInvertOnBackCheck));
        EXPECT_TRUE(Enabled(dialog, CWipeDlg::kInvertOnRightCheck));
        EXPECT_FALSE(Enabled(dialog, CWipeDlg::kStepCombo));
        EXPECT_FALSE(Enabled(dialog, CWipeDlg::kStepBar));
        Click(dialog, CWipeDlg::kCyclicCheck);
        // 3 + 4: the inversion bits stay set although their boxes become disabled, so switching
        // back restores 3.
        EXPECT_EQ(m_dlg.m_record.Flags, 7u);
        EXPECT_FALSE(Enabled(dialog, CWipeDlg::kInvertOnBackCheck));
        EXPECT_FALSE(Enabled(dialog, CWipeDlg::kInvertOnRightCheck));
        EXPECT_TRUE(Enabled(dialog, CWipeDlg::kStepCombo));
        EXPECT_TRUE(Enabled(dialog, CWipeDlg::kStepBar));
        Click(dialog, CWipeDlg::kCyclicCheck);
        EXPECT_EQ(m_dlg.m_record.Flags, 3u);
        EXPECT_TRUE(Enabled(dialog, CWipeDlg::kInvertOnBackCheck));
        EXPECT_FALSE(Enabled(dialog, CWipeDlg::kStepBar));
        Click(dialog, CWipeDlg::kInvertOnRightCheck);
        EXPECT_EQ(m_dlg.m_record.Flags, 1u);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    // One change for each of the three clicks; opening the dialog and pressing OK add none.
    EXPECT_EQ(m_changes, 3);
}

TEST_F(WipeDlg, EachRowKeepsItsComboAndTrackBarInStep)
{
    int afterTyping = 0;
    m_driver.Then(kWipeCaption, [&](HWND dialog) {
        Retype(dialog, CWipeDlg::kPowerCombo, L"5");
    });
    // The typed power is checked in a later step than the typing, while the drags below are
    // checked right after they are made.
    m_driver.Then(kWipeCaption, [&](HWND dialog) {
        afterTyping = m_changes;
        EXPECT_EQ(m_dlg.m_record.Power, 5);
        EXPECT_EQ(Position(dialog, CWipeDlg::kPowerBar), 5);
        Drag(dialog, CWipeDlg::kStartBar, 200);
        EXPECT_EQ(m_dlg.m_record.Start, 200);
        EXPECT_EQ(Text(dialog, CWipeDlg::kStartCombo), L"200");
        // The text follows the track bar even where the list has no such value; the selection is
        // then -1. Dragging on to 270 selects entry 12.
        EXPECT_EQ(Selection(dialog, CWipeDlg::kStartCombo), -1) << "200 is no list entry";
        Drag(dialog, CWipeDlg::kStartBar, 270);
        EXPECT_EQ(Selection(dialog, CWipeDlg::kStartCombo), 12);
        // Any whole number: the transition turns it into a direction.
        Retype(dialog, CWipeDlg::kStartCombo, L"-450");
    });
    m_driver.Then(kWipeCaption, [&](HWND dialog) {
        EXPECT_EQ(m_dlg.m_record.Start, -450);
        // The record keeps -450 unchanged, while the track bar, which cannot show it, rests at 0.
        EXPECT_EQ(Position(dialog, CWipeDlg::kStartBar), 0);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_GE(afterTyping, 1);
    EXPECT_EQ(m_msg.m_count, 0);
}

// A refused number brings up an error at OK, puts the focus back into its combo and leaves the
// record at the last accepted value. The dialog stays open, so DoModal returns after the fourth
// OK, once power 3 and step 45 are both acceptable. Each expected error is queued between the step
// that causes it and the step that follows it.
TEST_F(WipeDlg, ANegativeEdgeOrAStepOfZeroIsRefusedAtOk)
{
    m_driver.Then(kWipeCaption, [&](HWND dialog) {
        Retype(dialog, CWipeDlg::kPowerCombo, L"-1");
        Press(dialog, IDOK);
    });
    ThenError(L"The number is too small: -1");
    m_driver.Then(kWipeCaption, [&](HWND dialog) {
        EXPECT_TRUE(FocusIsIn(dialog, CWipeDlg::kPowerCombo));
        EXPECT_EQ(m_dlg.m_record.Power, 7);
        Retype(dialog, CWipeDlg::kPowerCombo, L"3");
        // The step row is disabled until the cyclic box is checked.
        Click(dialog, CWipeDlg::kCyclicCheck);
        Retype(dialog, CWipeDlg::kStepCombo, L"0");
        Press(dialog, IDOK);
    });
    ThenError(L"The number is too small: 0");
    m_driver.Then(kWipeCaption, [&](HWND dialog) {
        EXPECT_TRUE(FocusIsIn(dialog, CWipeDlg::kStepCombo));
        // The 0 was refused, so the initial 30 is still in the record.
        EXPECT_EQ(m_dlg.m_record.Step, 30);
        Retype(dialog, CWipeDlg::kStepCombo, L"361");
        Press(dialog, IDOK);
    });
    ThenError(L"The number is too large: 361");
    m_driver.Then(kWipeCaption, [&](HWND dialog) {
        Retype(dialog, CWipeDlg::kStepCombo, L"45");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(m_dlg.m_record.Power, 3);
    EXPECT_EQ(m_dlg.m_record.Step, 45);
}

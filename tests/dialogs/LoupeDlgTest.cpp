/*
 * Tests the loupe dialog on its own: what its controls show and enable, how typed text and track
 * bars reach the record, and which values OK refuses. Each test queues steps on the fixture's
 * driver and then calls DoModal, which plays them in order and returns when a step closes the
 * dialog. Error messages are expected as steps in the same queue, so they must stand exactly where
 * OK raises them. Pick, Drag and Click are checked within their own step, while the effect of
 * Retype on the record is checked in a later one.
 */
#include "DialogTesting.h"

#include "dialogs/LoupeDlg.h"
#include "support/DialogFit.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs_test;
using fvt::CLoupeDlg;

constexpr wchar_t kLoupeCaption[] = L"Loupe";

// Adds nothing to the shared fixture; it only gives the tests their suite name.
class LoupeDlg : public CToolDlgTest<CLoupeDlg>
{
};

}  // namespace

// Compares each control with the default record. A disabled control still shows its value: the
// inversion is checked and the margin reads 24 although neither can be edited while the position
// is Center.
TEST_F(LoupeDlg, TheDefaultsShowInEveryControlWithTheirEnabling)
{
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        ExpectTheRunsDpi();
        EXPECT_TRUE(fvt_test::FitsWorkArea(dialog));
        EXPECT_EQ(Text(dialog, CLoupeDlg::kRateCombo), L"1");
        EXPECT_EQ(Position(dialog, CLoupeDlg::kRateBar), 0);
        EXPECT_EQ(Text(dialog, CLoupeDlg::kShapeList), L"Circle");
        EXPECT_EQ(Text(dialog, CLoupeDlg::kPosList), L"Center");
        EXPECT_TRUE(Checked(dialog, CLoupeDlg::kInvertPosCheck));
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kInvertPosCheck));
        EXPECT_TRUE(Enabled(dialog, CLoupeDlg::kForceInsideCheck));
        EXPECT_EQ(Text(dialog, CLoupeDlg::kMarginCombo), L"24");
        EXPECT_EQ(Position(dialog, CLoupeDlg::kMarginBar), 24);
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kMarginCombo));
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kMarginBar));
        EXPECT_EQ(Text(dialog, CLoupeDlg::kWidthCombo), L"300");
        EXPECT_EQ(Position(dialog, CLoupeDlg::kWidthBar), 300);
        EXPECT_FALSE(Checked(dialog, CLoupeDlg::kUseHeightCheck));
        EXPECT_EQ(Text(dialog, CLoupeDlg::kHeightCombo), L"300");
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kHeightCombo));
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kHeightBar));
        EXPECT_EQ(Text(dialog, CLoupeDlg::kLineWidthCombo), L"1");
        // The bar counts tenths of the number in the combo, so a width of 1 stands at 10.
        EXPECT_EQ(Position(dialog, CLoupeDlg::kLineWidthBar), 10);
        EXPECT_TRUE(Enabled(dialog, CLoupeDlg::kLineColorButton));
        EXPECT_EQ(m_dlg.m_record.LineColor, RGB(0, 0, 0));
        EXPECT_EQ(Text(dialog, CLoupeDlg::kPowerCombo), L"0");
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kPowerCombo));
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kPowerBar));
        // Off the centre the margin and the inversion count.
        Pick(dialog, CLoupeDlg::kPosList, L"Up");
        EXPECT_EQ(m_dlg.m_record.Pos, LoupePos::Up);
        EXPECT_TRUE(Enabled(dialog, CLoupeDlg::kInvertPosCheck));
        EXPECT_TRUE(Enabled(dialog, CLoupeDlg::kMarginBar));
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_driver.Finished());
    // The one change is the pick of Up: filling the controls at the start and pressing Cancel
    // announce nothing.
    EXPECT_EQ(m_changes, 1);
}

// The rate bar starts at a rate of 1 and moves in tenths, so position 5 gives 1 + 5 / 10 = 1.5 and
// a rate of 2.5 stands at 15. The combo takes expressions as well as plain numbers.
TEST_F(LoupeDlg, TheRateListIsEvaluatedAndTheTrackBarMapsTenths)
{
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        Pick(dialog, CLoupeDlg::kRateCombo, L"1/5");
        EXPECT_DOUBLE_EQ(m_dlg.m_record.Rate, 0.2);
        // A rate of 0.2 lies below the bar's start, so the bar stays at 0 while the record keeps
        // the exact value.
        EXPECT_EQ(Position(dialog, CLoupeDlg::kRateBar), 0);
        Drag(dialog, CLoupeDlg::kRateBar, 5);
        EXPECT_DOUBLE_EQ(m_dlg.m_record.Rate, 1.5);
        EXPECT_EQ(Text(dialog, CLoupeDlg::kRateCombo), L"1.5");
        Retype(dialog, CLoupeDlg::kRateCombo, L"2*1.25");
    });
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        EXPECT_DOUBLE_EQ(m_dlg.m_record.Rate, 2.5);
        EXPECT_EQ(Position(dialog, CLoupeDlg::kRateBar), 15);
        // Above the section's bound: refused as a value below it is.
        Retype(dialog, CLoupeDlg::kRateCombo, L"101");
    });
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        EXPECT_DOUBLE_EQ(m_dlg.m_record.Rate, 2.5);
        // Replaces the refused 101 before OK, which is why no message appears in this test.
        Retype(dialog, CLoupeDlg::kRateCombo, L"2");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_DOUBLE_EQ(m_dlg.m_record.Rate, 2.0);
    EXPECT_EQ(m_msg.m_count, 0);
}

// An invalid number is held back from the record while typing, without a message. OK then reports
// it, leaves the dialog open and returns the focus to the field.
TEST_F(LoupeDlg, ARateOfZeroPreviewsNothingAndIsRefusedAtOk)
{
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        Retype(dialog, CLoupeDlg::kRateCombo, L"0");
        Press(dialog, IDOK);
    });
    ThenError(L"The number is too small: 0");
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        EXPECT_TRUE(FocusIsIn(dialog, CLoupeDlg::kRateCombo));
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(m_changes, 0);
    EXPECT_DOUBLE_EQ(m_dlg.m_record.Rate, 1.0);
}

// The width bar ends at 300 but the combo accepts more, so 500 is stored in full while the bar
// stops at its end. Numbers outside the accepted range, here 10001 and 0, are reported at OK.
TEST_F(LoupeDlg, SizesBeyondTheListMoveTheTrackBarToItsEnd)
{
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        Retype(dialog, CLoupeDlg::kWidthCombo, L"500");
    });
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        EXPECT_EQ(m_dlg.m_record.Size.cx, 500);
        EXPECT_EQ(Position(dialog, CLoupeDlg::kWidthBar), 300);
        Drag(dialog, CLoupeDlg::kWidthBar, 200);
        EXPECT_EQ(m_dlg.m_record.Size.cx, 200);
        EXPECT_EQ(Text(dialog, CLoupeDlg::kWidthCombo), L"200");
        Retype(dialog, CLoupeDlg::kWidthCombo, L"10001");
        Press(dialog, IDOK);
    });
    ThenError(L"The number is too large: 10001");
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        EXPECT_TRUE(FocusIsIn(dialog, CLoupeDlg::kWidthCombo));
        Retype(dialog, CLoupeDlg::kWidthCombo, L"0");
        Press(dialog, IDOK);
    });
    ThenError(L"The number is too small: 0");
    m_driver.Then(kLoupeCaption, [&](HWND dialog) { Press(dialog, IDCANCEL); });
    EXPECT_EQ(m_dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_driver.Finished());
    // Neither refused number reached the record, and Cancel does not roll it back: it holds the
    // last accepted width, not the default of 300.
    EXPECT_EQ(m_dlg.m_record.Size.cx, 200);
}

// The line colour and the edge power exclude each other: a width of 0 disables the colour button
// and enables the power controls, and any wider line here reverses that.
TEST_F(LoupeDlg, ALineWidthOfZeroSwapsTheColourForTheEdge)
{
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        Retype(dialog, CLoupeDlg::kLineWidthCombo, L"0");
    });
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        EXPECT_EQ(m_dlg.m_record.LineWidth, 0);
        EXPECT_EQ(Position(dialog, CLoupeDlg::kLineWidthBar), 0);
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kLineColorButton));
        EXPECT_TRUE(Enabled(dialog, CLoupeDlg::kPowerCombo));
        EXPECT_TRUE(Enabled(dialog, CLoupeDlg::kPowerBar));
        // Below the edge's bound: the field keeps its value, OK says nothing.
        Retype(dialog, CLoupeDlg::kPowerCombo, L"-4");
    });
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        EXPECT_EQ(m_dlg.m_record.Power, 0);
        // Position 25 means a width of 2.5. It also disables the power again before OK is pressed.
        Drag(dialog, CLoupeDlg::kLineWidthBar, 25);
        EXPECT_EQ(m_dlg.m_record.LineWidth, 25);
        EXPECT_EQ(Text(dialog, CLoupeDlg::kLineWidthCombo), L"2.5");
        EXPECT_TRUE(Enabled(dialog, CLoupeDlg::kLineColorButton));
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kPowerBar));
        Press(dialog, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(m_msg.m_count, 0);
}

// The same bad text blocks OK while the height is in use and is ignored once the check box is
// cleared.
TEST_F(LoupeDlg, TheHeightIsValidatedOnlyWhileItIsUsed)
{
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        Click(dialog, CLoupeDlg::kUseHeightCheck);
        EXPECT_TRUE(m_dlg.m_record.Flags & fvt::LoupeFlags::UseHeight);
        EXPECT_TRUE(Enabled(dialog, CLoupeDlg::kHeightCombo));
        EXPECT_TRUE(Enabled(dialog, CLoupeDlg::kHeightBar));
        Retype(dialog, CLoupeDlg::kHeightCombo, L"abc");
        Press(dialog, IDOK);
    });
    ThenError(L"Not a valid number: abc");
    m_driver.Then(kLoupeCaption, [&](HWND dialog) {
        EXPECT_TRUE(FocusIsIn(dialog, CLoupeDlg::kHeightCombo));
        // The second click clears the box; the text in the combo is not corrected.
        Click(dialog, CLoupeDlg::kUseHeightCheck);
        EXPECT_FALSE(Enabled(dialog, CLoupeDlg::kHeightCombo));
        Press(dialog, IDOK);
    });
    EXPECT_EQ(m_dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(m_msg.m_count, 1);
    // The text abc never replaced the stored height, so the default remains.
    EXPECT_EQ(m_dlg.m_record.Size.cy, 300);
}

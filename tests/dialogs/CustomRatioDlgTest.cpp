/*
 * Checks that the two number fields, the track bar and the resulting ratio of CCustomRatioDlg stay
 * in step. For each case the ratio is set before the dialog opens, a driver step plays the user
 * and reads the controls, and OK closes it. The ratio is then compared with the expected one and
 * with the last value a change listener saw.
 */
#include "DialogTesting.h"

#include "dialogs/ControlCoupling.h"
#include "dialogs/CustomRatioDlg.h"
#include "support/DialogDriver.h"
#include "support/DialogFit.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace dialogs_test;
using fvt::CCustomRatioDlg;

struct CRatioCase
{
    const char* name;
    double initial;
    // What the user does; nothing for the ratio as it comes in.
    std::function<void(HWND)> act;
    const wchar_t* horizontal;
    const wchar_t* vertical;
    // Where the thumb ends up: 0 for a ratio of 1, -10 for 0.5 and 20 for 4.
    int position;
    double ratio;
};

// Gives untouched cases something to call, since calling an empty std::function throws.
void Nothing(HWND) {}

// Input that gives no usable ratio falls back to 1 with the thumb at 0, while a typed "0" or "abc"
// stays in its field. A zero, negative or NaN start value shows 1 : 1 instead.
const CRatioCase kCases[] = {
    {"SetRatio(1.5)", 1.5, Nothing, L"1.5", L"1", 5, 1.5},
    {"track bar -10", 1.0, [](HWND d) { Drag(d, CCustomRatioDlg::kPositionBar, -10); }, L"0.5", L"1", -10, 0.5},
    {"track bar 20", 1.0, [](HWND d) { Drag(d, CCustomRatioDlg::kPositionBar, 20); }, L"4", L"1", 20, 4.0},
    {"3 : 2 typed", 1.0,
     [](HWND d) {
         Retype(d, CCustomRatioDlg::kHorizontalEdit, L"3");
         Retype(d, CCustomRatioDlg::kVerticalEdit, L"2");
     },
     L"3", L"2", 5, 1.5},
    {"vertical 0", 2.0, [](HWND d) { Retype(d, CCustomRatioDlg::kVerticalEdit, L"0"); }, L"2", L"0", 0, 1.0},
    {"vertical letters", 2.0, [](HWND d) { Retype(d, CCustomRatioDlg::kVerticalEdit, L"abc"); }, L"2", L"abc", 0,
     1.0},
    {"beyond the grid's range", 1.0,
     [](HWND d) {
         // 100000 / 0.001 is far above the limit, so the ratio is cut to 100 and the thumb stops
         // at 20. The fields keep what was typed.
         Retype(d, CCustomRatioDlg::kHorizontalEdit, L"100000");
         Retype(d, CCustomRatioDlg::kVerticalEdit, L"0.001");
     },
     L"100000", L"0.001", 20, 100.0},
    {"SetRatio(0)", 0.0, Nothing, L"1", L"1", 0, 1.0},
    {"SetRatio(-2)", -2.0, Nothing, L"1", L"1", 0, 1.0},
    {"SetRatio(NaN)", std::numeric_limits<double>::quiet_NaN(), Nothing, L"1", L"1", 0, 1.0},
    {"SetRatio(100)", 100.0, Nothing, L"100", L"1", 20, 100.0},
};

}  // namespace

TEST(CustomRatioDlg, TheFieldsAndTheTrackBarFollowEachOther)
{
    for (const CRatioCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CCustomRatioDlg dlg;
        dlg.SetRatio(c.initial);
        std::vector<double> previews;
        // Reads the ratio at the moment of the change, so the list holds what a preview would have
        // used.
        dlg.m_changedListeners.Add(
            std::make_shared<fvt::CFunctionListener>([&] { previews.push_back(dlg.GetRatio()); }));
        fvt_test::CDialogDriver driver;
        driver.Then(L"Custom ratio", [&](HWND dialog) {
            c.act(dialog);
            EXPECT_EQ(Text(dialog, CCustomRatioDlg::kHorizontalEdit), c.horizontal);
            EXPECT_EQ(Text(dialog, CCustomRatioDlg::kVerticalEdit), c.vertical);
            EXPECT_EQ(Position(dialog, CCustomRatioDlg::kPositionBar), c.position);
            Press(dialog, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_DOUBLE_EQ(dlg.GetRatio(), c.ratio);
        // A case that changes nothing may report nothing. Where changes were reported, the last
        // must match the ratio after OK.
        if (!previews.empty()) {
            EXPECT_DOUBLE_EQ(previews.back(), c.ratio);
        }
    }
}

TEST(CustomRatioDlg, FitsTheWorkArea)
{
    CCustomRatioDlg dlg;
    fvt_test::CDialogDriver driver;
    driver.Then(L"Custom ratio", [&](HWND dialog) {
        ExpectTheRunsDpi();
        EXPECT_TRUE(fvt_test::FitsWorkArea(dialog));
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
}

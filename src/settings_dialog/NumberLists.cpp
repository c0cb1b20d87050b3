/*
 * Keeps the suggestion tables of three number combos and passes each one whole to AddComboNumbers.
 * No count is passed along, so a table can gain or lose entries without another edit.
 */
#include "settings_dialog/NumberLists.h"

#include "uikit/bound_controls/ComboUtil.h"

namespace {

const DWORD kFrameRates[] = {10, 12, 15, 16, 20, 24, 30, 36, 40, 42, 48, 50, 54, 60};
const DWORD kPeriods[] = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1500, 2000, 2500, 3000};
const DWORD kAutoScrollSpeeds[] = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 420, 600, 900};

}  // namespace

void FillFrameRateCombo(HWND combo)
{
    AddComboNumbers(combo, kFrameRates);
}

void FillPeriodCombo(HWND combo)
{
    AddComboNumbers(combo, kPeriods);
}

void FillAutoScrollSpeedCombo(HWND combo)
{
    AddComboNumbers(combo, kAutoScrollSpeeds);
}

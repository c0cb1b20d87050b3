#pragma once

#include <windows.h>

// The suggested numbers of the settings pages' editable combo boxes, added
// to the list in table order; the user may still type any other number.
void FillFrameRateCombo(HWND combo);        // frames per second
void FillPeriodCombo(HWND combo);           // milliseconds
void FillAutoScrollSpeedCombo(HWND combo);  // pixels per second

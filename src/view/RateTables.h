#pragma once

#include <vector>

namespace fvt {

// The zoom rates of the zoom commands and the wheel, ascending: 1/10 to 10.
const std::vector<double>& InitZoomStepTable();
// The loupe's rates: the same values.
const std::vector<double>& InitLoupeRateTable();
// The loupe's sizes in pixels: 100 to 900 in steps of 50.
const std::vector<int>& InitLoupeSizeTable();

// The zoom rate step notches away from value (0: unchanged);
// IDS_MAXIMIZE_AT_LIMIT/IDS_MINIMIZE_AT_LIMIT at the ends of the table.
double StepZoomRate(double value, int step);

}  // namespace fvt

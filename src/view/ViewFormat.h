#pragma once

#include <string>

namespace fvt {

// The texts of the main view's transient popups, shared with the commands.

// n followed by " pixel".
std::wstring FormatPixelText(int n);
// "width x height".
std::wstring FormatSizeText(int width, int height);
// The rate in percent with at most one decimal, truncated: 1/7 is "14.2%".
std::wstring FormatRatePercent(double rate);

}  // namespace fvt

#pragma once

#include <string>

namespace fvt {

class CLayout;

// The texts of the main view's transient popups, shared with the commands.

// n followed by " pixel".
std::wstring FormatPixelText(int n);
// "width x height".
std::wstring FormatSizeText(int width, int height);
// The rate in percent with at most one decimal, truncated: 1/7 is "14.2%".
std::wstring FormatRatePercent(double rate);
// The zoom of a layout: its rows directly followed by "rows" ("3rows"), or
// its rate in percent when zoomed; empty without a layout.
std::wstring FormatZoomText(const CLayout* layout);

}  // namespace fvt

/*
 * Turns numbers and a layout's zoom state into short display strings, with word suffixes loaded
 * from the string resources.
 */
#include "view/ViewFormat.h"

#include "foundation/AppInfo.h"
#include "foundation/FixedPoint.h"
#include "render/layout/Layout.h"
#include "resources/strings/view.h"

#include <cmath>

namespace fvt {

namespace {


}  // namespace

std::wstring FormatPixelText(int n)
{
    std::wstring suffix;
    TryLoadString(suffix, IDS_PIXEL_SUFFIX, false);
    return std::to_wstring(n) + suffix;
}

std::wstring FormatSizeText(int width, int height)
{
    return std::to_wstring(width) + L" x " + std::to_wstring(height);
}

std::wstring FormatRatePercent(double rate)
{
    // Counts in tenths of a percent: 1/7 * 1000 is 142.85, cut to 142 and written as 14.2.
    return FormatFixedPoint(static_cast<int>(std::trunc(rate * 1000)), 1, false) + L"%";
}

std::wstring FormatZoomText(const CLayout* layout)
{
    if (!layout)
        return {};
    // A positive rate wins over the row count.
    if (layout->m_rate > 0)
        return FormatRatePercent(layout->m_rate);
    std::wstring suffix;
    TryLoadString(suffix, IDS_ROWS_SUFFIX, false);
    return std::to_wstring(layout->m_rows) + suffix;
}

}  // namespace fvt

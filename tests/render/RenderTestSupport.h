#pragma once

#include "document/Target.h"
#include "render/layout/Layout.h"
#include "settings/LayoutSetting.h"

#include <windows.h>

#include <ostream>

namespace render_test {

// A target whose image information holds the size, as a finished load
// leaves it; no file behind it.
fvt::CTargetPtr SizedTarget(int width, int height);
// count targets of the given size.
fvt::CTargets SizedTargets(int count, int width = 40, int height = 30);

// Parameters computed with the Layout section's defaults.
fvt::CLayoutParam CalcParam(SIZE view, int rows, double ratio, double rate = 0, bool isOpen = false,
                            bool fromRight = false);

// One zoomed row (rate 2) in a 1000 × 700 view with the given "Margin0".
fvt::CLayoutParam ZoomedParam(const CMargin& margin0, RateType rateType = RateType::FIT);

// The 3 rows × 4 columns page of a 1000 × 700 view: cells of 212 × 212 at
// x = 52 + 228 × column, y = 16 + 228 × row (mirrored from the right: x =
// 736 - 228 × column), frames 7, 8, 7, 7 beyond them.
fvt::CLayoutParam Grid3x4(bool fromRight = false);

// The target of every cell, -1 for an empty cell, in cell order.
std::vector<int> CellTargets(const fvt::CLayout& layout, const fvt::CTargets& targets);

}  // namespace render_test

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& rect)
{
    return out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

inline bool operator==(const SIZE& a, const SIZE& b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

inline std::ostream& operator<<(std::ostream& out, const SIZE& size)
{
    return out << size.cx << "x" << size.cy;
}

inline bool operator==(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

inline std::ostream& operator<<(std::ostream& out, const POINT& point)
{
    return out << "(" << point.x << ", " << point.y << ")";
}

#include "document/LayoutValues.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace fvt {

int CalcCellLength(int span, int n, int gap, int marginBefore, int marginAfter)
{
    n = std::max(n, 1);
    // 64 bits: gaps and margins come from a settings file unchecked.
    const int64_t length = (int64_t{span} - int64_t{n - 1} * gap - marginBefore - marginAfter) / n;
    return static_cast<int>(std::clamp<int64_t>(length, INT_MIN, INT_MAX));
}

int CLayoutValues::CalcCellWidth(int n) const
{
    return CalcCellLength(m_viewWidth, n, m_gap, m_marginLeft, m_marginRight);
}

}  // namespace fvt

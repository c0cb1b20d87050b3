#include "document/LayoutValues.h"

#include <algorithm>

namespace fvt {

int CLayoutValues::CalcCellWidth(int n) const
{
    n = std::max(n, 1);
    return (m_viewWidth - (n - 1) * m_gap - m_marginLeft - m_marginRight) / n;
}

}  // namespace fvt

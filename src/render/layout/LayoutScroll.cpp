#include "render/layout/Layout.h"

#include <algorithm>

namespace fvt {

// Index of the first unit of the scroll range: the units are shifted so that
// m_first begins one, and the list's first unit may be partial.
int CLayout::ScrollOrigin(int step) const
{
    if (m_first <= 0)
        return m_first;
    if (IsSpreadMode())
        return 0;
    if (step <= 0)
        return m_first;
    const int t = m_first + step - 1;
    return m_first - (t - t % step);
}

CScrollRange CLayout::CalcScrollRange(int step, int count) const
{
    const bool spread = IsSpreadMode();
    if (spread)
        step = 1;
    else if (step <= 0)
        return {0, 1, 0};
    const int origin = ScrollOrigin(step);
    int last = m_first < count ? count - 1 : m_first;
    CScrollRange range;
    // A spread that ends the list is the last position, though its first
    // page is not the last target.
    if (spread && m_first + m_rows * m_cols - 1 == count - 1) {
        range.maximum = (m_first - origin) / step;
        last = m_first;
    } else {
        range.maximum = (last - origin) / step;
    }
    range.page = std::min(spread ? 1 : m_rows, (step + last - m_first) / step);
    range.position = (m_first - origin) / step;
    return range;
}

int CLayout::GetScrollInfo(SCROLLINFO& info, int count) const
{
    const CScrollRange range = CalcScrollRange(m_cols, count);
    info.nMin = 0;
    info.nMax = range.maximum;
    info.nPage = static_cast<UINT>(std::max(range.page, 0));
    info.nPos = range.position;
    info.nTrackPos = range.position;
    return range.position;
}

int CLayout::GetPageScroll(int& minimum, int& maximum, int count) const
{
    const CScrollRange range = CalcScrollRange(m_rows * m_cols, count);
    minimum = 0;
    maximum = range.maximum;
    return range.position;
}

int CLayout::RowToIndex(int row, int step) const
{
    if (IsSpreadMode())
        step = 1;
    return ScrollOrigin(step) + step * row;
}

}  // namespace fvt

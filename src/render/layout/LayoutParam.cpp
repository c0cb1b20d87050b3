#include "render/layout/LayoutParam.h"

#include "settings/LayoutSetting.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace fvt {

void CLayoutParam::Calc(const CLayoutSetting& setting, const CLayoutRequest& request)
{
    m_viewSize = request.viewSize;
    m_ratio = request.ratio;
    m_rows = request.rows;
    m_cellSize = {0, 0};
    m_cols = 0;
    m_offset = {0, 0};
    m_margin = setting.GetMarginPtr(request.rate, request.rows);
    m_cellMargin = setting.GetMarginForZoom(request.rate, request.rows);
    m_rateType = request.rateType;
    m_rate = request.rate;
    m_imagePos = request.imagePos;
    m_anchor = request.anchor;
    m_isOpen = request.isOpen;
    m_fromRight = request.fromRight;

    // 64 bits throughout: the margins and gaps come from a settings file
    // unchecked.
    const int64_t w = int64_t{m_viewSize.cx} - m_margin.left - m_margin.right;
    const int64_t h = int64_t{m_viewSize.cy} - m_margin.top - m_margin.bottom;
    if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX)
        return;
    const int cellHeight = CalcCellHeight(std::max(m_rows, 1));
    // Rows whose pitch is not positive would stack upward or on each other.
    if (cellHeight <= 0 || (m_rows > 1 && int64_t{cellHeight} + m_margin.cy <= 0))
        return;
    m_cellSize.cy = cellHeight;
    const double width = std::trunc(cellHeight * m_ratio);
    if (!(width > 0))
        return;
    int64_t cellWidth = width < static_cast<double>(w) ? static_cast<int64_t>(width) : w;
    // A gap that swallows a whole cell leaves no room for any column.
    const int64_t pitch = cellWidth + m_margin.cx;
    if (pitch <= 0) {
        m_cellSize = {0, 0};
        return;
    }
    int64_t cols = (w + m_margin.cx) / pitch;
    if (cols <= 1) {
        // A single column always spans the whole width, whatever the ratio.
        cols = 1;
        cellWidth = w;
    }
    m_cellSize.cx = static_cast<LONG>(cellWidth);
    m_cols = static_cast<int>(std::min<int64_t>(cols, INT_MAX));
    m_offset.x = static_cast<LONG>((w - (cols * (m_margin.cx + cellWidth) - m_margin.cx)) / 2);
}

CLayoutRequest CLayoutParam::GetRequest() const
{
    return {m_viewSize, m_rows, m_ratio, m_rateType, m_rate, m_imagePos, m_anchor, m_isOpen, m_fromRight};
}

int CLayoutParam::CalcCellWidth(int n) const
{
    return CalcCellLength(m_viewSize.cx, n, m_margin.cx, m_margin.left, m_margin.right);
}

int CLayoutParam::CalcCellHeight(int n) const
{
    return CalcCellLength(m_viewSize.cy, n, m_margin.cy, m_margin.top, m_margin.bottom);
}

int CLayoutParam::RowFromY(int y) const
{
    const int pitch = m_margin.cy + m_cellSize.cy;
    // An empty page has no pitch; every mouse move asks.
    if (pitch <= 0)
        return 0;
    const int band = (m_cellMargin.bottom + m_margin.cy - m_cellMargin.top) / 2;
    const int offset = y + m_margin.cy - band - m_margin.top;
    const int row = offset / pitch;
    return offset % pitch != 0 && offset < 0 ? row - 1 : row;
}

bool CLayoutParam::CalcCellPos(int x, int y, CCellPos& pos) const
{
    pos.row = m_rows < 1 ? 0 : std::clamp(RowFromY(y), 0, m_rows - 1);
    pos.column = CellColumn(x);
    return pos.column != -1;
}

// The column nearest to x: the boundary between two columns lies midway
// between the frame edges of their cells.
int CLayoutParam::CellColumn(int x) const
{
    if (m_cols <= 0)
        return -1;
    const int pitch = m_cellSize.cx + m_margin.cx;
    int column = 0;
    if (!m_fromRight) {
        for (int right = m_margin.left + m_offset.x + m_cellSize.cx; column < m_cols - 1; right += pitch, ++column) {
            if (x < (2 * right + m_cellMargin.right + m_margin.cx - m_cellMargin.left) / 2)
                break;
        }
    } else {
        for (int left = m_viewSize.cx - m_margin.right - m_offset.x - m_cellSize.cx - 1; column < m_cols - 1;
             left -= pitch, ++column) {
            if ((2 * left - m_cellMargin.left - m_margin.cx + m_cellMargin.right) / 2 < x)
                break;
        }
    }
    return column;
}

CLayoutValues CLayoutParam::GetLayoutValues() const
{
    CLayoutValues values;
    values.m_rateType = m_rateType;
    values.m_rate = m_rate;
    values.m_cellSize = m_cellSize;
    values.m_viewWidth = m_viewSize.cx;
    values.m_columns = m_cols;
    values.m_rows = m_rows;
    values.m_marginLeft = m_margin.left;
    values.m_marginRight = m_margin.right;
    values.m_gap = m_margin.cx;
    values.m_isOpen = m_isOpen;
    return values;
}

namespace {

// The coordinate and image fraction of a side (0 start, 1 end) or the
// centre (2) of [start, end).
bool AnchorOnAxis(int choice, LONG start, LONG end, LONG& coordinate, double& fraction)
{
    switch (choice) {
    case 0:
        coordinate = start;
        fraction = 0.0;
        return true;
    case 1:
        coordinate = end - 1;
        fraction = 1.0;
        return true;
    case 2:
        coordinate = (start + end) / 2;
        fraction = 0.5;
        return true;
    }
    return false;
}

}  // namespace

void CreateImagePosAnchor(CLayoutParam& param, const RECT& rect, int horizontal, int vertical)
{
    POINT anchor;
    CImagePos pos;
    if (AnchorOnAxis(horizontal, rect.left, rect.right, anchor.x, pos.x) &&
        AnchorOnAxis(vertical, rect.top, rect.bottom, anchor.y, pos.y)) {
        param.m_imagePos = pos;
        param.m_anchor = std::make_shared<POINT>(anchor);
    }
}

}  // namespace fvt

/*
 * Lays targets out as equal cells on a fixed grid: a PlaceCells pass fills slots along each row
 * until its stop index, and page size and page start follow from rows times columns.
 */
#include "render/layout/LayoutEngine.h"

namespace fvt {

int CGridLayoutEngine::GetCellsPerPage(CLayoutParam& param, const CTargets&, int, bool) const
{
    return param.m_rows * param.m_cols;
}

int CGridLayoutEngine::AdjustIndex(const CTargets&, int index, POINT point, const CLayoutParam& param,
                                   bool wantLast) const
{
    CCellPos pos;
    param.GetCellPos(point, pos);
    // Stepping back from the slot under the point gives the page's start, which may be negative:
    // with 4 columns, index 20 at row 1, column 2 yields 14.
    const int first = index - pos.row * param.m_cols - pos.column;
    return wantLast ? first + param.m_rows * param.m_cols - 1 : first;
}

void CGridLayoutEngine::PlaceCells(CLayout& layout, const CTargets& targets, const CPlacePass& pass) const
{
    // Without columns no index would ever reach the stop.
    if (layout.m_cols <= 0)
        return;
    const SIZE size = layout.m_cellSize;
    int x0 = layout.m_margin.left + layout.m_offset.x;
    int dx = size.cx + layout.m_margin.cx;
    if (pass.mirror) {
        // Mirrored columns start at the right edge and step left, so margin and offset count from
        // that side.
        x0 = layout.m_viewSize.cx - layout.m_margin.right - size.cx - layout.m_offset.x;
        dx = -dx;
    }
    int index = pass.start;
    int cell = pass.cell;
    // No row limit here: only Continues ends the loop.
    for (int y = pass.y;; y += pass.rowStep) {
        int x = x0;
        for (int column = 0; column < layout.m_cols; ++column, index += pass.step, x += dx) {
            if (!pass.Continues(index))
                return;
            if (CFrame* frame = TakeCell(layout, targets, index, cell, pass.cellStep)) {
                frame->m_cellRect = {x, y, x + size.cx, y + size.cy};
                frame->m_frameRect = FrameOf(layout, frame->m_cellRect);
            }
        }
    }
}

}  // namespace fvt

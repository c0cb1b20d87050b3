/*
 * Lays out a zoomed view, where a page is one column holding one target. The cell keeps to the
 * margins while the frame takes the whole view.
 */
#include "render/layout/LayoutEngine.h"

namespace fvt {

int CRateLayoutEngine::GetCellsPerPage(CLayoutParam& param, const CTargets&, int, bool) const
{
    param.m_cols = 1;
    return 1;
}

int CRateLayoutEngine::AdjustIndex(const CTargets&, int index, POINT, const CLayoutParam&, bool) const
{
    // A page holds a single target, so no point can select another.
    return index;
}

void CRateLayoutEngine::PlaceCells(CLayout& layout, const CTargets& targets, const CPlacePass& pass) const
{
    const int w = layout.CalcCellWidth(1);
    const int h = layout.CalcCellHeight(1);
    const int x = layout.m_margin.left;
    // Other passes add cells without touching the page's geometry.
    if (pass.primary) {
        layout.m_cellSize.cx = w;
        layout.m_offset.x = layout.m_margin.left;
        layout.m_cols = 1;
    }
    int cell = pass.cell;
    for (int index = pass.start, y = pass.y; pass.Continues(index); index += pass.step, y += pass.rowStep) {
        if (CFrame* frame = TakeCell(layout, targets, index, cell, pass.cellStep)) {
            frame->m_cellRect = {x, y, x + w, y + h};
            // The whole view at the page's place, whatever the margins.
            const int top = y - layout.m_margin.top;
            // With a top margin of 16 and y at 16 the frame starts at 0, so each further page's
            // frame is shifted by exactly one rowStep.
            frame->m_frameRect = {0, top, layout.m_viewSize.cx, top + layout.m_viewSize.cy};
        }
    }
}

}  // namespace fvt

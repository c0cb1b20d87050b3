/*
 * Builds layouts in two passes that spread outward from an anchor target. CreatePageLayout and
 * CreateRowsLayout turn a page or a number of rows into an index range; CreateLayout copies the
 * parameters, allocates one cell per existing target of that range and lets the engine's
 * PlaceCells fill them. The primary pass goes first because it may change the columns and cell
 * width of the layout that both passes share.
 */
#include "render/layout/LayoutEngine.h"

#include <algorithm>

namespace fvt {

CLayoutPtr CLayoutEngine::CreateLayout(const CLayoutParam& param, const CTargets& targets, int from, int to,
                                       int anchor) const
{
    auto layout = std::make_shared<CLayout>();
    static_cast<CLayoutParam&>(*layout) = param;
    // The page size of the parameters as given: PlaceCells may change the
    // layout's columns.
    const int slots = param.m_rows * param.m_cols;
    const bool backward = to < from;
    // Both directions become one half-open range: backward from 7 to 3 covers 4 to 7, so the
    // offset is 4 and the end 8.
    layout->m_indexOffset = backward ? to + 1 : from;
    layout->m_end = backward ? from + 1 : to;
    layout->m_first = backward ? to + 1 : anchor;
    layout->m_last = layout->m_first + slots;

    const int n = static_cast<int>(targets.size());
    const int lo = layout->m_indexOffset;
    const int hi = layout->m_end;
    if (n == 0 || lo >= n || hi <= 0)
        return layout;
    // Only existing targets get a cell: a range from -2 up to 4 over 10 targets gives 4 cells.
    const int count = std::min(hi, n) - std::max(lo, 0);
    if (count <= 0)
        return layout;
    layout->m_cells.resize(static_cast<size_t>(count));
    for (CFramePtr& cell : layout->m_cells)
        cell = std::make_shared<CFrame>();

    const int viewHeight = param.m_viewSize.cy;
    const int top = param.m_margin.top;
    // A single row steps by the whole view height, which puts its neighbours one view above and
    // below.
    const int pitch = param.m_rows == 1 ? viewHeight : param.m_cellSize.cy + param.m_margin.cy;
    if (backward) {
        // The anchor takes the last slot of the last row; the page fills
        // backward and upward, later targets continue a view below.
        const int c0 = std::max(std::min(n - 1, anchor) - std::max(to + 1, 0), 0);
        const int bottomRow = param.m_rows > 1 ? top + (param.m_rows - 1) * pitch : top;
        // With 6 targets, anchor 7 and to 3, indexes 7 and 6 use up slots but no cell, and target
        // 5 takes cell 1, the last one.
        PlaceCells(*layout, targets, {anchor, to, -1, c0, -1, bottomRow, -pitch, !param.m_fromRight, true});
        PlaceCells(*layout, targets,
                   {anchor + 1, from + 1, 1, c0 + 1, 1, viewHeight + top, pitch, param.m_fromRight, false});
        // The range may reach further back than one page, so the first slot is counted from the
        // anchor instead of from to + 1.
        layout->m_first = anchor - slots + 1;
    } else {
        // Earlier targets go upward from the row above the top.
        const int c0 = std::max(std::max(anchor, 0) - std::max(from, 0), 0);
        const int rowAbove = param.m_rows < 2 ? top - viewHeight : top - param.m_margin.cy - param.m_cellSize.cy;
        // With from 4, to 10 and anchor 6, this pass puts targets 6 to 9 into cells 2 to 5 and the
        // next puts 5 and 4 into cells 1 and 0, which keeps m_cells in target order.
        PlaceCells(*layout, targets, {anchor, to, 1, c0, 1, top, pitch, param.m_fromRight, true});
        PlaceCells(*layout, targets,
                   {anchor - 1, from - 1, -1, c0 - 1, -1, rowAbove, -pitch, !param.m_fromRight, false});
    }
    return layout;
}

CLayoutPtr CLayoutEngine::CreatePageLayout(CLayoutParam& param, const CTargets& targets, int index,
                                           bool backward) const
{
    // Has to run before CreateLayout copies param, since it may update the columns.
    const int n = GetCellsPerPage(param, targets, index, backward);
    return CreateLayout(param, targets, index, backward ? index - n : index + n, index);
}

CLayoutPtr CLayoutEngine::CreateRowsLayout(const CLayoutParam& param, const CTargets& targets, int index,
                                           int before, int after) const
{
    const int from = before < 0 ? index + before * param.m_cols : index;
    // A full page is covered even when after is smaller than the page's rows.
    const int to = index + std::max(param.m_rows, after) * param.m_cols;
    return CreateLayout(param, targets, from, to, index);
}

CFrame* CLayoutEngine::TakeCell(CLayout& layout, const CTargets& targets, int index, int& cell, int cellStep)
{
    if (index < 0 || static_cast<size_t>(index) >= targets.size())
        return nullptr;
    const int at = cell;
    cell += cellStep;
    // The passes are built to stay inside the cells; a slip loses a cell
    // rather than writing outside them.
    if (at < 0 || static_cast<size_t>(at) >= layout.m_cells.size())
        return nullptr;
    CFrame& frame = *layout.m_cells[at];
    frame.m_target = targets[index];
    return &frame;
}

RECT CLayoutEngine::FrameOf(const CLayout& layout, const RECT& cell)
{
    const CMargin& margin = layout.m_cellMargin;
    return {cell.left - margin.left, cell.top - margin.top, cell.right + margin.right, cell.bottom + margin.bottom};
}

int GetSpreadCells(const CTargets& targets, int index, bool forward)
{
    CLayoutParam param;
    const COpenModeLayoutEngine engine(true);
    // A backward page includes the index it ends at, hence index - 1. Columns the engine may write
    // land in the local param and are dropped.
    return forward ? engine.GetCellsPerPage(param, targets, index, false)
                   : engine.GetCellsPerPage(param, targets, index - 1, true);
}

}  // namespace fvt

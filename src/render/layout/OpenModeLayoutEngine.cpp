/*
 * Lays out spreads: two portrait pages side by side, or a single page across the full width.
 * IsPortrait decides every pairing, so the cell count, the index correction under a point and the
 * placed cells follow the same test. PlaceCells walks the targets in either direction, as the
 * pass's step says.
 */
#include "render/layout/LayoutEngine.h"

#include "imaging/ImgInfo.h"

namespace fvt {

bool COpenModeLayoutEngine::IsPortrait(const CTargets& targets, int index) const
{
    // An index past either end counts as portrait, so a missing neighbour does not by itself
    // prevent a pair.
    if (index < 0 || static_cast<size_t>(index) >= targets.size())
        return true;
    CTarget* target = targets[index].get();
    // With m_loadedOnly a target of unknown size is taken as portrait instead of being loaded
    // here.
    if (!target || (m_loadedOnly && !target->HasInfo()))
        return true;
    target->LoadInfo();
    const CImgInfo* info = target->m_imgCache.m_info.get();
    // Square images, and targets whose info is still missing after the load, stand alone.
    return info && info->m_width < info->m_height;
}

int COpenModeLayoutEngine::GetCellsPerPage(CLayoutParam& param, const CTargets& targets, int index,
                                           bool backward) const
{
    const int neighbour = backward ? index - 1 : index + 1;
    const int n = IsPortrait(targets, index) && IsPortrait(targets, neighbour) ? 2 : 1;
    param.m_cols = n;
    return n;
}

int COpenModeLayoutEngine::AdjustIndex(const CTargets& targets, int index, POINT point, const CLayoutParam& param,
                                       bool wantLast) const
{
    const int half = param.m_viewSize.cx / 2;
    // The first page of a spread lies on the left, or on the right when reading from right to
    // left.
    const bool firstPageSide = param.m_fromRight ? point.x >= half : point.x < half;
    if (firstPageSide)
        return IsPortrait(targets, index) && IsPortrait(targets, index + 1) && wantLast ? index + 1 : index;
    // Here index is the second page of a possible pair. With targets 4 and 5 both portrait, index
    // 5 gives 4, or stays 5 when wantLast is set.
    return IsPortrait(targets, index - 1) && IsPortrait(targets, index) && !wantLast ? index - 1 : index;
}

void COpenModeLayoutEngine::PlaceCells(CLayout& layout, const CTargets& targets, const CPlacePass& pass) const
{
    const int h = layout.CalcCellHeight(1);
    const int w1 = layout.CalcCellWidth(1);
    const int w2 = layout.CalcCellWidth(2);
    const int gap = layout.m_margin.cx;
    int cell = pass.cell;
    bool first = pass.primary;
    for (int index = pass.start, y = pass.y; pass.Continues(index); y += pass.rowStep) {
        // A pair needs both targets inside the pass, so the last one left is placed alone even if
        // it is portrait.
        const bool lastPage = !pass.Continues(index + pass.step);
        const int pages = !lastPage && IsPortrait(targets, index) && IsPortrait(targets, index + pass.step) ? 2 : 1;
        const int width = pages == 2 ? w2 : w1;
        // Only the first spread of the primary pass sets the page's own cell width and columns;
        // later spreads may differ in width without changing them.
        if (first) {
            layout.m_cellSize.cx = width;
            layout.m_offset.x = 0;
            layout.m_cols = pages;
            first = false;
        }
        // Mirrored spreads start with the right page.
        int x = pages == 2 && pass.mirror ? layout.m_margin.left + gap + w2 : layout.m_margin.left;
        for (int page = 0; page < pages; ++page) {
            if (CFrame* frame = TakeCell(layout, targets, index, cell, pass.cellStep)) {
                frame->m_cellRect = {x, y, x + width, y + h};
                frame->m_frameRect = FrameOf(layout, frame->m_cellRect);
                // Two pages lean toward the spine; one page is centred.
                frame->m_align = pages == 1 ? 2 : ((pass.mirror ? 1 : 0) + page) % 2 == 0 ? 1 : 0;
            }
            // The index moves on here, once per page, which is why the loop header advances only
            // y. It moves even when TakeCell gives no frame, so the positions stay in step.
            index += pass.step;
            x += pass.mirror ? -(width + gap) : width + gap;
        }
    }
}

}  // namespace fvt

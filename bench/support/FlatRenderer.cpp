/*
 * Draws a layout as flat rectangles by stretching and tinting one white texture. DrawCells paints
 * the background first, then the cells over it.
 */
#include "support/FlatRenderer.h"

#include "render/layout/Layout.h"

#include <iterator>

namespace {

constexpr D3DCOLOR kCellColors[] = {0xFFE04030, 0xFF30C050, 0xFF3050E0, 0xFFE0D030, 0xFFC030C0, 0xFF30D0D0};

}  // namespace

D3DCOLOR CFlatRenderer::CellColor(int index)
{
    // In C++ the remainder of a negative index is negative or 0; adding count brings it into
    // range: -1 gives 5, the last of six colours.
    constexpr int count = static_cast<int>(std::size(kCellColors));
    return kCellColors[((index % count) + count) % count];
}

void CFlatRenderer::DrawCells(fvt::CScene& scene, const fvt::CLayout& layout, bool quality, int from, int to,
                              int step)
{
    DrawBackground(scene, layout, quality);
    if (step == 0)
        return;
    // The sign of step sets the direction and the index to is left out: from 5 to -1 by -1 draws 5
    // down to 0.
    for (int index = from; step > 0 ? index < to : index > to; index += step) {
        const int cell = layout.CellIndexFromTarget(index);
        if (cell < 0 || static_cast<size_t>(cell) >= layout.m_cells.size())
            continue;
        const fvt::CFramePtr& frame = layout.m_cells[static_cast<size_t>(cell)];
        if (frame && frame->m_target)
            Fill(scene, frame->m_cellRect, CellColor(index));
    }
}

void CFlatRenderer::DrawBackground(fvt::CScene& scene, const fvt::CLayout&, bool)
{
    const SIZE size = scene.GetBackBufferSize();
    Fill(scene, {0, 0, size.cx, size.cy}, kBackground);
}

void CFlatRenderer::Fill(fvt::CScene& scene, const RECT& rect, D3DCOLOR color)
{
    const dx::DeviceHandle& device = scene.GetDevice();
    // Created at the first fill, since a device is needed.
    if (m_white.IsEmpty())
        m_white.CreateSolid(device, 0xFFFFFFFF);
    m_white.DrawEx(device, rect, color, dx::FLIP_NONE);
}

/*
 * Draws a frame of picture pieces around each cell's image. The pieces are loaded on the first
 * draw, and LoadPieces sets with them the height bounds from which DrawCells works out one edge
 * scale for the whole layout. ReleaseDeviceObjects drops the pieces, and the next draw loads those
 * of the frame type then set.
 */
#include "render/renderers/FrameRenderer.h"

#include "render/layout/CellRange.h"
#include "render/textures/RenderResources.h"
#include "resources/Pictures.h"
#include "settings/Setting.h"

namespace fvt {
namespace {

// PHOTO edges shrink with smaller cells and reach full width at this height.
constexpr int kPhotoLowerHeight = -100;
// With the lower bound of -100, a cell 270 high gets (270 + 100) / 740 = 0.5 of the full edge
// width, and even a very small cell keeps some edge.
constexpr int kPhotoUpperHeight = 640;

}  // namespace

float CFrameRenderer::CalcScale(int cellHeight, int lower, int upper)
{
    // Equal bounds mean a fixed width; leaving here also keeps the division below from having a
    // zero divisor.
    if (upper <= lower)
        return 1.0f;
    if (cellHeight <= lower)
        return 0.0f;
    if (cellHeight < upper)
        return static_cast<float>(cellHeight - lower) / static_cast<float>(upper - lower);
    return 1.0f;
}

void CFrameRenderer::DrawCells(CScene& scene, const CLayout& layout, bool, int from, int to, int step)
{
    if (!m_patch.IsLoaded())
        LoadPieces(scene);
    // Tested again because a frame type without pieces, or a load that failed, leaves nothing to
    // draw.
    if (!m_patch.IsLoaded())
        return;
    m_scale = CalcScale(layout.m_cellSize.cy, m_lower, m_upper);
    const dx::DeviceHandle& device = scene.GetDevice();
    ForEachCell(layout, from, to, step, [&](int, const CFrame& cell) {
        // An image whose size is not known yet has no rectangle to frame.
        if (HasArea(cell.m_imageRect))
            m_patch.Draw(device, cell.m_imageRect, m_scale);
    });
}

void CFrameRenderer::ReleaseDeviceObjects()
{
    m_patch.Release();
}

void CFrameRenderer::LoadPieces(CScene& scene)
{
    const dx::DeviceHandle& device = scene.GetDevice();
    switch (scene.GetSetting().Design.FrameType) {
    case ::FrameType::SHADOW:
        m_patch.SetMode(dx::CNinePatch::MODE_STRADDLE);
        m_patch.Load(device, dx::CNinePatch::CENTER, IDB_FRAME_SHADOW_FIRST, 9, dx::kImageType, 1);
        // Equal bounds make CalcScale return 1, so the shadow keeps its full width at any cell
        // height.
        m_lower = 0;
        m_upper = 0;
        break;
    case ::FrameType::PHOTO:
        m_patch.SetMode(dx::CNinePatch::MODE_OUTSIDE);
        m_patch.Load(device, dx::CNinePatch::LEFT, IDB_FRAME_PHOTO_FIRST, 8, dx::kImageType, 1);
        m_lower = kPhotoLowerHeight;
        m_upper = kPhotoUpperHeight;
        break;
    default:
        break;
    }
}

}  // namespace fvt

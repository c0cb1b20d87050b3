/*
 * Shows a loading animation in cells whose images are not ready. Update looks through the current
 * layout and moves the animation clock only when a cell is still loading; DrawCells then decides
 * per cell and puts the current frame there. One CNowLoadingRenderer serves the whole layout, so
 * its cells show the same frame.
 */
#include "render/renderers/StateRenderer.h"

#include "imaging/Img.h"
#include "render/layout/CellRange.h"
#include "render/textures/ImgTexture.h"
#include "render/textures/RenderResources.h"

namespace fvt {

bool CNowLoadingRenderer::Update(DWORD now)
{
    if (m_frame < 0) {
        m_start = now;
        m_frame = 0;
        return false;
    }
    const size_t count = m_frames.GetSize();
    if (count == 0)
        return false;
    // The unsigned difference survives a wrap of now: from 0xFFFFFFF0 to 0x10 is 32 ms. With 8
    // frames, 950 ms gives 950 / 100 = 9 and 9 % 8 = frame 1.
    const int frame = static_cast<int>((now - m_start) / kInterval % count);
    if (frame == m_frame)
        return false;
    m_frame = frame;
    return true;
}

void CNowLoadingRenderer::Draw(const dx::DeviceHandle& device, const RECT& rect)
{
    // Before the first Update m_frame is -1 and frame 0 stands in; the next test then also covers
    // an empty array.
    const size_t index = m_frame < 0 ? 0 : static_cast<size_t>(m_frame);
    if (index >= m_frames.GetSize())
        return;
    dx::CImgTexture& frame = m_frames[index];
    const std::shared_ptr<CImg>& image = frame.GetImage();
    if (!image)
        return;
    const dx::CTexture& texture = frame.GetTexture(device);
    if (texture.IsEmpty())
        return;
    // A picture larger than the rectangle overhangs both sides: with a width of 20 and a picture
    // of 32 it starts 6 pixels further left.
    const LONG left = rect.left + (rect.right - rect.left - image->m_w) / 2;
    const LONG top = rect.top + (rect.bottom - rect.top - image->m_h) / 2;
    texture.Draw(device, RECT{left, top, left + image->m_w, top + image->m_h}, dx::FLIP_NONE);
}

CStateRenderer::CStateRenderer(CScene& scene)
    : m_scene(scene),
      m_loading(std::make_shared<CNowLoadingRenderer>(scene.GetRenderResources().GetLoadingFrames()))
{
}

bool CStateRenderer::Update(DWORD now, POINT)
{
    const std::shared_ptr<CLayout> layout = m_scene.GetCurrentLayout();
    if (!layout || !IsAnyCellLoading(*layout))
        return false;
    return m_loading->Update(now);
}

// What a quality draw of the layout would cover with the animation.
bool CStateRenderer::IsAnyCellLoading(const CLayout& layout) const
{
    bool loading = false;
    ForEachTargetCell(layout, layout.m_first, layout.m_last, +1, [&](int, const CFrame&, const CTarget& target) {
        loading = loading || !target.m_imgCache.IsComplete();
    });
    return loading;
}

void CStateRenderer::DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step)
{
    // A single unzoomed row shows the animation where the image will be;
    // elsewhere the image rectangle may be far larger than the cell.
    const bool inImage = layout.m_rows <= 1 && layout.m_rate <= 0;
    ForEachTargetCell(layout, from, to, step, [&](int, const CFrame& cell, const CTarget& target) {
        const CImgCacheSet& cache = target.m_imgCache;
        const bool ready = quality ? cache.IsComplete() : cache.HasThumbnail();
        if (ready)
            return;
        const RECT& rect = inImage ? cell.m_imageRect : cell.m_cellRect;
        // Draw never shrinks the picture, so a rectangle without area would still get a whole
        // frame.
        if (HasArea(rect))
            m_loading->Draw(scene.GetDevice(), rect);
    });
}

}  // namespace fvt

/*
 * Draws each cell's image from the target's cached frames through a chain of filters, and advances
 * the animations. DrawCells picks the resized frame or the thumbnail for a cell, and DrawCellImage
 * turns it into a texture, whole or cut to the visible part, and draws it. Cells that were drawn
 * widen the scene's texture range. A change in the filter settings reaches the chain through the
 * listener, which calls ReleaseDeviceObjects.
 */
#include "render/renderers/ImageRenderer.h"

#include "document/TargetTextureRange.h"
#include "imaging/Img.h"
#include "render/filters/FilterManager.h"
#include "render/layout/CellRange.h"
#include "render/textures/FrameTexture.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"

#include <algorithm>

namespace fvt {
namespace {

CEventListenerList* FilterList()
{
    CSettingManager* settings = CSettingManager::Get();
    return settings ? &settings->m_filterListeners : nullptr;
}

constexpr D3DCOLOR kOpaque = 0xFFFFFFFF;
// A file cut to the clipboard is drawn at a quarter opacity.
constexpr D3DCOLOR kCutColor = 0x3FFFFFFF;

// The part of a frame of fw x fh that the visible part of the image
// rectangle shows, mirrored where the filters mirror.
RECT VisibleSource(const RECT& image, const RECT& visible, int fw, int fh, bool mirrorX, bool mirrorY)
{
    // The 64-bit cast keeps the products from overflowing at a far zoom. For an image 4000 wide at
    // 0, visible from 1000 to 2000, and a frame 8000 wide, left is 8000 * 1000 / 4000 = 2000 and
    // right 2000 + 2000 = 4000; mirrored in x this becomes 4000 to 6000.
    RECT source;
    source.left = static_cast<LONG>(fw * (visible.left - static_cast<long long>(image.left)) / Width64(image));
    source.right = static_cast<LONG>(source.left + fw * Width64(visible) / Width64(image));
    source.top = static_cast<LONG>(fh * (visible.top - static_cast<long long>(image.top)) / Height64(image));
    source.bottom = static_cast<LONG>(source.top + fh * Height64(visible) / Height64(image));
    if (mirrorX)
        source = {fw - source.right, source.top, fw - source.left, source.bottom};
    if (mirrorY)
        source = {source.left, fh - source.bottom, source.right, fh - source.top};
    return source;
}

}  // namespace

// The listener is the last member, so it is built after m_filters and destroyed before it; its
// callback uses the chain.
CImageRenderer::CImageRenderer(CScene& scene)
    : m_scene(scene),
      m_filters(std::make_shared<CFilterManager>(scene.GetRenderResources())),
      m_filterListener(FilterList(), [this] { ReleaseDeviceObjects(); })
{
    m_filters->LoadSetting(scene.GetSetting().Filter);
}

bool CImageRenderer::Update(DWORD now, POINT)
{
    const std::shared_ptr<CLayout> layout = m_scene.GetCurrentLayout();
    if (!layout)
        return false;
    bool changed = false;
    ForEachTargetCell(*layout, layout->m_first, layout->m_last, +1, [&](int, const CFrame&, CTarget& target) {
        // AdvanceFrame stands left of the ||, so it runs for every target even after one has
        // already changed.
        changed = target.m_imgCache.AdvanceFrame(now) || changed;
    });
    return changed;
}

void CImageRenderer::DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step)
{
    const dx::DeviceHandle& device = scene.GetDevice();
    dx::CFrameTextureMaker maker(device);
    m_filters->Begin(device);
    ForEachTargetCell(layout, from, to, step, [&](int index, const CFrame& cell, CTarget& target) {
        CImgCacheSet& cache = target.m_imgCache;
        // A negative frame index counts as frame 0.
        const auto frame = static_cast<size_t>(std::max(cache.m_frameIndex, 0));
        const std::shared_ptr<CImg> resized = cache.m_resized.GetFrame(frame);
        // Only the quality picture waits for an exact fit; a motion takes
        // the thumbnail rather than scaling the resized frame.
        const bool fits = resized && resized->m_w == Width64(cell.m_imageRect) && resized->m_h == Height64(cell.m_imageRect);
        // For a cell image 800 x 600, a resized frame of 400 x 300 is drawn only when quality is
        // set; otherwise the thumbnail takes its place. With neither at hand the cell stays
        // without an image.
        if (resized && (quality || fits))
            DrawCellImage(scene, maker, index, cell, cache.m_resized, frame);
        else if (cache.m_thumbnail.GetFrame(frame))
            DrawCellImage(scene, maker, index, cell, cache.m_thumbnail, frame);
    });
    m_filters->End(device);
    // The device keeps its shader between draws, so it is cleared here, or later drawing would
    // still go through it.
    dx::SetPixelShader(device, nullptr);
}

void CImageRenderer::ReleaseDeviceObjects()
{
    m_filters->LoadSetting(m_scene.GetSetting().Filter);
}

long long CImageRenderer::CalcCoverage(const RECT& image, const RECT& visible)
{
    // Multiplying by 100 first keeps the precision in whole numbers. An image 1000 x 800 with 500
    // x 800 of it visible gives 200 * 800 / 800 = 200. The visible part must have an area, or this
    // divides by zero.
    return Width64(image) * 100 / Width64(visible) * Height64(image) / Height64(visible);
}

void CImageRenderer::DrawCellImage(CScene& scene, dx::CFrameTextureMaker& maker, int index, const CFrame& cell,
                                   CImgFrames& frames, size_t frame)
{
    const RECT& image = cell.m_imageRect;
    RECT visible;
    ::IntersectRect(&visible, &cell.m_cellRect, &image);
    if (!HasArea(visible))
        return;
    // Not null: DrawCells has already found this frame in the same set.
    const std::shared_ptr<CImg> img = frames.GetFrame(frame);
    const SIZE back = scene.GetBackBufferSize();
    std::shared_ptr<CImgTexture> texture;
    RECT dest;
    // The whole frame is used when it fits the back buffer or when practically all of the image is
    // visible. Full visibility gives 100, and rounding down lets a sliver be cut off: 1005 of
    // width with 1000 visible is still 100.
    if ((img->m_w <= back.cx && img->m_h <= back.cy) || CalcCoverage(image, visible) < 101) {
        texture = frames.GetTexture(maker, frame);
        dest = image;
    } else {
        // A far zoom: upload only what is on screen, not the whole frame.
        const RECT source = VisibleSource(image, visible, img->m_w, img->m_h, m_filters->GetMirrorX(),
                                          m_filters->GetMirrorY());
        texture = frames.GetTextureRect(maker, frame, source);
        dest = visible;
    }
    const dx::CTexture* drawn = dx::GetFrameTexture(texture);
    if (!drawn || drawn->IsEmpty())
        return;
    // The range is half open, hence index + 1, and takes in only cells whose texture is there to
    // draw.
    CTargetTextureRange& range = scene.GetTextureRange();
    range.m_first = std::min(range.m_first, index);
    range.m_last = std::max(range.m_last, index + 1);
    const dx::DeviceHandle& device = scene.GetDevice();
    // The filters get the rectangle before the draw, and it must be the same one: the visible part
    // when only that was uploaded.
    m_filters->SetRect(device, dest);
    drawn->DrawEx(device, dest, cell.m_target->IsCut() ? kCutColor : kOpaque, dx::FLIP_NONE);
}

}  // namespace fvt

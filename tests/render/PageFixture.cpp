/*
 * Builds in memory the images, targets and pages that the render tests draw, so no file has to be
 * loaded. MakeImg and SolidImg make the pixels, FramedTarget wraps them in a target, and GridPage
 * puts such targets into the cells of a layout. Images and targets are shared by pointer, so one
 * can be used in several places.
 */
#include "PageFixture.h"

#include "imaging/Img.h"
#include "imaging/ImgInfo.h"

namespace render_test {

std::shared_ptr<CImg> MakeImg(int width, int height, const std::function<uint32_t(int, int)>& colour)
{
    auto image = std::make_shared<CImg>(ImgFormat::RGBA32, width, height);
    image->AllocBits();
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride; the size_t cast keeps the product from overflowing int.
        BYTE* row = image->m_bits.data() + static_cast<size_t>(y) * image->GetStride();
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            // The lowest byte goes first, so 0x112233 is stored as 33 22 11 FF: blue, green, red,
            // alpha.
            row[x * 4 + 0] = static_cast<BYTE>(c);
            row[x * 4 + 1] = static_cast<BYTE>(c >> 8);
            row[x * 4 + 2] = static_cast<BYTE>(c >> 16);
            row[x * 4 + 3] = 0xFF;
        }
    }
    return image;
}

std::shared_ptr<CImg> SolidImg(int width, int height, uint32_t rgb)
{
    return MakeImg(width, height, [rgb](int, int) { return rgb; });
}

fvt::CTargetPtr FramedTarget(const std::shared_ptr<CImg>& resized, const std::shared_ptr<CImg>& thumbnail,
                             SIZE infoSize)
{
    auto target = std::make_shared<fvt::CTarget>();
    CImgCacheSet& cache = target->m_imgCache;
    auto info = std::make_shared<CImgInfo>();
    info->m_frames = 1;
    // Each axis falls back on its own: {0, 50} with a 64 x 64 resized image gives 64 x 50. Without
    // an image a missing axis is 0.
    info->m_width = infoSize.cx ? infoSize.cx : resized ? resized->m_w : 0;
    info->m_height = infoSize.cy ? infoSize.cy : resized ? resized->m_h : 0;
    cache.m_info = info;
    cache.ResizeFrames(1);
    if (resized)
        cache.m_resized.SetFrame(0, resized, nullptr);
    if (thumbnail)
        cache.m_thumbnail.SetFrame(0, thumbnail, nullptr);
    return target;
}

fvt::CLayoutPtr GridPage(const fvt::CTargets& targets, int cols, int rows, SIZE cell, int gap)
{
    auto layout = std::make_shared<fvt::CLayout>();
    layout->m_cols = cols;
    layout->m_rows = rows;
    layout->m_cellSize = cell;
    layout->m_margin = {gap, gap, gap, gap, gap, gap};
    layout->m_cellMargin = {};
    // Two columns of 64 with a gap of 4 give 4 + 2 * 68 = 140.
    layout->m_viewSize = {gap + cols * (cell.cx + gap), gap + rows * (cell.cy + gap)};
    const int count = static_cast<int>(targets.size());
    for (int i = 0; i < count; ++i) {
        auto frame = std::make_shared<fvt::CFrame>();
        // Row-major order: with cols = 2, index 3 lands in column 1, row 1. cols must not be 0.
        const LONG x = gap + (i % cols) * (cell.cx + gap);
        const LONG y = gap + (i / cols) * (cell.cy + gap);
        frame->m_cellRect = {x, y, x + cell.cx, y + cell.cy};
        frame->m_frameRect = frame->m_cellRect;
        frame->m_imageRect = frame->m_cellRect;
        frame->m_target = targets[i];
        layout->m_cells.push_back(frame);
    }
    layout->m_first = 0;
    layout->m_last = count;
    layout->m_indexOffset = 0;
    layout->m_end = count;
    return layout;
}

CRenderWorld::CRenderWorld()
{
    setting.Design.FrameType = ::FrameType::NONE;
    setting.Design.BkType = ::BkType::NONE;
}

}  // namespace render_test

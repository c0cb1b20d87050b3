#include "render/textures/PageTexturePrefetch.h"

#include "document/TargetTextureRange.h"
#include "imaging/Img.h"
#include "render/textures/FrameTexture.h"

#include <algorithm>

namespace fvt {

bool PrefetchPageTexture(const dx::DeviceHandle& device, SIZE backBuffer, const CTargets& targets, int from, int to,
                         CTargetTextureRange& range)
{
    if (!device)
        return false;
    const int end = std::min(to, static_cast<int>(targets.size()));
    for (int index = std::max(from, 0); index < end; ++index) {
        const CTargetPtr& target = targets[static_cast<size_t>(index)];
        if (!target)
            continue;
        CImgCacheSet& cache = target->m_imgCache;
        const auto frame = static_cast<size_t>(std::max(cache.m_frameIndex, 0));
        const std::shared_ptr<CImg> resized = cache.m_resized.GetFrame(frame);
        // A frame larger than the back buffer is drawn by its visible part,
        // which only the page's own layout knows.
        if (!resized || cache.m_resized.HasTexture() || resized->m_w > backBuffer.cx || resized->m_h > backBuffer.cy)
            continue;
        dx::CFrameTextureMaker maker(device);
        // A managed texture reaches the card at its first draw, which the
        // key's first frame would then wait for: it goes there now.
        const dx::CTexture* texture = dx::GetFrameTexture(cache.m_resized.GetTexture(maker, frame));
        if (texture && texture->Get())
            texture->Get()->PreLoad();
        range.m_first = std::min(range.m_first, index);
        range.m_last = std::max(range.m_last, index + 1);
        return true;
    }
    return false;
}

}  // namespace fvt

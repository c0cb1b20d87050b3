/*
 * Wraps a rectangle of a decoded image as a device texture behind the cache's general texture
 * type, and gets that device texture back by a checked downcast.
 */
#include "render/textures/FrameTexture.h"

#include "foundation/ErrorGuard.h"
#include "imaging/Img.h"
#include "resources/strings/foundation.h"

namespace dx {

std::shared_ptr<fvt::CImgTexture> CFrameTextureMaker::CreateFromImgRect(const std::shared_ptr<CImg>& image,
                                                                        const RECT& rect)
{
    if (!image)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    CTexture texture;
    texture.CreateFromImgRect(m_device, *image, rect, 1);
    return std::make_shared<CFrameTexture>(texture);
}

const CTexture* GetFrameTexture(const std::shared_ptr<fvt::CImgTexture>& texture)
{
    // The cast gives null both for an empty pointer and for another texture class. The result
    // points into the frame, so it lives only as long as that does.
    const auto* frame = dynamic_cast<const CFrameTexture*>(texture.get());
    return frame ? &frame->GetTexture() : nullptr;
}

}  // namespace dx

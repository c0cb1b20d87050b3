#pragma once

#include "document/ImgTextureMaker.h"
#include "render/textures/DxTexture.h"

#include <memory>
#include <utility>

namespace dx {

// The texture of a decoded frame, as the image cache keeps it.
class CFrameTexture : public fvt::CImgTexture
{
public:
    explicit CFrameTexture(const CTexture& texture) : m_texture(texture) {}
    const CTexture& GetTexture() const { return m_texture; }

private:
    CTexture m_texture;
};

// Makes the image cache's textures on one device, one level each.
class CFrameTextureMaker : public fvt::CImgTextureMaker
{
public:
    explicit CFrameTextureMaker(DeviceHandle device) : m_device(std::move(device)) {}

    std::shared_ptr<fvt::CImgTexture> CreateFromImgRect(const std::shared_ptr<CImg>& image,
                                                        const RECT& rect) override;

private:
    DeviceHandle m_device;
};

// The device texture behind one the maker made; empty for none.
const CTexture* GetFrameTexture(const std::shared_ptr<fvt::CImgTexture>& texture);

}  // namespace dx

#pragma once

#include <windows.h>

#include <memory>

class CImg;

namespace fvt {

// A texture that the renderer made from a rectangle of a decoded frame. The
// image cache only keeps and drops it; the device object goes with the last
// reference, which must be dropped on the user-interface thread.
class CImgTexture
{
public:
    virtual ~CImgTexture() = default;
};

// The renderer's side: makes textures on its device. Errors are thrown as
// the renderer's own exceptions.
class CImgTextureMaker
{
public:
    virtual std::shared_ptr<CImgTexture> CreateFromImgRect(const std::shared_ptr<CImg>& image,
                                                           const RECT& rect) = 0;

protected:
    ~CImgTextureMaker() = default;
};

}  // namespace fvt

#pragma once

#include "render/dx/DxDevice.h"
#include "render/renderers/Renderer.h"

#include <memory>

namespace dx {
class CImgTextureArray;
}

namespace fvt {

// The loading animation: the frames of the render resources in turn, one
// every 100 ms.
class CNowLoadingRenderer
{
public:
    explicit CNowLoadingRenderer(dx::CImgTextureArray& frames) : m_frames(frames) {}

    // The first call starts the clock at frame 0 (false); later ones move to
    // the frame of the time, true when it changed. now wraps like the
    // multimedia clock.
    bool Update(DWORD now);
    // The current frame at its own size, centred in the rectangle.
    void Draw(const dx::DeviceHandle& device, const RECT& rect);

    int GetFrame() const { return m_frame; }

    static constexpr DWORD kInterval = 100;

private:
    dx::CImgTextureArray& m_frames;
    int m_frame = -1;
    DWORD m_start = 0;
};

// The loading animation over every image that is not ready yet: with the
// quality flag, every frame the view needs; without, the thumbnail.
class CStateRenderer : public CRenderer
{
public:
    explicit CStateRenderer(CScene& scene);

    // Moves the animation on only while a visible cell shows it: a page
    // whose pictures are all there asks for no frame.
    bool Update(DWORD now, POINT cursor) override;
    void DrawCells(CScene& scene, const CLayout& layout, bool quality, int from, int to, int step) override;

    const std::shared_ptr<CNowLoadingRenderer>& GetLoading() const { return m_loading; }

private:
    bool IsAnyCellLoading(const CLayout& layout) const;

    CScene& m_scene;
    std::shared_ptr<CNowLoadingRenderer> m_loading;
};

}  // namespace fvt

/*
 * Answers the renderers' scene queries from the shared CGpu fixture and from plain fields. A test
 * sets the public fields and passes the scene on; the getters return the fields as they stand at
 * that moment. The back buffer size and the client rectangle both come from CGpuTarget::kSize, so
 * the two agree.
 */
#pragma once

#include "GpuFixture.h"
#include "document/TargetTextureRange.h"
#include "render/layout/Layout.h"
#include "render/renderers/Renderer.h"

namespace fvt_test {

// The scene the renderers see in tests: the program's one device and a
// 64 x 64 picture.
class CTestScene : public fvt::CScene
{
public:
    const dx::DeviceHandle& GetDevice() const override { return CGpu::Get().Device(); }
    SIZE GetBackBufferSize() const override { return {CGpuTarget::kSize, CGpuTarget::kSize}; }
    D3DFORMAT GetBackBufferFormat() const override { return D3DFMT_A8R8G8B8; }
    dx::CRenderResources& GetRenderResources() const override { return CGpu::Get().Resources(); }
    HWND GetWindow() const override { return CGpu::Get().Window(); }
    RECT GetClientRect() const override { return {0, 0, CGpuTarget::kSize, CGpuTarget::kSize}; }
    int GetDpi() const override { return m_dpi; }
    fvt::CTargetTextureRange& GetTextureRange() const override { return m_range; }
    bool IsLayoutFromRight() const override { return m_fromRight; }

    std::shared_ptr<fvt::CTarget> GetFocusedTarget() const override { return m_focused; }
    std::shared_ptr<fvt::CLayout> GetCurrentLayout() const override { return m_layout; }
    fvt::IMsgBand* GetMsgBand() const override { return m_band; }

    // Public so that a test can set them directly; null stands for no focused target, layout or
    // band.
    bool m_fromRight = false;
    int m_dpi = 96;
    fvt::CTargetPtr m_focused;
    fvt::CLayoutPtr m_layout;
    fvt::IMsgBand* m_band = nullptr;

private:
    // Mutable because the const getter hands out a non-const reference.
    mutable fvt::CTargetTextureRange m_range;
};

}  // namespace fvt_test

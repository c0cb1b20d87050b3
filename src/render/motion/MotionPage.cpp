#include "render/motion/MotionPage.h"

#include "render/dx/PixelShader.h"
#include "render/dx/RenderTargetScope.h"
#include "render/renderers/Renderer.h"
#include "render/textures/DxTexture.h"
#include "render/textures/RenderResources.h"
#include "render/textures/TextureFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fvt {
namespace {

using Slot = dx::CRenderResources::ShaderSlot;

RECT FullRect(const CScene& scene)
{
    const SIZE size = scene.GetBackBufferSize();
    return {0, 0, size.cx, size.cy};
}

// White with the alpha of s: none at or below 0, all at or above 1.
D3DCOLOR AlphaOf(double s)
{
    if (s <= 0)
        return 0x00FFFFFF;
    if (s >= 1)
        return 0xFFFFFFFF;
    return (static_cast<D3DCOLOR>(s * 255) << 24) | 0xFFFFFF;
}

double SinSquared(double x)
{
    const double s = std::sin(x);
    return s * s;
}

// Draws a page through one of the transition shaders; the shader goes back
// to none also when the draw throws, so later frames draw plainly.
class CShaderDraw
{
public:
    CShaderDraw(CScene& scene, Slot slot) : m_device(scene.GetDevice())
    {
        dx::SetPixelShader(m_device, scene.GetRenderResources().GetShader(slot));
    }
    ~CShaderDraw() { m_device->SetPixelShader(nullptr); }
    CShaderDraw(const CShaderDraw&) = delete;
    CShaderDraw& operator=(const CShaderDraw&) = delete;

    void Draw(const std::vector<float>& constants, const dx::CTexture& page, const RECT& rect) const
    {
        dx::SetPixelShaderConstantF(constants, m_device);
        page.Draw(m_device, rect, dx::FLIP_NONE);
    }

private:
    dx::DeviceHandle m_device;
};

// Unbinds the stages the pages are drawn from when it goes, also when a draw
// throws: a pooled page left bound keeps the default pool busy, and the
// device's next reset fails.
class CPageStages
{
public:
    explicit CPageStages(const dx::DeviceHandle& device) : m_device(device) {}
    ~CPageStages()
    {
        m_device->SetTexture(0, nullptr);
        m_device->SetTexture(1, nullptr);
    }
    CPageStages(const CPageStages&) = delete;
    CPageStages& operator=(const CPageStages&) = delete;

private:
    dx::DeviceHandle m_device;
};

}  // namespace

int CMotionPage::GetStartIndex() const
{
    if (!m_from || !m_to)
        return m_to ? m_to->m_indexOffset : 0;
    return std::min(m_from->m_indexOffset, m_to->m_indexOffset);
}

int CMotionPage::GetEndIndex() const
{
    if (!m_from || !m_to)
        return m_to ? m_to->m_end : 0;
    return std::max(m_from->m_end, m_to->m_end);
}

void CMotionPage::Render(CScene& scene, CRenderer& renderer)
{
    if (!m_from || !m_to)
        return;
    const dx::DeviceHandle& device = scene.GetDevice();
    const SIZE size = scene.GetBackBufferSize();
    if (!dx::FitsDeviceTexture(device, size)) {
        // Pages as large as the window cannot be made on this device
        // (several monitors side by side pass its widest texture): the new
        // page shows at once, without the transition.
        renderer.Draw(scene, *m_to, true);
        return;
    }
    const CPageStages stages(device);
    const D3DFORMAT format = scene.GetBackBufferFormat();
    dx::TexturePool& pool = scene.GetRenderResources().GetRenderTargets();
    const dx::CTexture& oldPage = pool.Get(device, 0, format, size.cx, size.cy, 1);
    const uint64_t oldPageSerial = pool.GetItem(0)->m_serial;
    const dx::CTexture& newPage = pool.Get(device, 1, format, size.cx, size.cy, 1);
    {
        dx::CRenderTargetScope target(device);
        if (m_oldPageSerial != oldPageSerial) {
            target.Bind(oldPage);
            renderer.Draw(scene, *m_from, true);
            m_oldPageSerial = oldPageSerial;
        }
        target.Bind(newPage);
        renderer.Draw(scene, *m_to, true);
        target.Restore();
    }
    Compose(scene, renderer, oldPage, newPage);
}

void CMotionFade::Compose(CScene& scene, CRenderer& renderer, const dx::CTexture& oldPage,
                          const dx::CTexture& newPage)
{
    const dx::DeviceHandle& device = scene.GetDevice();
    dx::Clear(device, D3DCLEAR_TARGET, m_colour, 1.0f, 0);
    if (m_withBackground)
        renderer.DrawBackground(scene, *m_to, true);
    const double p = m_progress;
    const RECT rect = FullRect(scene);
    if (p < 0.5)
        oldPage.DrawEx(device, rect, AlphaOf(SinSquared((1 - 2 * p) * std::numbers::pi / 2)), dx::FLIP_NONE);
    else
        newPage.DrawEx(device, rect, AlphaOf(SinSquared((p - 0.5) * 2 * std::numbers::pi / 2)), dx::FLIP_NONE);
}

void CMotionOverlap::Compose(CScene& scene, CRenderer&, const dx::CTexture& oldPage, const dx::CTexture& newPage)
{
    const dx::DeviceHandle& device = scene.GetDevice();
    const RECT rect = FullRect(scene);
    oldPage.Draw(device, rect, dx::FLIP_NONE);
    const D3DCOLOR alpha = static_cast<D3DCOLOR>(static_cast<int>(m_progress * 255)) & 0xFF;
    newPage.DrawEx(device, rect, (alpha << 24) | 0xFFFFFF, dx::FLIP_NONE);
}

void CMotionMono::Compose(CScene& scene, CRenderer&, const dx::CTexture& oldPage, const dx::CTexture& newPage)
{
    const double p = m_progress;
    const RECT rect = FullRect(scene);
    const CShaderDraw shader(scene, Slot::SHADER_MONO);
    m_constants[0] = 1;
    m_constants[4] = static_cast<float>(p <= 0.5 ? 1 : 1 - (p - 0.5) * 2);
    shader.Draw(m_constants, newPage, rect);
    m_constants[0] = static_cast<float>(1 - p);
    m_constants[4] = static_cast<float>(p <= 0.5 ? 2 * p : 1);
    shader.Draw(m_constants, oldPage, rect);
}

CMotionRipple::CMotionRipple()
{
    m_constants[8] = 1.0f;   // distortion
    m_constants[12] = 1.0f;  // maxCoord
    m_constants[13] = 1.0f;
}

void CMotionRipple::Compose(CScene& scene, CRenderer&, const dx::CTexture& oldPage, const dx::CTexture& newPage)
{
    const double p = m_progress;
    const RECT rect = FullRect(scene);
    newPage.Draw(scene.GetDevice(), rect, dx::FLIP_NONE);
    m_constants[0] = static_cast<float>(1 - 1 / (1 + std::exp(-(12 * p - 6))));
    // The wave grows without bound towards the end; a last frame at p = 1
    // keeps a finite one.
    m_constants[4] = static_cast<float>(std::numbers::pi / std::max(1 - p, 1e-6));
    const CShaderDraw shader(scene, Slot::SHADER_RIPPLE);
    shader.Draw(m_constants, oldPage, rect);
}

CMotionScroll::CMotionScroll(bool backward) : m_backward(backward)
{
    m_constants[4] = 1.0f;  // maxCoord
    m_constants[5] = 1.0f;
}

void CMotionScroll::Compose(CScene& scene, CRenderer&, const dx::CTexture& oldPage, const dx::CTexture& newPage)
{
    newPage.Set(scene.GetDevice(), 1);
    m_constants[0] = static_cast<float>(m_backward ? -m_progress : m_progress);
    const CShaderDraw shader(scene, Slot::SHADER_SCROLL);
    shader.Draw(m_constants, oldPage, FullRect(scene));
}

CMotionWipe::CMotionWipe()
{
    SetPower(10.0);
    SetAngle(-std::numbers::pi / 2);
}

void CMotionWipe::SetAngle(double angle)
{
    m_angle = angle;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // u cos + v sin over the corners of the unit square ranges from its
    // least to its greatest value, |cos| + |sin| apart.
    const double least = std::min(0.0, c) + std::min(0.0, s);
    const double span = std::abs(c) + std::abs(s);
    m_constants[0] = static_cast<float>(c / span);
    m_constants[4] = static_cast<float>(s / span);
    m_constants[8] = static_cast<float>(-least / span);
}

void CMotionWipe::SetPower(double power)
{
    m_power = power;
    m_edgeWidth = std::log(255.0) / power;
    m_constants[16] = static_cast<float>(power);
}

void CMotionWipe::Compose(CScene& scene, CRenderer&, const dx::CTexture& oldPage, const dx::CTexture& newPage)
{
    const RECT rect = FullRect(scene);
    newPage.Draw(scene.GetDevice(), rect, dx::FLIP_NONE);
    const double w = m_edgeWidth;
    m_constants[12] = static_cast<float>((1 + 2 * w) * m_progress - w);
    const CShaderDraw shader(scene, Slot::SHADER_WIPE);
    shader.Draw(m_constants, oldPage, rect);
}

}  // namespace fvt

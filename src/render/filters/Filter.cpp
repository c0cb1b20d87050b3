#include "render/filters/Filter.h"

#include "render/dx/PixelShader.h"
#include "render/filters/FilterManager.h"

#include <algorithm>

namespace fvt {
namespace {

using Slot = dx::CRenderResources::ShaderSlot;

void Put(std::vector<float>& constants, int reg, float x, float y = 0, float z = 0, float w = 0)
{
    if (reg < 0)
        return;
    float* r = &constants[static_cast<size_t>(reg) * 4];
    r[0] = x;
    r[1] = y;
    r[2] = z;
    r[3] = w;
}

void PutPair(std::vector<float>& constants, int reg, float x, float y)
{
    Put(constants, reg, x, y);
}

float Sign(bool on)
{
    return on ? 1.0f : -1.0f;
}

// One pixel step across a destination of n pixels; a destination one pixel
// wide would divide by zero.
float PixelStep(LONG n)
{
    return 1.0f / static_cast<float>(std::max<LONG>(n - 1, 1));
}

CFilterRegisters Registers(Slot shader, int floats, int blockSize)
{
    CFilterRegisters r{};
    r.shader = shader;
    r.floats = floats;
    r.blockSize = blockSize;
    return r;
}

CFilterRegisters CcRegisters()
{
    CFilterRegisters r = Registers(Slot::SHADER_COLOR_MATRIX, 32, 0);
    r.size = 4;
    r.grid = 5;
    r.gridAlpha = 6;
    r.invert = 7;
    return r;
}

CFilterRegisters UnsharpRegisters()
{
    CFilterRegisters r = Registers(Slot::SHADER_UNSHARP, 40, 0);
    r.conv = 4;
    r.pxD = 7;
    r.invert = 8;
    r.amount = 9;
    return r;
}

// The mosaics share their registers from c4 up to the half step; the 3 x 3
// and 4 x 4 ones have one more step register before the grid.
CFilterRegisters DotRegisters(Slot shader, int blockSize)
{
    const bool extra = blockSize > 2;
    CFilterRegisters r = Registers(shader, extra ? 56 : 52, blockSize);
    r.size = 4;
    r.pxD = 5;
    if (blockSize == 4) {
        r.px2D = 6;
        r.pxHD = 7;
    } else {
        r.pxHD = 6;
        if (extra)
            r.px1HD = 7;
    }
    const int grid = extra ? 8 : 7;
    r.grid = grid;
    r.grid11 = grid + 1;
    r.isGrid = grid + 2;
    r.gridAlpha = grid + 3;
    r.invert = grid + 4;
    r.invertD = grid + 5;
    return r;
}

}  // namespace

void CFilter::SetShader(const dx::DeviceHandle& device, const dx::CRenderResources& resources) const
{
    dx::SetPixelShader(device, resources.GetShader(m_registers.shader));
}

void CFilter::SetConstants(std::vector<float>& constants, const CFilterManager& chain) const
{
    const CFilterRegisters& r = m_registers;
    constants.resize(static_cast<size_t>(r.floats), 0.0f);
    const CFilterMatrix& m = chain.GetColorMatrix();
    for (int j = 0; j < 4; ++j)
        Put(constants, j, m[j], m[4 + j], m[8 + j], m[12 + j]);
    if (r.conv >= 0) {
        const CFilterMatrix& k = chain.GetKernel();
        for (int j = 0; j < 3; ++j)
            Put(constants, r.conv + j, k[j], k[4 + j], k[8 + j]);
    }
    Put(constants, r.amount, chain.GetAmount());
    const float g = chain.GetGridSpacing();
    PutPair(constants, r.grid, g, g);
    PutPair(constants, r.grid11, g - 1.1f, g - 1.1f);
    const float isGrid = Sign(g >= 2);
    PutPair(constants, r.isGrid, isGrid, isGrid);
    Put(constants, r.gridAlpha, chain.GetGridAlpha());
    PutPair(constants, r.invert, Sign(chain.GetMirrorX()), Sign(chain.GetMirrorY()));
}

void CFilter::SetRect(std::vector<float>& constants, const CFilterManager&, const RECT& rect) const
{
    const CFilterRegisters& r = m_registers;
    const LONG w = rect.right - rect.left;
    const LONG h = rect.bottom - rect.top;
    const float dx = PixelStep(w);
    const float dy = PixelStep(h);
    PutPair(constants, r.size, static_cast<float>(w - 1), static_cast<float>(h - 1));
    PutPair(constants, r.pxD, dx, dy);
    PutPair(constants, r.pxHD, dx / 2, dy / 2);
    PutPair(constants, r.px1HD, 1.5f * dx, 1.5f * dy);
    PutPair(constants, r.px2D, 2 * dx, 2 * dy);
    const float n = static_cast<float>(r.blockSize);
    PutPair(constants, r.invertD, 1 - n * dx, 1 - n * dy);
}

void CFilter::SetInvert(std::vector<float>& constants, const CFilterManager&, bool invertX, bool invertY) const
{
    PutPair(constants, m_registers.invert, Sign(invertX), Sign(invertY));
}

CFilterCc::CFilterCc() : CFilter(CcRegisters()) {}
CFilterUnsharp::CFilterUnsharp() : CFilter(UnsharpRegisters()) {}
CFilterDot2::CFilterDot2() : CFilter(DotRegisters(Slot::SHADER_MOSAIC2, 2)) {}
CFilterDot3::CFilterDot3() : CFilter(DotRegisters(Slot::SHADER_MOSAIC3, 3)) {}
CFilterDot4::CFilterDot4() : CFilter(DotRegisters(Slot::SHADER_MOSAIC4, 4)) {}

}  // namespace fvt

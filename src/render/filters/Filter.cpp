#include "render/filters/Filter.h"

#include "render/dx/PixelShader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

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

std::vector<std::shared_ptr<CFilter>> Filters(std::initializer_list<CFilterRegisters> registers)
{
    std::vector<std::shared_ptr<CFilter>> filters;
    for (const CFilterRegisters& r : registers)
        filters.push_back(std::make_shared<CFilter>(r));
    return filters;
}

// What a spatial filter's choice answers besides the index of one of its
// own filters: the colour filter alone.
constexpr int kColorFilterOnly = -1;

std::optional<int> ChooseUnsharp(const CFilterSetting& setting, CFilterInputs& inputs)
{
    inputs.kernel = ComputeUnsharpKernel(setting.Unsharp.Radius);
    inputs.amount = static_cast<float>(setting.Unsharp.Amount);
    return 0;
}

// Blocks of 2 to 4 pixels have a shader each; size 1 leaves the colour
// filter with the grid, and a larger size draws no filter.
std::optional<int> ChooseMosaic(const CFilterSetting& setting, CFilterInputs& inputs)
{
    inputs.gridSpacing = static_cast<float>(setting.Mosaic.GridSize);
    if (setting.Mosaic.Size < 2)
        return kColorFilterOnly;
    if (setting.Mosaic.Size > 4)
        return std::nullopt;
    return setting.Mosaic.Size - 2;
}

// A spatial filter: its flag, its filters in chain order and, with the flag
// on, its choice of one of them (kColorFilterOnly, or empty for none) after
// it wrote the inputs they read.
struct CSpatialFilter
{
    DWORD flag;
    bool hasDialog;
    std::vector<std::shared_ptr<CFilter>> (*make)();
    std::optional<int> (*choose)(const CFilterSetting& setting, CFilterInputs& inputs);
};

// In priority order: the unsharp mask wins over the mosaic.
constexpr CSpatialFilter kSpatialFilters[] = {
    {FilterFlags::Unsharp, true, [] { return Filters({UnsharpRegisters()}); }, &ChooseUnsharp},
    {FilterFlags::Mosaic, true,
     [] {
         return Filters({DotRegisters(Slot::SHADER_MOSAIC2, 2), DotRegisters(Slot::SHADER_MOSAIC3, 3),
                         DotRegisters(Slot::SHADER_MOSAIC4, 4)});
     },
     &ChooseMosaic},
};

// The chain index of each spatial filter's first filter.
const std::vector<int>& FirstIndexes()
{
    static const std::vector<int> firsts = [] {
        std::vector<int> out;
        int next = 1;  // after the colour filter
        for (const CSpatialFilter& spatial : kSpatialFilters) {
            out.push_back(next);
            next += static_cast<int>(spatial.make().size());
        }
        return out;
    }();
    return firsts;
}

}  // namespace

CFilterMatrix ComputeUnsharpKernel(double radius)
{
    CFilterMatrix k{};
    if (!(radius > 0)) {
        k[5] = 1;
        return k;
    }
    const double e = std::exp(-1.0 / (2 * radius * radius));
    const double g[3] = {e, 1, e};
    double sum = 0;
    for (double a : g)
        for (double b : g)
            sum += a * b;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            k[i * 4 + j] = static_cast<float>(g[i] * g[j] / sum);
    return k;
}

std::vector<std::shared_ptr<CFilter>> MakeFilterChain()
{
    std::vector<std::shared_ptr<CFilter>> chain = Filters({CcRegisters()});
    for (const CSpatialFilter& spatial : kSpatialFilters) {
        for (std::shared_ptr<CFilter>& filter : spatial.make())
            chain.push_back(std::move(filter));
    }
    return chain;
}

std::optional<int> ChooseFilter(const CFilterSetting& setting, CFilterInputs& inputs)
{
    for (size_t i = 0; i < std::size(kSpatialFilters); ++i) {
        const CSpatialFilter& spatial = kSpatialFilters[i];
        if (!(setting.Flags & spatial.flag))
            continue;
        const std::optional<int> own = spatial.choose(setting, inputs);
        if (!own)
            return std::nullopt;
        return *own == kColorFilterOnly ? 0 : FirstIndexes()[i] + *own;
    }
    return 0;
}

bool SpatialFilterHasDialog(DWORD flag)
{
    for (const CSpatialFilter& spatial : kSpatialFilters) {
        if (spatial.flag == flag)
            return spatial.hasDialog;
    }
    return false;
}

void CFilter::SetShader(const dx::DeviceHandle& device, const dx::CRenderResources& resources) const
{
    dx::SetPixelShader(device, resources.GetShader(m_registers.shader));
}

void CFilter::SetConstants(std::vector<float>& constants, const CFilterInputs& inputs) const
{
    const CFilterRegisters& r = m_registers;
    constants.resize(static_cast<size_t>(r.floats), 0.0f);
    const CFilterMatrix& m = inputs.colorMatrix;
    for (int j = 0; j < 4; ++j)
        Put(constants, j, m[j], m[4 + j], m[8 + j], m[12 + j]);
    if (r.conv >= 0) {
        const CFilterMatrix& k = inputs.kernel;
        for (int j = 0; j < 3; ++j)
            Put(constants, r.conv + j, k[j], k[4 + j], k[8 + j]);
    }
    Put(constants, r.amount, inputs.amount);
    const float g = inputs.gridSpacing;
    PutPair(constants, r.grid, g, g);
    PutPair(constants, r.grid11, g - 1.1f, g - 1.1f);
    const float isGrid = Sign(g >= 2);
    PutPair(constants, r.isGrid, isGrid, isGrid);
    Put(constants, r.gridAlpha, inputs.gridAlpha);
    PutPair(constants, r.invert, Sign(inputs.mirrorX), Sign(inputs.mirrorY));
}

void CFilter::SetRect(std::vector<float>& constants, const CFilterInputs&, const RECT& rect) const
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

void CFilter::SetInvert(std::vector<float>& constants, const CFilterInputs&, bool invertX, bool invertY) const
{
    PutPair(constants, m_registers.invert, Sign(invertX), Sign(invertY));
}

}  // namespace fvt

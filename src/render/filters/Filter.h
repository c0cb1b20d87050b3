#pragma once

#include "render/textures/RenderResources.h"
#include "settings/FilterSetting.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace fvt {

// Row-major 4 x 4.
using CFilterMatrix = std::array<float, 16>;

// The 3 x 3 blur of the unsharp mask in the top-left corner, weights summing
// to 1; a radius of 0 or less gives the identity.
CFilterMatrix ComputeUnsharpKernel(double radius);

// What the filters' constants are made of: the values the chain derives
// from the loaded setting, and the setting itself, from which a filter
// reads parameters of its own.
struct CFilterInputs
{
    CFilterMatrix colorMatrix{};
    CFilterMatrix kernel = ComputeUnsharpKernel(0);
    float amount = 1.0f;
    float gridSpacing = 0;
    float gridAlpha = 0.9f;
    bool mirrorX = false;
    bool mirrorY = false;
    CFilterSetting setting;
};

// Where a filter's shader expects each constant: a register number, or -1
// when the shader has no such constant.
struct CFilterRegisters
{
    dx::CRenderResources::ShaderSlot shader;
    int floats;       // the length of the constant vector
    int blockSize;    // N of the N x N mosaic, 0 without blocks
    int conv = -1;    // three registers: the unsharp kernel's columns
    int amount = -1;  // x: the unsharp amount
    int grid = -1;
    int grid11 = -1;
    int isGrid = -1;
    int gridAlpha = -1;  // x only
    int invert = -1;
    // Written by SetRect, from the destination rectangle.
    int size = -1;
    int pxD = -1;
    int pxHD = -1;
    int px1HD = -1;
    int px2D = -1;
    int invertD = -1;
};

// One pixel-shader filter of the chain. The constants are uploaded from c0;
// c0 to c3 always hold the colour matrix.
class CFilter
{
public:
    explicit CFilter(const CFilterRegisters& registers) : m_registers(registers) {}
    virtual ~CFilter() = default;

    virtual void SetShader(const dx::DeviceHandle& device, const dx::CRenderResources& resources) const;
    // Resizes the constants to the filter's length and writes what the
    // inputs give.
    virtual void SetConstants(std::vector<float>& constants, const CFilterInputs& inputs) const;
    virtual void SetRect(std::vector<float>& constants, const CFilterInputs& inputs, const RECT& rect) const;
    virtual void SetInvert(std::vector<float>& constants, const CFilterInputs& inputs, bool invertX,
                           bool invertY) const;

    const CFilterRegisters& Registers() const { return m_registers; }

private:
    CFilterRegisters m_registers;
};

// The chain's filters by index: the colour filter first, then the filters of
// each spatial filter in the order of their table.
std::vector<std::shared_ptr<CFilter>> MakeFilterChain();
// The chain index of the filter the setting draws with, after writing the
// inputs the chosen spatial filter reads: the first spatial filter in
// priority order whose flag is on decides, the colour filter (0) when none
// is on. Empty when the setting draws no filter at all.
std::optional<int> ChooseFilter(const CFilterSetting& setting, CFilterInputs& inputs);
// Whether the spatial filter of the flag has a parameter dialog.
bool SpatialFilterHasDialog(DWORD flag);

}  // namespace fvt

#pragma once

#include "render/textures/RenderResources.h"

#include <vector>

namespace fvt {

class CFilterManager;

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
    // settings give.
    virtual void SetConstants(std::vector<float>& constants, const CFilterManager& chain) const;
    virtual void SetRect(std::vector<float>& constants, const CFilterManager& chain, const RECT& rect) const;
    virtual void SetInvert(std::vector<float>& constants, const CFilterManager& chain, bool invertX,
                           bool invertY) const;

    const CFilterRegisters& Registers() const { return m_registers; }

private:
    CFilterRegisters m_registers;
};

class CFilterCc : public CFilter
{
public:
    CFilterCc();
};

class CFilterUnsharp : public CFilter
{
public:
    CFilterUnsharp();
};

class CFilterDot2 : public CFilter
{
public:
    CFilterDot2();
};

class CFilterDot3 : public CFilter
{
public:
    CFilterDot3();
};

class CFilterDot4 : public CFilter
{
public:
    CFilterDot4();
};

}  // namespace fvt

#pragma once

#include "render/filters/Filter.h"

#include <limits>
#include <memory>
#include <vector>

namespace fvt {

// The colour correction of the flags as one matrix: colour balance, mono,
// colour inversion and levels, each acting on the result of the one before.
CFilterMatrix ComputeColorMatrix(const CFilterSetting& setting);

// The display filters the image and loupe renderers draw through: the colour
// matrix, the mirror and at most one spatial filter (Filter.cpp lists them).
class CFilterManager
{
public:
    // Chain indexes of the colour filter and the filters of the spatial table.
    enum { FILTER_CC, FILTER_UNSHARP, FILTER_DOT2, FILTER_DOT3, FILTER_DOT4 };
    // The length of the chain.
    static const int FILTER_COUNT;
    // The index GetSelected answers when the setting draws no filter.
    static constexpr int kNoFilter = std::numeric_limits<int>::max();

    explicit CFilterManager(const dx::CRenderResources& resources);

    void LoadSetting(const CFilterSetting& setting);
    // Brackets the drawing of image rectangles; SetRect before each one.
    void Begin(const dx::DeviceHandle& device);
    void SetRect(const dx::DeviceHandle& device, const RECT& rect);
    // Takes effect with the next SetRect.
    void SetInvert(bool invertX, bool invertY);
    // Puts sampler 0 back to wrap; the caller restores the fixed-function pipeline.
    void End(const dx::DeviceHandle& device);

    // The flags whose filter has parameters and a dialog.
    static bool HasFilterParams(DWORD flag);

    int GetSelected() const { return m_selected; }
    bool HasFilter() const { return m_selected >= 0 && m_selected < FILTER_COUNT; }
    float GetGridSpacing() const { return m_inputs.gridSpacing; }
    float GetGridAlpha() const { return m_inputs.gridAlpha; }
    bool GetMirrorX() const { return m_inputs.mirrorX; }
    bool GetMirrorY() const { return m_inputs.mirrorY; }
    const CFilterMatrix& GetColorMatrix() const { return m_inputs.colorMatrix; }
    const CFilterMatrix& GetKernel() const { return m_inputs.kernel; }
    float GetAmount() const { return m_inputs.amount; }
    const std::vector<float>& GetConstants() const { return m_constants; }

private:
    const dx::CRenderResources& m_resources;
    int m_selected = FILTER_CC;
    CFilterInputs m_inputs;
    std::vector<std::shared_ptr<CFilter>> m_filters;
    std::vector<float> m_constants;
};

}  // namespace fvt

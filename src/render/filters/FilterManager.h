#pragma once

#include "render/filters/Filter.h"

#include <array>
#include <memory>
#include <vector>

struct CFilterSetting;

namespace fvt {

// Row-major 4 x 4.
using CFilterMatrix = std::array<float, 16>;

// The colour correction of the flags as one matrix: colour balance, mono,
// colour inversion and levels, each acting on the result of the one before.
CFilterMatrix ComputeColorMatrix(const CFilterSetting& setting);
// The 3 x 3 blur of the unsharp mask in the top-left corner, weights summing
// to 1; a radius of 0 or less gives the identity.
CFilterMatrix ComputeUnsharpKernel(double radius);

// The display filters the image and loupe renderers draw through: the colour
// matrix, the mirror and at most one of the unsharp mask and the mosaic.
class CFilterManager
{
public:
    enum { FILTER_CC, FILTER_UNSHARP, FILTER_DOT2, FILTER_DOT3, FILTER_DOT4, FILTER_COUNT };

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
    float GetGridSpacing() const { return m_gridSpacing; }
    float GetGridAlpha() const { return m_gridAlpha; }
    bool GetMirrorX() const { return m_mirrorX; }
    bool GetMirrorY() const { return m_mirrorY; }
    const CFilterMatrix& GetColorMatrix() const { return m_colorMatrix; }
    const CFilterMatrix& GetKernel() const { return m_kernel; }
    float GetAmount() const { return m_amount; }
    const std::vector<float>& GetConstants() const { return m_constants; }

private:
    const dx::CRenderResources& m_resources;
    int m_selected = FILTER_CC;
    float m_gridSpacing = 0;
    float m_gridAlpha = 0.9f;
    bool m_mirrorX = false;
    bool m_mirrorY = false;
    CFilterMatrix m_colorMatrix;
    CFilterMatrix m_kernel;
    float m_amount = 1.0f;
    std::vector<std::shared_ptr<CFilter>> m_filters;
    std::vector<float> m_constants;
};

}  // namespace fvt

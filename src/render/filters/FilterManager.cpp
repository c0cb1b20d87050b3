/*
 * Turns the loaded filter setting into one colour matrix and one index into the filter chain, then
 * feeds the chosen pixel shader its constants. LoadSetting computes the inputs and the selection;
 * Begin binds the shader and fills the constant vector, SetRect adds the rectangle's values and
 * uploads it, and End resets the texture addressing. SetInvert only edits the vector, so it
 * belongs between Begin and the SetRect that uploads the change.
 */
#include "render/filters/FilterManager.h"

#include "render/dx/PixelShader.h"
#include "settings/FilterSetting.h"

#include <cmath>

namespace fvt {
namespace {

using Matrix4 = std::array<double, 16>;

Matrix4 Identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// m becomes s x m, so the step acts on the result of the ones before.
void Apply(const Matrix4& s, Matrix4& m)
{
    // The product is built in a separate matrix because m is read until the last element is done.
    Matrix4 out{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                out[i * 4 + j] += s[i * 4 + k] * m[k * 4 + j];
    m = out;
}

// Values at or below Min go black and at or above Max go white. Max at or
// below Min cannot scale, so the step is left out then.
bool LevelStep(const fvt::CLevelSetting& level, Matrix4& s)
{
    if (level.Max <= level.Min)
        return false;
    // With Min 51 and Max 204, f is 255 / 153 = 1.667 and o is -51 / 153 = -0.333, so an input of
    // 0.2 (51) maps to 0 and 0.8 (204) to 1.
    const double range = level.Max - level.Min;
    const double f = 255.0 / range;
    const double o = -level.Min / range;
    s = {f, 0, 0, o, 0, f, 0, o, 0, 0, f, o, 0, 0, 0, 1};
    return true;
}

CFilterMatrix ToFloats(const Matrix4& m)
{
    CFilterMatrix out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(m[i]);
    return out;
}

}  // namespace

CFilterMatrix ComputeColorMatrix(const CFilterSetting& setting)
{
    const DWORD flags = setting.Flags;
    Matrix4 m = Identity();
    if (flags & FilterFlags::ColorBalance) {
        const CColorBalanceSetting& cb = setting.ColorBalance;
        // The settings are exponents of two: 0 leaves a channel alone, 1 doubles it, -1 halves it.
        Apply({std::pow(2.0, cb.R), 0, 0, 0, 0, std::pow(2.0, cb.G), 0, 0, 0, 0, std::pow(2.0, cb.B), 0, 0, 0, 0, 1},
              m);
    }
    // The weights sum to 1, so a grey pixel keeps its value.
    if (flags & FilterFlags::Mono)
        Apply({0.30, 0.59, 0.11, 0, 0.30, 0.59, 0.11, 0, 0.30, 0.59, 0.11, 0, 0, 0, 0, 1}, m);
    // Each channel c becomes 1 - c; the 1 comes from the offset in the fourth column.
    if (flags & FilterFlags::InvertColor)
        Apply({-1, 0, 0, 1, 0, -1, 0, 1, 0, 0, -1, 1, 0, 0, 0, 1}, m);
    Matrix4 level{};
    if ((flags & FilterFlags::Level) && LevelStep(setting.Level, level))
        Apply(level, m);
    return ToFloats(m);
}

const int CFilterManager::FILTER_COUNT = static_cast<int>(MakeFilterChain().size());

CFilterManager::CFilterManager(const dx::CRenderResources& resources)
    : m_resources(resources), m_filters(MakeFilterChain())
{
    m_inputs.colorMatrix = ComputeColorMatrix(m_inputs.setting);
}

void CFilterManager::LoadSetting(const CFilterSetting& setting)
{
    // Starting from fresh inputs drops the kernel, amount and grid of the previous setting, since
    // ChooseFilter writes just what the newly chosen filter reads.
    m_inputs = CFilterInputs{};
    m_inputs.setting = setting;
    m_inputs.colorMatrix = ComputeColorMatrix(setting);
    m_inputs.mirrorX = (setting.Flags & FilterFlags::InvertX) != 0;
    m_inputs.mirrorY = (setting.Flags & FilterFlags::InvertY) != 0;
    // An empty choice becomes kNoFilter, which fails the upper bound in HasFilter and turns Begin,
    // SetRect and SetInvert into no-ops.
    m_selected = ChooseFilter(setting, m_inputs).value_or(kNoFilter);
}

void CFilterManager::Begin(const dx::DeviceHandle& device)
{
    if (!HasFilter())
        return;
    // Clamping makes samples beyond the image edge repeat the edge texel instead of wrapping round
    // to the opposite side.
    dx::SetSamplerState(device, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    dx::SetSamplerState(device, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    const CFilter& filter = *m_filters[m_selected];
    filter.SetShader(device, m_resources);
    filter.SetConstants(m_constants, m_inputs);
}

void CFilterManager::SetRect(const dx::DeviceHandle& device, const RECT& rect)
{
    if (!HasFilter())
        return;
    m_filters[m_selected]->SetRect(m_constants, m_inputs, rect);
    dx::SetPixelShaderConstantF(m_constants, device);
}

void CFilterManager::SetInvert(bool invertX, bool invertY)
{
    if (HasFilter())
        m_filters[m_selected]->SetInvert(m_constants, m_inputs, invertX, invertY);
}

void CFilterManager::End(const dx::DeviceHandle& device)
{
    // Not tied to HasFilter, so sampler 0 ends at wrap even when Begin did nothing.
    dx::SetSamplerState(device, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    dx::SetSamplerState(device, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

// Expects a single flag; a combination matches none of the cases and goes to the spatial filters'
// lookup.
bool CFilterManager::HasFilterParams(DWORD flag)
{
    switch (flag) {
    case FilterFlags::Level:
    case FilterFlags::Spotlight:
    case FilterFlags::ColorBalance:
        return true;
    default:
        return SpatialFilterHasDialog(flag);
    }
}

}  // namespace fvt

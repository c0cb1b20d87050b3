/*
 * Runs the full-view effects, here the spotlight, from the filter setting and the cursor position.
 * OnFilterSettingChanged rebuilds the active list, Snapshot copies it for the frame, and SetPoint
 * and Apply work on that copy, so an effect switched on or off counts from the next Snapshot. Both
 * lists share the filter objects, so new parameters reach a filter already in the snapshot at
 * once.
 */
#include "render/filters/SceneFilter.h"

#include "render/dx/PixelShader.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"

#include <cmath>

namespace fvt {
namespace {

CSceneFilterManager* g_sceneFilterManager = nullptr;

}  // namespace

// Min goes from 0..255 to 0..1, and Power is an exponent of two: 7 gives 128.
void CSceneFilterSpotlight::LoadSetting(const CFilterSetting& setting)
{
    m_radius = static_cast<float>(setting.Spotlight.Radius);
    m_min = setting.Spotlight.Min / 255.0f;
    m_power = static_cast<float>(std::pow(2.0, setting.Spotlight.Power));
}

bool CSceneFilterSpotlight::SetPoint(DWORD, POINT point)
{
    const float x = static_cast<float>(point.x);
    const float y = static_cast<float>(point.y);
    // The centre starts at (0, 0), so a first point there reports no change.
    const bool changed = x != m_centerX || y != m_centerY;
    m_centerX = x;
    m_centerY = y;
    return changed;
}

void CSceneFilterSpotlight::SetShader(const dx::DeviceHandle& device, const dx::CRenderResources& resources) const
{
    dx::SetPixelShader(device, resources.GetShader(dx::CRenderResources::SHADER_SPOTLIGHT));
}

void CSceneFilterSpotlight::SetConstants(std::vector<float>& constants, const RECT& rect) const
{
    // Five registers of four floats: view size, centre, radius, minimum brightness, power. The
    // order is the shader's register layout, so the two must change together.
    constants = {static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top), 0, 0,
                 m_centerX, m_centerY, 0, 0,
                 m_radius, 0, 0, 0,
                 m_min, 0, 0, 0,
                 m_power, 0, 0, 0};
}

CSceneFilterManager::CSceneFilterManager(const dx::CRenderResources& resources)
    : m_resources(resources),
      m_spotlight(std::make_shared<CSceneFilterSpotlight>()),
      m_listener(CSettingManager::Get() ? &CSettingManager::Get()->m_filterListeners : nullptr,
                 [this] { OnFilterSettingChanged(nullptr, nullptr); })
{
    g_sceneFilterManager = this;
}

CSceneFilterManager::~CSceneFilterManager()
{
    // A manager created later has already replaced the pointer and must stay reachable.
    if (g_sceneFilterManager == this)
        g_sceneFilterManager = nullptr;
}

CSceneFilterManager* CSceneFilterManager::Get()
{
    return g_sceneFilterManager;
}

void CSceneFilterManager::OnFilterSettingChanged(void*, void*)
{
    m_filters.clear();
    const CFilterSetting& setting = GetCurrentSetting().Filter;
    if (setting.Flags & FilterFlags::Spotlight)
        m_filters.push_back(m_spotlight);
    for (const auto& filter : m_filters)
        filter->LoadSetting(setting);
}

int CSceneFilterManager::Snapshot(const dx::DeviceHandle&)
{
    m_snapshot = m_filters;
    return static_cast<int>(m_snapshot.size());
}

void CSceneFilterManager::Apply(int index, const dx::DeviceHandle& device, const RECT& rect)
{
    // The index runs from 0 to one less than Snapshot returned; at throws for anything else.
    const CSceneFilter& filter = *m_snapshot.at(static_cast<size_t>(index));
    filter.SetShader(device, m_resources);
    std::vector<float> constants;
    filter.SetConstants(constants, rect);
    dx::SetPixelShaderConstantF(constants, device);
}

bool CSceneFilterManager::SetPoint(DWORD time, POINT point)
{
    bool changed = false;
    for (const auto& filter : m_snapshot)
        changed = filter->SetPoint(time, point) || changed;
    return changed;
}

}  // namespace fvt

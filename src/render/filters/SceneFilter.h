#pragma once

#include "foundation/ScopedListener.h"
#include "render/textures/RenderResources.h"

#include <memory>
#include <vector>

struct CFilterSetting;

namespace fvt {

// A filter over the whole view, drawn after everything else.
class CSceneFilter
{
public:
    virtual ~CSceneFilter() = default;

    virtual void LoadSetting(const CFilterSetting&) {}
    // The cursor in view client pixels; true when the look changed.
    virtual bool SetPoint(DWORD /*time*/, POINT /*point*/) { return false; }
    virtual void SetShader(const dx::DeviceHandle& device, const dx::CRenderResources& resources) const = 0;
    virtual void SetConstants(std::vector<float>& /*constants*/, const RECT& /*rect*/) const {}
};

// Keeps a soft disc around the cursor bright and darkens the rest down to a
// minimum brightness.
class CSceneFilterSpotlight : public CSceneFilter
{
public:
    void LoadSetting(const CFilterSetting& setting) override;
    bool SetPoint(DWORD time, POINT point) override;
    void SetShader(const dx::DeviceHandle& device, const dx::CRenderResources& resources) const override;
    void SetConstants(std::vector<float>& constants, const RECT& rect) const override;

    float GetRadius() const { return m_radius; }
    float GetMin() const { return m_min; }
    float GetPower() const { return m_power; }

private:
    float m_centerX = 0;
    float m_centerY = 0;
    float m_radius = 300;
    float m_min = 50 / 255.0f;
    float m_power = 128;
};

// The scene filters the Filter settings switch on. One instance, reachable
// through Get while it lives; it follows the setting manager's filter list.
class CSceneFilterManager
{
public:
    explicit CSceneFilterManager(const dx::CRenderResources& resources);
    ~CSceneFilterManager();
    CSceneFilterManager(const CSceneFilterManager&) = delete;
    CSceneFilterManager& operator=(const CSceneFilterManager&) = delete;

    // Null while none lives.
    static CSceneFilterManager* Get();

    // Rebuilds the active list from the current settings.
    void OnFilterSettingChanged(void* sender, void* argument);
    // The active filters become the frame's; returns how many.
    int Snapshot(const dx::DeviceHandle& device);
    void Apply(int index, const dx::DeviceHandle& device, const RECT& rect);
    // True when any filter of the snapshot changed its look.
    bool SetPoint(DWORD time, POINT point);

private:
    const dx::CRenderResources& m_resources;
    std::vector<std::shared_ptr<CSceneFilter>> m_filters;
    std::vector<std::shared_ptr<CSceneFilter>> m_snapshot;
    std::shared_ptr<CSceneFilterSpotlight> m_spotlight;
    CScopedListener m_listener;  // last: silenced first
};

}  // namespace fvt

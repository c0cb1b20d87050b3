#pragma once

#include "render/dx/DxDevice.h"

namespace fvt {

class CScene;

// The strip of counts across the top of the view. The application owns and
// implements it; the view hands it to the renderers through its scene.
class IMsgBand
{
public:
    // The view calls these: after its shown list changed, and on every
    // frame tick (true when the band appeared or went).
    virtual void UpdateText() = 0;
    virtual bool UpdateVisibility() = 0;

    // The renderers call these.
    virtual bool IsVisible() const = 0;
    virtual void Layout(CScene& scene) = 0;
    virtual void Draw(const dx::DeviceHandle& device) = 0;
    // Drops the font and brushes; they are made again on the next draw.
    virtual void ReleaseResources() = 0;

protected:
    ~IMsgBand() = default;
};

// Draws the scene's band when it is shown.
class CMsgRenderer
{
public:
    explicit CMsgRenderer(CScene& scene) : m_scene(scene) {}

    void Draw();
    // Both release the band's resources: after a device release and after a
    // change of DPI.
    void ReleaseDeviceObjects();
    void ClearCaches();

private:
    CScene& m_scene;
};

}  // namespace fvt

/*
 * Passes drawing and resource release on to the scene's message band, which is fetched on each
 * call because there may be none.
 */
#include "render/renderers/MsgRenderer.h"

#include "render/renderers/Renderer.h"

namespace fvt {

void CMsgRenderer::Draw()
{
    IMsgBand* band = m_scene.GetMsgBand();
    if (!band || !band->IsVisible())
        return;
    band->Layout(m_scene);
    band->Draw(m_scene.GetDevice());
}

void CMsgRenderer::ReleaseDeviceObjects()
{
    if (IMsgBand* band = m_scene.GetMsgBand())
        band->ReleaseResources();
}

void CMsgRenderer::ClearCaches()
{
    ReleaseDeviceObjects();
}

}  // namespace fvt

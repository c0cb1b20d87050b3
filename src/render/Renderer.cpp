/*
 * Gives scenes the current setting, and renderers an Update that returns false and empty drawing
 * and release steps.
 */
#include "render/Renderer.h"

#include "settings/CurrentSetting.h"

namespace fvt {

CSetting& CScene::GetSetting() const
{
    return GetCurrentSetting();
}

bool CRenderer::Update(DWORD, POINT)
{
    return false;
}

void CRenderer::DrawBackground(CScene&, const CLayout&, bool)
{
}

void CRenderer::ReleaseDeviceObjects()
{
}

}  // namespace fvt

/*
 * Holds the defaults that scenes and renderers fall back on: they report nothing and draw nothing,
 * except that GetSetting reads the current settings.
 */
#include "render/renderers/Renderer.h"

#include "render/layout/Layout.h"
#include "settings/CurrentSetting.h"

namespace fvt {

CSetting& CScene::GetSetting() const
{
    return GetCurrentSetting();
}

bool CScene::GetAnchorPoint(POINT&) const
{
    return false;
}

std::shared_ptr<CTarget> CScene::GetFocusedTarget() const
{
    return nullptr;
}

std::shared_ptr<CLayout> CScene::GetCurrentLayout() const
{
    return nullptr;
}

void CScene::ShowInstantMsg(const std::wstring&, UINT) const
{
}

bool CRenderer::Update(DWORD, POINT)
{
    return false;
}

void CRenderer::Draw(CScene& scene, const CLayout& layout, bool quality)
{
    // m_end is excluded: an offset of 12 and an end of 20 draw 12 to 19.
    DrawCells(scene, layout, quality, layout.m_indexOffset, layout.m_end, +1);
}

void CRenderer::DrawBackground(CScene&, const CLayout&, bool)
{
}

void CRenderer::ReleaseDeviceObjects()
{
}

}  // namespace fvt

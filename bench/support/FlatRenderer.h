#pragma once

#include "render/renderers/Renderer.h"
#include "render/textures/DxTexture.h"

#include <d3d9.h>

// Stands in for the view's renderer tree where no real pages are needed yet
// (the transition tests and the transition benchmark): the background and
// every cell of a layout in flat colours, in the tree's order.
class CFlatRenderer : public fvt::CRenderer
{
public:
    static constexpr D3DCOLOR kBackground = 0xFF204060;

    // The colour of the cell of a target index; neighbours differ.
    static D3DCOLOR CellColor(int index);

    // The background, then the cells of the range.
    void DrawCells(fvt::CScene& scene, const fvt::CLayout& layout, bool quality, int from, int to, int step) override;
    // Fills the back buffer's rectangle.
    void DrawBackground(fvt::CScene& scene, const fvt::CLayout& layout, bool quality) override;
    void ReleaseDeviceObjects() override { m_white.Release(); }

private:
    void Fill(fvt::CScene& scene, const RECT& rect, D3DCOLOR color);

    dx::CTexture m_white;  // 1 x 1, stretched and tinted
};

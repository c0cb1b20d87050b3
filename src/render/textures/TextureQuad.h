#pragma once

#include "render/textures/TextureFlip.h"

#include <windows.h>
#include <d3d9.h>

namespace dx {

// The vertices of the textures' quads: transformed, with or without a
// colour the texture is multiplied by.
struct CColorVertex
{
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

struct CPlainVertex
{
    float x, y, z, rhw;
    float u, v;
};

constexpr DWORD kColorVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kPlainVertexFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;

// The quad's corners in strip order: (left, bottom), (left, top),
// (right, bottom), (right, top); half a pixel up and left, so texel centres
// fall on pixel centres.
template <class TVertex>
void PlaceQuad(TVertex (&quad)[4], const RECT& rect, float u, float v, int flip)
{
    const float left = rect.left - 0.5f, top = rect.top - 0.5f;
    const float right = rect.right - 0.5f, bottom = rect.bottom - 0.5f;
    const float u0 = (flip & FLIP_HORIZONTAL) ? u : 0.0f, u1 = (flip & FLIP_HORIZONTAL) ? 0.0f : u;
    const float v0 = (flip & FLIP_VERTICAL) ? v : 0.0f, v1 = (flip & FLIP_VERTICAL) ? 0.0f : v;
    const float xs[4] = {left, left, right, right};
    const float ys[4] = {bottom, top, bottom, top};
    const float us[4] = {u0, u0, u1, u1};
    const float vs[4] = {v1, v0, v1, v0};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].z = 0.0f;
        quad[i].rhw = 1.0f;
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
}

}  // namespace dx

/*
 * Wraps a Direct3D 9 texture: creates it, binds it to a stage, draws it as a quad of two triangles
 * and locks its top level. Failed calls reach the caller as exceptions, except in GetFormat and
 * the lock's destructor. The drawing methods set the vertex format and stage 0 and leave both set
 * afterwards.
 */
#include "render/textures/DxTexture.h"

#include "render/dx/DxException.h"
#include "render/textures/TextureQuad.h"
#include "resources/strings/render.h"

namespace dx {

D3DFORMAT CTexture::GetFormat() const
{
    D3DSURFACE_DESC desc = {};
    if (!m_texture || FAILED(m_texture->GetLevelDesc(0, &desc)))
        return D3DFMT_UNKNOWN;
    return desc.Format;
}

void CTexture::Release()
{
    m_texture.Release();
    m_width = 0;
    m_height = 0;
    m_levels = 0;
}

void CTexture::Create(const DeviceHandle& device, D3DFORMAT format, int width, int height, int levels,
                      DWORD usage, D3DPOOL pool)
{
    // Emptied first, so that a failed creation leaves no old texture behind and the smart pointer
    // holds nothing when its address is passed on.
    Release();
    m_levels = levels;
    const UINT count = levels < 0 ? 0 : static_cast<UINT>(levels);
    Check(device ? device->CreateTexture(width, height, count, usage, format, pool, &m_texture, nullptr) : E_HANDLE,
          IDS_D3D_FAILED_CREATE_TEXTURE);
    D3DSURFACE_DESC desc = {};
    Check(m_texture->GetLevelDesc(0, &desc), IDS_D3D_FAILED_CREATE_TEXTURE);
    m_width = static_cast<int>(desc.Width);
    m_height = static_cast<int>(desc.Height);
}

void CTexture::Set(const DeviceHandle& device, DWORD stage) const
{
    SetTexture(device, stage, m_texture);
}

void CTexture::GetSurface(SurfaceHandle& surface, UINT level) const
{
    surface.Release();
    Check(m_texture ? m_texture->GetSurfaceLevel(level, &surface) : E_INVALIDARG, IDS_D3D_FAILED_GET_TEXTURE_SURFACE);
}

void CTexture::DrawEx(const DeviceHandle& device, const RECT& rect, D3DCOLOR color, int flip) const
{
    if (!m_texture)
        throw CException(IDS_D3D_FAILED_DRAW_TEXTURE, E_HANDLE);
    CColorVertex quad[4];
    PlaceQuad(quad, rect, 1.0f, 1.0f, flip);
    for (CColorVertex& vertex : quad)
        vertex.color = color;
    SetFVF(device, kColorVertexFvf);
    Set(device, 0);
    DrawPrimitiveUP(device, 2, quad, sizeof(CColorVertex));
}

void CTexture::Draw(const DeviceHandle& device, const RECT& rect, int flip) const
{
    DrawEx(device, rect, 0xFFFFFFFF, flip);
}

void CTexture::DrawAtOrigin(const DeviceHandle& device) const
{
    DrawEx(device, RECT{0, 0, m_width, m_height}, 0xFFFFFFFF, FLIP_NONE);
}

void CTexture::DrawTiled(const DeviceHandle& device, const RECT& rect, int flip) const
{
    if (!m_texture)
        throw CException(IDS_D3D_FAILED_DRAW_TEXTURE, E_HANDLE);
    // Coordinates above 1 repeat the texture: 100 pixels over a texture 32 wide give u = 3.125,
    // three copies and 4 pixels of a fourth.
    const float u = static_cast<float>(rect.right - rect.left) / static_cast<float>(m_width);
    const float v = static_cast<float>(rect.bottom - rect.top) / static_cast<float>(m_height);
    CPlainVertex quad[4];
    PlaceQuad(quad, rect, u, v, flip);
    SetFVF(device, kPlainVertexFvf);
    Set(device, 0);
    DrawPrimitiveUP(device, 2, quad, sizeof(CPlainVertex));
}

// Keeps a plain pointer without a reference of its own, so the texture has to outlive the lock.
CTextureLock::CTextureLock(const CTexture& texture) : m_texture(texture.Get())
{
    const HRESULT hr = m_texture ? m_texture->LockRect(0, &m_locked, nullptr, 0) : E_INVALIDARG;
    if (FAILED(hr)) {
        m_texture = nullptr;
        throw CException(IDS_D3D_FAILED_LOCK_TEXTURE, hr);
    }
}

CTextureLock::~CTextureLock()
{
    if (m_texture)
        m_texture->UnlockRect(0);
}

void CTextureLock::Unlock()
{
    IDirect3DTexture9* texture = m_texture;
    // Cleared before the unlock, so that the destructor does not unlock a second time when Check
    // throws.
    m_texture = nullptr;
    if (texture)
        Check(texture->UnlockRect(0), IDS_D3D_FAILED_UNLOCK_TEXTURE);
}

}  // namespace dx

#pragma once

#include "atl/AtlComPtr.h"
#include "render/dx/DxDevice.h"
#include "render/textures/TextureFlip.h"

#include <windows.h>
#include <d3d9.h>

#include <memory>

class CImg;

namespace dx {

// One texture and its size. Copies share the texture.
class CTexture
{
public:
    bool IsEmpty() const { return m_texture == nullptr; }
    IDirect3DTexture9* Get() const { return m_texture; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The level-0 format; D3DFMT_UNKNOWN when empty.
    D3DFORMAT GetFormat() const;
    void Release();

    // levels -1 means 0, the full chain (IDS_D3D_FAILED_CREATE_TEXTURE).
    void Create(const DeviceHandle& device, D3DFORMAT format, int width, int height, int levels, DWORD usage,
                D3DPOOL pool);
    // SetTexture of the stage (IDS_D3D_FAILED_SET_TEXTURE; E_INVALIDARG
    // without a device).
    void Set(const DeviceHandle& device, DWORD stage) const;
    // The surface of a level (IDS_D3D_FAILED_GET_TEXTURE_SURFACE; E_INVALIDARG
    // when empty).
    void GetSurface(SurfaceHandle& surface, UINT level) const;

    // The whole texture stretched over the rectangle, multiplied by the
    // colour (IDS_D3D_FAILED_DRAW_TEXTURE with E_HANDLE when empty).
    void DrawEx(const DeviceHandle& device, const RECT& rect, D3DCOLOR color, int flip) const;
    void Draw(const DeviceHandle& device, const RECT& rect, int flip) const;
    void DrawAtOrigin(const DeviceHandle& device) const;
    // Repeated at its own size from the rectangle's top-left corner; relies on
    // wrap addressing (IDS_D3D_FAILED_DRAW_TEXTURE with E_HANDLE when empty).
    void DrawTiled(const DeviceHandle& device, const RECT& rect, int flip) const;

    // A managed texture of the format and size holding the rows, made anew
    // only when size, level count or format change. A size beyond the
    // device's limits is box-filtered into the largest texture it takes, and
    // the texture keeps the picture's size for drawing. Sources of 3, 4 or 5 bytes
    // per pixel go into A8R8G8B8/X8R8G8B8 (3 gets alpha 255, 5 drops the fifth
    // byte), 1 into L8; any other pairing is IDS_UNSUPPORTED_IMAGE_FORMAT.
    void Upload(const DeviceHandle& device, const BYTE* firstRow, int stride, int sourceBytesPerPixel,
                D3DFORMAT format, int width, int height, int levels);
    // The image, or the part of it inside the rectangle
    // (IDS_INVALID_IMAGE_RECT when the rectangle is not a non-empty part of
    // the image). CMYK32 is turned into RGB first; CMYKA40 and Binary are
    // IDS_UNSUPPORTED_IMAGE_FORMAT.
    void CreateFromImg(const DeviceHandle& device, const CImg& image, int levels);
    void CreateFromImgRect(const DeviceHandle& device, const CImg& image, const RECT& rect, int levels);
    // A 1 x 1 texture of an ARGB colour.
    void CreateSolid(const DeviceHandle& device, D3DCOLOR color);
    // An "IMAGE"-like resource decoded to RGBA32 and uploaded; the decoded
    // image is not kept.
    void CreateFromResource(const DeviceHandle& device, UINT id, const wchar_t* type, int levels);

private:
    ATL::CComPtr<IDirect3DTexture9> m_texture;
    int m_width = 0;
    int m_height = 0;
    int m_levels = 0;  // as requested: decides whether an upload re-creates
};

// Level 0 locked for writing (IDS_D3D_FAILED_LOCK_TEXTURE; E_INVALIDARG when
// empty). Unlock happens once: through Unlock, which reports a failure
// (IDS_D3D_FAILED_UNLOCK_TEXTURE), or when the lock goes, ignoring one so that
// an exception being unwound stays the one reported.
class CTextureLock
{
public:
    explicit CTextureLock(const CTexture& texture);
    ~CTextureLock();
    CTextureLock(const CTextureLock&) = delete;
    CTextureLock& operator=(const CTextureLock&) = delete;

    BYTE* GetBits() const { return static_cast<BYTE*>(m_locked.pBits); }
    int GetPitch() const { return m_locked.Pitch; }
    void Unlock();

private:
    IDirect3DTexture9* m_texture;  // null once unlocked
    D3DLOCKED_RECT m_locked = {};
};

}  // namespace dx

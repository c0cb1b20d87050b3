#pragma once

#include "render/textures/DxTexture.h"

#include <memory>
#include <vector>

class CImg;
class CImgLoader;

namespace dx {

// The loader of the program's pictures: RGBA32 only, so every resource
// texture is A8R8G8B8; no EXIF orientation.
std::unique_ptr<CImgLoader> CreateResourceImgLoader();

// An image and its texture on the current device. The image is the truth;
// the texture is made from it on the first GetTexture after it changed, so
// changing the image never touches the device.
class CImgTexture
{
public:
    // Decodes the resource (IDS_RESOURCE_DATA_MISSING when missing, the
    // loader's errors) and sets it as the image; a failure keeps the previous
    // image.
    void LoadResource(CImgLoader& loader, UINT id, const wchar_t* type);
    // Nothing for the same image; an empty one releases the texture at once.
    void SetImage(std::shared_ptr<CImg> image);
    // A new zeroed RGBA32 image of |width| x |height|, unless the image has
    // exactly this size already (false).
    bool Resize(int width, int height);
    // Uploads the image when it changed or has no texture yet; the texture
    // stays empty for an image without pixels. A failed upload keeps the
    // image marked as changed, so the next call tries again.
    const CTexture& GetTexture(const DeviceHandle& device);
    // Uploads another image into the texture, leaving the own image and the
    // mark alone.
    void UploadImg(const DeviceHandle& device, const CImg& image, int levels);
    void ReleaseTexture() { m_texture.Release(); }
    bool HasTexture() const { return !m_texture.IsEmpty(); }

    bool IsDirty() const { return m_dirty; }
    const std::shared_ptr<CImg>& GetImage() const { return m_image; }

private:
    bool m_dirty = false;
    std::shared_ptr<CImg> m_image;
    CTexture m_texture;
};

// Image textures loaded from consecutive resource ids.
class CImgTextureArray
{
public:
    // last - first + 1 elements (none when last < first), element i from
    // resource first + i; a failure leaves the elements before it loaded.
    void LoadResources(CImgLoader& loader, UINT first, UINT last, const wchar_t* type);
    // Every element back to no image and no texture; the elements stay.
    void ReleaseTextures();

    size_t GetSize() const { return m_items.size(); }
    CImgTexture& operator[](size_t i) { return m_items[i]; }
    const CImgTexture& operator[](size_t i) const { return m_items[i]; }

private:
    std::vector<CImgTexture> m_items;
};

}  // namespace dx

/*
 * Pairs an image in memory with a texture that is made from it on demand. SetImage and Resize only
 * replace the image and set the dirty mark; GetTexture does the upload when a device is at hand
 * and clears the mark. The array applies the same steps to a run of resource ids.
 */
#include "render/textures/ImgTexture.h"

#include "imaging/Img.h"
#include "imaging/WicImgLoader.h"

#include <cstdlib>
#include <utility>

namespace dx {

std::unique_ptr<CImgLoader> CreateResourceImgLoader()
{
    auto loader = std::make_unique<wic::CImgLoader>();
    loader->m_formats = ImgFormatBit(ImgFormat::RGBA32);
    loader->m_readOrientation = false;
    return loader;
}

void CImgTexture::LoadResource(CImgLoader& loader, UINT id, const wchar_t* type)
{
    SetImage(loader.LoadFromResource(MAKEINTRESOURCEW(id), type));
}

void CImgTexture::SetImage(std::shared_ptr<CImg> image)
{
    // Pointers are compared, not pixels: an image edited in place and set again is not uploaded
    // anew.
    if (image == m_image)
        return;
    m_image = std::move(image);
    if (m_image) {
        m_dirty = true;
    } else {
        m_dirty = false;
        m_texture.Release();
    }
}

bool CImgTexture::Resize(int width, int height)
{
    if (m_image && m_image->m_w == width && m_image->m_h == height)
        return false;
    m_image = std::make_shared<CImg>(ImgFormat::RGBA32, std::abs(width), std::abs(height));
    m_image->AllocBits();
    m_dirty = true;
    return true;
}

const CTexture& CImgTexture::GetTexture(const DeviceHandle& device)
{
    // The test for an empty texture brings it back after ReleaseTexture, which leaves the mark
    // unset.
    if (m_image && !m_image->IsEmpty() && (m_dirty || m_texture.IsEmpty())) {
        m_texture.CreateFromImg(device, *m_image, 1);
        m_dirty = false;
    }
    return m_texture;
}

// GetTexture goes on returning this picture until the own image is marked as changed or the
// texture is released.
void CImgTexture::UploadImg(const DeviceHandle& device, const CImg& image, int levels)
{
    m_texture.CreateFromImg(device, image, levels);
}

void CImgTextureArray::LoadResources(CImgLoader& loader, UINT first, UINT last, const wchar_t* type)
{
    // The ids are unsigned, so without the test first 5 and last 3 would ask for 4294967295
    // elements.
    m_items.resize(last < first ? 0 : last - first + 1);
    for (UINT i = 0; i < m_items.size(); ++i)
        m_items[i].LoadResource(loader, first + i, type);
}

void CImgTextureArray::ReleaseTextures()
{
    for (CImgTexture& item : m_items) {
        item.SetImage(nullptr);
        // SetImage returns early for an element without an image, whose texture may still be
        // filled through UploadImg.
        item.ReleaseTexture();
    }
}

void CTexture::CreateFromResource(const DeviceHandle& device, UINT id, const wchar_t* type, int levels)
{
    const std::unique_ptr<CImgLoader> loader = CreateResourceImgLoader();
    const std::shared_ptr<CImg> image = loader->LoadFromResource(MAKEINTRESOURCEW(id), type);
    CreateFromImg(device, *image, levels);
}

}  // namespace dx

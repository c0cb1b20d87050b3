/*
 * Hands out textures by index and keeps each one until a call asks for another size, level count
 * or format. Items are held by pointer, so growing the list leaves references returned earlier
 * valid.
 */
#include "render/textures/TexturePool.h"

namespace dx {

const CTexture& TexturePool::Get(const DeviceHandle& device, size_t index, D3DFORMAT format, int width,
                                 int height, int levels)
{
    while (m_items.size() <= index)
        m_items.push_back(std::make_shared<TexturePoolItem>());
    TexturePoolItem& item = *m_items[index];
    // The device is not compared: empty the pool before using another one.
    if (!item.m_texture.IsEmpty() && item.m_width == width && item.m_height == height &&
        item.m_levels == levels && item.m_format == format)
        return item.m_texture;
    item.m_texture.Release();
    item.m_texture.Create(device, format, width, height, levels, m_usage, m_pool);
    // Recorded only once Create has returned, so a failed request is not remembered as made.
    item.m_width = width;
    item.m_height = height;
    item.m_levels = levels;
    item.m_format = format;
    item.m_serial = ++m_lastSerial;
    return item.m_texture;
}

const TexturePoolItem* TexturePool::GetItem(size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

}  // namespace dx

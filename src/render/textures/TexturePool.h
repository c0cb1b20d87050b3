#pragma once

#include "render/textures/DxTexture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dx {

// One pooled texture with the request it was made for.
struct TexturePoolItem
{
    CTexture m_texture;
    int m_width = 0;
    int m_height = 0;
    int m_levels = 0;
    D3DFORMAT m_format = D3DFMT_UNKNOWN;
    // Another number for every texture the pool makes: a user that filled
    // one tells by it whether it is still the same. 0 before the first.
    uint64_t m_serial = 0;
};

// Textures by index, all of one usage and memory pool. The program's pool
// holds render targets in the default pool: 0 and 1 are the two pages of a
// transition, 2 the scene image of the scene filter.
class TexturePool
{
public:
    TexturePool(DWORD usage, D3DPOOL pool) : m_usage(usage), m_pool(pool) {}

    // The texture at index, made or re-made when the request changed
    // (IDS_D3D_FAILED_CREATE_TEXTURE).
    const CTexture& Get(const DeviceHandle& device, size_t index, D3DFORMAT format, int width, int height,
                        int levels);
    // Releases every item; a device reset needs the default pool empty.
    void Release() { m_items.clear(); }
    size_t GetSize() const { return m_items.size(); }
    // The item at index; null when there is none.
    const TexturePoolItem* GetItem(size_t index) const;

private:
    std::vector<std::shared_ptr<TexturePoolItem>> m_items;
    DWORD m_usage;
    D3DPOOL m_pool;
    uint64_t m_lastSerial = 0;
};

}  // namespace dx

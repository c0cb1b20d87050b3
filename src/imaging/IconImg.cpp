/*
 * Loads an icon resource at any asked size by picking the best stored size and scaling only when
 * that differs. The sizes are read from the group's directory, ChooseIconSize picks one, and
 * ReadIcon loads the icon at that size into an image. Choosing first means that scaling starts
 * from a stored size.
 */
#include "imaging/IconImg.h"

#include "atl/AtlModule.h"
#include "imaging/IconPixels.h"
#include "imaging/ImgPixelOps.h"

#include <algorithm>

namespace {

// The published layout of RT_GROUP_ICON: a 6-byte header whose third word is
// the entry count, then 14-byte entries starting with width and height
// (0 stands for 256).
constexpr DWORD kGroupHeaderSize = 6;
constexpr DWORD kGroupEntrySize = 14;

std::vector<SIZE> ReadIconGroupSizes(HMODULE module, LPCWSTR name)
{
    HRSRC resource = ::FindResourceW(module, name, RT_GROUP_ICON);
    const DWORD size = resource ? ::SizeofResource(module, resource) : 0;
    // Bytes 4 and 5 are read below, so a resource shorter than the header is treated as absent.
    HGLOBAL loaded = size >= kGroupHeaderSize ? ::LoadResource(module, resource) : nullptr;
    const auto* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!bytes)
        return {};
    // The count is little-endian and limited to the entries that fit: 34 bytes hold (34 - 6) / 14
    // = 2, even if the header claims 5.
    const DWORD count = std::min<DWORD>(bytes[4] | (bytes[5] << 8), (size - kGroupHeaderSize) / kGroupEntrySize);
    std::vector<SIZE> sizes;
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* entry = bytes + kGroupHeaderSize + i * kGroupEntrySize;
        sizes.push_back({entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256});
    }
    return sizes;
}

std::shared_ptr<CImg> ReadIcon(HMODULE module, LPCWSTR name, SIZE size)
{
    auto icon = static_cast<HICON>(::LoadImageW(module, name, IMAGE_ICON, size.cx, size.cy, LR_DEFAULTCOLOR));
    if (!icon)
        return nullptr;
    auto img = std::make_shared<CImg>(ImgFormat::RGBA32, size);
    // The buffer must exist before ReadIconPixels fills it with cx * cy * 4 bytes.
    img->AllocBits();
    const bool read = ReadIconPixels(icon, size.cx, size.cy, img->m_bits.data());
    ::DestroyIcon(icon);
    return read ? img : nullptr;
}

}  // namespace

SIZE ChooseIconSize(std::vector<SIZE> sizes, SIZE requested)
{
    if (sizes.empty())
        return {0, 0};
    auto area = [](const SIZE& s) { return static_cast<LONGLONG>(s.cx) * s.cy; };
    // Stable, so of two sizes with equal area the one listed first wins. With 16, 32 and 48
    // square, a request for 20 x 20 gets 32 and one for 64 x 64 gets 48.
    std::stable_sort(sizes.begin(), sizes.end(), [&](const SIZE& l, const SIZE& r) { return area(l) < area(r); });
    for (const SIZE& s : sizes)
        if (s.cx >= requested.cx && s.cy >= requested.cy)
            return s;
    return sizes.back();
}

std::shared_ptr<CImg> LoadIconImg(LPCWSTR name, int width, int height)
{
    const HMODULE module = ATL::_AtlBaseModule.GetResourceInstance();
    const SIZE requested = {width, height};
    const SIZE chosen = ChooseIconSize(ReadIconGroupSizes(module, name), requested);
    // Only an empty list gives a zero width, since a stored 0 was read as 256.
    if (chosen.cx == 0)
        return nullptr;
    std::shared_ptr<CImg> img = ReadIcon(module, name, chosen);
    if (!img || (chosen.cx == width && chosen.cy == height))
        return img;
    auto scaled = std::make_shared<CImg>(ImgFormat::RGBA32, width, height);
    ResizeImg(*scaled, *img, width, height, WICBitmapInterpolationModeFant);
    return scaled;
}

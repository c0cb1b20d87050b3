/*
 * Reads the directory of an icon group resource and picks the entry size that suits a wanted size.
 * Load must come first; it keeps pointers to the name and the resource memory, and the size
 * queries parse that memory anew at each call. Both searches rely on the ascending area order that
 * GetSizes produces.
 */
#include "uikit/drawing/IconGroup.h"

#include "imaging/IconBitmap.h"
#include "uikit/drawing/ResourceData.h"

#include <algorithm>

namespace {

// The icon-group directory: a 6-byte header whose third word is the entry
// count, then 14-byte entries starting with the width and height bytes.
constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 14;
constexpr size_t kCountOffset = 4;

// The directory stores 256 pixels as 0.
LONG EntryExtent(BYTE value)
{
    return value == 0 ? 256 : value;
}

LONG Area(const SIZE& size)
{
    return size.cx * size.cy;
}

}  // namespace

void CIconGroup::Clear()
{
    m_name = nullptr;
    m_data = nullptr;
    m_size = 0;
}

void CIconGroup::Load(const wchar_t* name)
{
    m_name = name;
    // Reset before the loader runs, so that if it throws the group offers no sizes instead of
    // those of the former group.
    m_data = nullptr;
    m_size = 0;
    m_data = static_cast<const BYTE*>(LoadResourceData(name, RT_GROUP_ICON, &m_size));
}

void CIconGroup::GetSizes(std::vector<SIZE>& sizes) const
{
    sizes.clear();
    if (!m_data || m_size < kHeaderSize)
        return;
    // The count is a little-endian word. In a resource of 48 bytes there is room for (48 - 6) / 14
    // = 3 entries, so a count of 5 is cut to 3.
    const size_t count = m_data[kCountOffset] | (m_data[kCountOffset + 1] << 8);
    // A count beyond the data would read past the resource.
    const size_t available = std::min(count, (m_size - kHeaderSize) / kEntrySize);
    for (size_t i = 0; i < available; ++i) {
        const BYTE* entry = m_data + kHeaderSize + i * kEntrySize;
        sizes.push_back({EntryExtent(entry[0]), EntryExtent(entry[1])});
    }
    // std::unique merges only neighbours, so the sort has to come first.
    std::stable_sort(sizes.begin(), sizes.end(), [](const SIZE& a, const SIZE& b) { return Area(a) < Area(b); });
    sizes.erase(std::unique(sizes.begin(), sizes.end(),
                            [](const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }),
                sizes.end());
}

SIZE CIconGroup::FindBestSize(SIZE wanted) const
{
    std::vector<SIZE> sizes;
    GetSizes(sizes);
    if (sizes.empty())
        return {0, 0};
    // With 16, 32 and 48 pixel icons, a wanted 40 x 40 stops at 48 and yields 32; 8 x 8 stops at
    // once and yields 16; 64 x 64 finds nothing beyond and yields 48.
    const auto beyond = std::find_if(sizes.begin(), sizes.end(),
                                     [&](const SIZE& size) { return size.cx > wanted.cx || size.cy > wanted.cy; });
    return beyond == sizes.begin() ? sizes.front() : *(beyond - 1);
}

bool CIconGroup::LoadBestFit(std::shared_ptr<Gdiplus::Bitmap>& holder, SIZE wanted) const
{
    const SIZE size = FindBestSize(wanted);
    if (size.cx < 1 || size.cy < 1)
        return false;
    // From here on holder is replaced even when loading fails; it is then empty and the result is
    // false.
    holder = LoadIconBitmap(m_name, size.cx, size.cy);
    return holder != nullptr;
}

SIZE CIconGroup::FindCoveringSize(SIZE wanted) const
{
    std::vector<SIZE> sizes;
    GetSizes(sizes);
    if (sizes.empty())
        return {0, 0};
    // With the same three icons, 40 x 40 yields 48, and 64 x 64 falls back to the last one, 48.
    const auto covering = std::find_if(sizes.begin(), sizes.end(),
                                       [&](const SIZE& size) { return size.cx >= wanted.cx && size.cy >= wanted.cy; });
    return covering == sizes.end() ? sizes.back() : *covering;
}

/*
 * Reads an icon's bitmaps through GetDIBits and settles the alpha of each pixel. A colour icon
 * with any alpha is kept as it is; otherwise alpha comes from the AND mask. A monochrome icon has
 * both images in its mask bitmap and is split in two. Small holder classes release the screen DC
 * and the bitmaps on every return path.
 */
#include "imaging/IconPixels.h"

#include <vector>

namespace {

class CScreenDC
{
public:
    CScreenDC() : m_dc(::GetDC(nullptr)) {}
    ~CScreenDC()
    {
        if (m_dc)
            ::ReleaseDC(nullptr, m_dc);
    }
    CScreenDC(const CScreenDC&) = delete;
    CScreenDC& operator=(const CScreenDC&) = delete;

    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

// Both bitmaps of an icon, deleted with the holder.
class CIconBitmaps
{
public:
    explicit CIconBitmaps(HICON icon) : m_valid(::GetIconInfo(icon, &m_info) != FALSE) {}
    ~CIconBitmaps()
    {
        if (!m_valid)
            return;
        if (m_info.hbmColor)
            ::DeleteObject(m_info.hbmColor);
        if (m_info.hbmMask)
            ::DeleteObject(m_info.hbmMask);
    }
    CIconBitmaps(const CIconBitmaps&) = delete;
    CIconBitmaps& operator=(const CIconBitmaps&) = delete;

    bool IsValid() const { return m_valid; }
    HBITMAP Color() const { return m_info.hbmColor; }
    HBITMAP Mask() const { return m_info.hbmMask; }

private:
    // Must stay declared before m_valid: members are initialised in this order, and m_valid's
    // initialiser calls GetIconInfo, which fills this in. The other way round, the handles would
    // be zeroed after the call and leak.
    ICONINFO m_info = {};
    bool m_valid;
};

// rows x width pixels of the bitmap as top-down 32-bit rows.
bool ReadRows(HDC dc, HBITMAP bitmap, int width, int rows, DWORD* out)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks GetDIBits for top-down rows.
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // GetDIBits returns the number of lines copied, 0 on failure, so a partial read also counts as
    // failed.
    return ::GetDIBits(dc, bitmap, 0, rows, out, &info, DIB_RGB_COLORS) >= rows;
}

bool HasAlpha(const DWORD* pixels, size_t count)
{
    // One pixel with a non-zero top byte is enough for the whole image to count as having alpha.
    for (size_t i = 0; i < count; ++i)
        if (pixels[i] >> 24)
            return true;
    return false;
}

// Black in the AND mask marks the icon's own pixels.
void ApplyMask(DWORD* pixels, const DWORD* mask, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFF) | ((mask[i] & 0x00FFFFFF) ? 0 : 0xFF000000);
}

}  // namespace

bool ReadIconPixels(HICON icon, int width, int height, BYTE* out)
{
    if (width <= 0 || height <= 0)
        return false;
    const CIconBitmaps bitmaps(icon);
    const CScreenDC dc;
    if (!bitmaps.IsValid() || !dc.Get())
        return false;
    const size_t count = static_cast<size_t>(width) * height;
    auto* pixels = reinterpret_cast<DWORD*>(out);
    if (!bitmaps.Color()) {
        // A monochrome icon: the AND mask above the XOR image in one bitmap.
        std::vector<DWORD> both(count * 2);
        if (!ReadRows(dc.Get(), bitmaps.Mask(), width, height * 2, both.data()))
            return false;
        // For a 32 x 32 icon, both holds 2048 pixels: the first 1024 are the mask and the image
        // starts at 1024.
        std::copy(both.begin() + count, both.end(), pixels);
        ApplyMask(pixels, both.data(), count);
        return true;
    }
    if (!ReadRows(dc.Get(), bitmaps.Color(), width, height, pixels))
        return false;
    if (HasAlpha(pixels, count))
        return true;
    std::vector<DWORD> mask(count);
    if (!bitmaps.Mask() || !ReadRows(dc.Get(), bitmaps.Mask(), width, height, mask.data()))
        return false;
    ApplyMask(pixels, mask.data(), count);
    return true;
}

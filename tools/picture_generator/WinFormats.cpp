/*
 * Builds each output file in memory as a little-endian byte string, then writes it to disk in one
 * go. Icon images and plain bitmaps share the same header and pixel writers; an icon adds a
 * doubled header height and a mask after its pixels. Fields are appended in file order and never
 * patched afterwards, so any size must be known, or its data complete, before the field that holds
 * it is written.
 */
#include "WinFormats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

class CBytes
{
public:
    void U8(unsigned v) { m_data.push_back(static_cast<unsigned char>(v)); }
    void U16(unsigned v) { U8(v & 0xFF), U8(v >> 8 & 0xFF); }
    void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void Append(const CBytes& other) { m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end()); }
    size_t Size() const { return m_data.size(); }

    bool Save(const std::wstring& path) const
    {
        // Binary mode keeps a 0x0A byte in the pixels from being expanded to 0x0D 0x0A.
        FILE* file = _wfopen(path.c_str(), L"wb");
        if (!file)
            return false;
        const bool written = std::fwrite(m_data.data(), 1, m_data.size(), file) == m_data.size();
        // Buffered data may reach the disk only at the close, so a failed close counts as a failed
        // write.
        return std::fclose(file) == 0 && written;
    }

private:
    std::vector<unsigned char> m_data;
};

unsigned Byte(double v)
{
    // Clamping comes first so that out-of-range channels saturate instead of wrapping in U8; 0.5
    // gives 127.5, which rounds to 128.
    return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// BITMAPINFOHEADER; an icon image states twice its height (colour and mask).
void InfoHeader(CBytes& out, const CCanvas& image, int heightFactor, uint32_t imageSize)
{
    out.U32(40);
    out.U32(static_cast<uint32_t>(image.Width()));
    out.U32(static_cast<uint32_t>(image.Height() * heightFactor));
    out.U16(1);
    out.U16(32);
    out.U32(0);  // BI_RGB
    out.U32(imageSize);
    out.U32(0), out.U32(0), out.U32(0), out.U32(0);
}

// Bottom-up BGRA rows.
void Pixels(CBytes& out, const CCanvas& image)
{
    for (int y = image.Height() - 1; y >= 0; --y)
        for (int x = 0; x < image.Width(); ++x) {
            const CColor& c = image.Get(x, y);
            out.U8(Byte(c.b)), out.U8(Byte(c.g)), out.U8(Byte(c.r)), out.U8(Byte(c.a));
        }
}

// The AND mask: set where the pixel is fully transparent; rows padded to 32 bits.
void Mask(CBytes& out, const CCanvas& image)
{
    // Width 33 gives 64 / 32 * 4 = 8 bytes a row, width 16 gives 4.
    const int rowBytes = (image.Width() + 31) / 32 * 4;
    for (int y = image.Height() - 1; y >= 0; --y)
        for (int b = 0; b < rowBytes; ++b) {
            unsigned bits = 0;
            for (int i = 0; i < 8; ++i) {
                const int x = b * 8 + i;
                // Tests the rounded alpha, so the mask agrees with the byte that Pixels stores.
                // Padding columns past the width stay 0.
                if (x < image.Width() && Byte(image.Get(x, y).a) == 0)
                    bits |= 0x80u >> i;
            }
            out.U8(bits);
        }
}

}  // namespace

bool SaveIconGroup(const std::wstring& folder, int id, unsigned firstImage, const std::vector<CCanvas>& images)
{
    const std::wstring stem = L"ico" + std::to_wstring(id);
    CBytes group;
    group.U16(0), group.U16(1), group.U16(static_cast<unsigned>(images.size()));
    std::string script;
    for (size_t i = 0; i < images.size(); ++i) {
        const CCanvas& image = images[i];
        CBytes entry;
        InfoHeader(entry, image, 2, 0);
        Pixels(entry, image);
        Mask(entry, image);
        const std::wstring file = stem + L"_" + std::to_wstring(i + 1) + L".dib";
        if (!entry.Save(folder + L"/" + file))
            return false;
        const unsigned imageId = firstImage + static_cast<unsigned>(i);
        // The directory has one byte per dimension, in which 0 stands for 256.
        group.U8(image.Width() >= 256 ? 0 : static_cast<unsigned>(image.Width()));
        group.U8(image.Height() >= 256 ? 0 : static_cast<unsigned>(image.Height()));
        group.U8(0), group.U8(0), group.U16(1), group.U16(32);
        // Counts header, pixels and mask, so it has to follow all three writers.
        group.U32(static_cast<uint32_t>(entry.Size()));
        group.U16(imageId);
        // Type 3 is RT_ICON and 14, below, RT_GROUP_ICON. File names carry no folder; their
        // characters are all ASCII, so narrowing them loses nothing.
        script += std::to_string(imageId) + " 3 \"" + std::string(file.begin(), file.end()) + "\"\n";
    }
    script += std::to_string(id) + " 14 \"" + std::string(stem.begin(), stem.end()) + ".grp\"\n";
    CBytes scriptBytes;
    for (char c : script)
        scriptBytes.U8(static_cast<unsigned char>(c));
    return group.Save(folder + L"/" + stem + L".grp") && scriptBytes.Save(folder + L"/" + stem + L".rc");
}

bool SaveBmp(const std::wstring& path, const CCanvas& image)
{
    // Rows of 4-byte pixels are already 32-bit aligned and need no padding: 16 x 16 gives 1024
    // bytes and a file of 1078.
    const uint32_t pixelBytes = static_cast<uint32_t>(image.Width()) * image.Height() * 4;
    CBytes out;
    out.U8('B'), out.U8('M');
    out.U32(14 + 40 + pixelBytes);
    out.U32(0);
    out.U32(14 + 40);
    InfoHeader(out, image, 1, pixelBytes);
    Pixels(out, image);
    return out.Save(path);
}

/*
 * Builds device-independent bitmaps and works on their pixels in place. Create writes the header
 * block first, and CreateBits then sizes the rows from that header, so the order of the two
 * matters; the packed variant makes both at once. The size, stride and offset getters read the
 * header anew at each call and return 0 without one. Pixel operations on a rectangle go through
 * one row walker, which hides whether rows are stored bottom-up or top-down. Header and rows are
 * held by plain pointers whose release depends on the class, so each destructor must leave null
 * what the base may not free.
 */
#include "imaging/Dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD kV5HeaderSize = sizeof(BITMAPV5HEADER);
constexpr DWORD kProfileEmbedded = 0x4D424544;  // 'MBED'
constexpr DWORD kColorSpaceSrgb = 0x73524742;   // 'sRGB'

// Every header kind here starts with the BITMAPINFOHEADER fields, so biSize alone tells whether
// the V5 fields exist behind them; null for a shorter header.
const BITMAPV5HEADER* AsV5(const BITMAPINFOHEADER& header)
{
    return header.biSize >= kV5HeaderSize ? reinterpret_cast<const BITMAPV5HEADER*>(&header) : nullptr;
}

UINT32 AbsHeight(LONG height)
{
    // Negated as unsigned, so that the lowest LONG gives 2147483648 instead of a signed overflow.
    return height < 0 ? 0u - static_cast<UINT32>(height) : static_cast<UINT32>(height);
}

// The rectangle clipped to the picture, with its rows from the top.
template <class TRow>
void ForEachRectRow(const CDib& dib, const RECT& rect, TRow row)
{
    const LONG left = std::max<LONG>(rect.left, 0);
    const LONG right = std::min<LONG>(rect.right, dib.GetWidth());
    const LONG top = std::max<LONG>(rect.top, 0);
    const LONG bottom = std::min<LONG>(rect.bottom, static_cast<LONG>(AbsHeight(dib.GetHeight())));
    if (!dib.GetBits() || left >= right || top >= bottom)
        return;
    // The step is negative for bottom-up rows: with 10 rows of 40 bytes the top row lies at 360,
    // and row 3 of the picture at 360 - 3 * 40 = 240.
    ptrdiff_t step = 0;
    BYTE* at = dib.GetTopRow(step) + step * top;
    for (LONG y = top; y < bottom; ++y, at += step)
        row(at, left, right);
}

}  // namespace

UINT32 CalcDibStride(int bitCount, int width)
{
    // 5 pixels of 24 bits are 15 bytes, padded to 16; 33 pixels of 1 bit round up to 5 bytes,
    // padded to 8.
    const UINT32 rowBytes = (static_cast<UINT32>(bitCount) * static_cast<UINT32>(width) + 7) / 8;
    return (rowBytes + 3) & ~3u;
}

UINT32 GetDibColorCount(const BITMAPINFOHEADER& header)
{
    if (header.biCompression == BI_BITFIELDS)
        return 3;
    if (header.biBitCount > 8)
        return 0;
    return header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount;
}

UINT32 GetDibBitsOffset(const BITMAPINFOHEADER& header)
{
    // Table entries and masks both take 4 bytes. A 40-byte header with 8 bits and biClrUsed 0 has
    // 256 entries, so its table ends at 40 + 1024 = 1064.
    const UINT32 tableEnd = header.biSize + 4 * GetDibColorCount(header);
    // A profile counts only when it sits between the table and the rows; one
    // stored behind the rows is not part of the header block.
    const BITMAPV5HEADER* v5 = AsV5(header);
    if (v5 && v5->bV5ProfileData != 0 && v5->bV5ProfileData == tableEnd)
        return tableEnd + v5->bV5ProfileSize;
    return tableEnd;
}

// Frees with std::free, so a subclass whose header or rows come from elsewhere must have nulled
// those pointers in its own destructor, which runs before this one.
CDib::~CDib()
{
    CDib::Free();
    CDib::FreeBits();
}

// The rule of GetDibColorCount for a header not yet written: Create needs the count to size the
// block. The two must agree, or the table's end would be computed differently later.
UINT32 CDib::CalcColorCount(int bitCount, UINT32 colorCount, DWORD compression)
{
    if (compression == BI_BITFIELDS)
        return 3;
    if (bitCount > 8)
        return 0;
    return colorCount ? colorCount : 1u << bitCount;
}

// Expects a zeroed block with room for header and table, as it leaves the fields it does not name
// untouched. colorCount must already have gone through CalcColorCount.
void CDib::InitHeader(BYTE* block, DWORD headerSize, int width, int height, int bitCount,
                      UINT32 colorCount, DWORD compression, DWORD profileSize)
{
    auto& header = *reinterpret_cast<BITMAPINFOHEADER*>(block);
    header.biSize = headerSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = compression;
    header.biClrUsed = colorCount;
    header.biClrImportant = colorCount;
    if (headerSize >= kV5HeaderSize) {
        auto& v5 = *reinterpret_cast<BITMAPV5HEADER*>(block);
        if (profileSize) {
            v5.bV5ProfileSize = profileSize;
            // Right behind the table, the one place where GetDibBitsOffset counts the profile as
            // part of the header block.
            v5.bV5ProfileData = kV5HeaderSize + 4 * colorCount;
            v5.bV5CSType = kProfileEmbedded;
        } else {
            v5.bV5CSType = kColorSpaceSrgb;
        }
    }
    // GetImageSize trusts biSizeImage for anything but BI_RGB, so it has to be filled in here; for
    // BI_RGB it stays 0 and the size is computed.
    if (compression == BI_BITFIELDS)
        header.biSizeImage = CalcDibStride(bitCount, width) * AbsHeight(height);
    // A full 8-bit table starts as a grey ramp, so a DIB made without colours of its own is
    // greyscale; CreateFromHeader overwrites it when it has a table to copy.
    if (bitCount == 8 && colorCount == 256) {
        auto* table = reinterpret_cast<RGBQUAD*>(block + headerSize);
        for (UINT32 i = 0; i < 256; ++i) {
            const BYTE grey = static_cast<BYTE>(i * 255 / 255);
            table[i] = RGBQUAD{grey, grey, grey, 255};
        }
    }
}

bool CDib::Create(DWORD headerSize, int width, int height, int bitCount, UINT32 colorCount,
                  DWORD compression, DWORD profileSize)
{
    Free();
    colorCount = CalcColorCount(bitCount, colorCount, compression);
    m_header = static_cast<BYTE*>(std::calloc(1, headerSize + 4 * colorCount + profileSize));
    if (!m_header)
        return false;
    InitHeader(m_header, headerSize, width, height, bitCount, colorCount, compression, profileSize);
    return true;
}

bool CDib::CreateInfoHeader(int width, int height, int bitCount, UINT32 colorCount, DWORD compression)
{
    return Create(sizeof(BITMAPINFOHEADER), width, height, bitCount, colorCount, compression, 0);
}

// The source's table or masks must follow its header in memory. No profile is taken over, so a
// copy with a V5 header is marked sRGB. At another depth the compression becomes BI_RGB and the
// colour count the default: 32 bits to 8 gives 256 greys.
bool CDib::CreateFromHeader(SIZE size, int bitCount, const BITMAPINFOHEADER& header)
{
    const int bits = bitCount ? bitCount : header.biBitCount;
    const bool sameDepth = bits == header.biBitCount;
    const UINT32 colors = sameDepth ? GetDibColorCount(header) : 0;
    const DWORD compression = sameDepth ? header.biCompression : BI_RGB;
    if (!Create(header.biSize, size.cx, size.cy, bits, colors, compression, 0))
        return false;
    if (!sameDepth)
        return true;
    std::memcpy(m_header + header.biSize, reinterpret_cast<const BYTE*>(&header) + header.biSize,
                4 * static_cast<size_t>(GetColorCount()));
    // A V5 header also holds masks within itself, which InitHeader leaves at 0.
    if (const BITMAPV5HEADER* v5 = AsV5(header)) {
        auto& target = *reinterpret_cast<BITMAPV5HEADER*>(m_header);
        target.bV5RedMask = v5->bV5RedMask;
        target.bV5GreenMask = v5->bV5GreenMask;
        target.bV5BlueMask = v5->bV5BlueMask;
        target.bV5AlphaMask = v5->bV5AlphaMask;
    }
    return true;
}

void CDib::Free()
{
    std::free(m_header);
    m_header = nullptr;
}

bool CDib::CreateBits()
{
    FreeBits();
    if (!m_header)
        return false;
    // At least one byte, since malloc(0) may return null, which would pass for a failure. The rows
    // are not cleared.
    m_bits = static_cast<BYTE*>(std::malloc(std::max<UINT32>(GetImageSize(), 1)));
    return m_bits != nullptr;
}

void CDib::FreeBits()
{
    std::free(m_bits);
    m_bits = nullptr;
}

const RGBQUAD* CDib::GetColorTable() const
{
    return m_header ? reinterpret_cast<const RGBQUAD*>(m_header + GetHeader()->biSize) : nullptr;
}

UINT32 CDib::GetColorCount() const
{
    return m_header ? GetDibColorCount(*GetHeader()) : 0;
}

UINT32 CDib::GetStride() const
{
    return m_header ? CalcDibStride(GetHeader()->biBitCount, GetHeader()->biWidth) : 0;
}

UINT32 CDib::GetImageSize() const
{
    if (!m_header)
        return 0;
    if (GetHeader()->biCompression != BI_RGB)
        return GetHeader()->biSizeImage;
    return GetStride() * AbsHeight(GetHeader()->biHeight);
}

UINT32 CDib::GetBitsOffset() const
{
    return m_header ? GetDibBitsOffset(*GetHeader()) : 0;
}

int CDib::GetWidth() const
{
    return m_header ? GetHeader()->biWidth : 0;
}

int CDib::GetHeight() const
{
    return m_header ? GetHeader()->biHeight : 0;
}

BYTE* CDib::GetTopRow(ptrdiff_t& step) const
{
    // Signed, so that the step can be negated for bottom-up rows, whose top row is the last in
    // memory.
    const ptrdiff_t stride = GetStride();
    if (GetHeight() < 0 || !m_bits) {
        step = stride;
        return m_bits;
    }
    step = -stride;
    return m_bits + stride * (GetHeight() - 1);
}

void CDib::ClearBits()
{
    if (m_bits)
        std::memset(m_bits, 0, GetImageSize());
}

void CDib::ClearRect(const RECT& rect)
{
    const int bitCount = m_header ? GetHeader()->biBitCount : 0;
    ForEachRectRow(*this, rect, [bitCount](BYTE* row, LONG left, LONG right) {
        // Below 8 bits per pixel the range widens to whole bytes: at 1 bit, pixels 3 to 9 clear
        // bytes 0 and 1, hence pixels 0 to 15.
        const size_t begin = static_cast<size_t>(left) * bitCount / 8;
        const size_t end = (static_cast<size_t>(right) * bitCount + 7) / 8;
        std::memset(row + begin, 0, end - begin);
    });
}

void CDib::FillRect32(const RECT& rect, UINT32 value)
{
    if (!m_header || GetHeader()->biBitCount != 32)
        return;
    ForEachRectRow(*this, rect, [value](BYTE* row, LONG left, LONG right) {
        auto* pixel = reinterpret_cast<UINT32*>(row) + left;
        std::fill(pixel, pixel + (right - left), value);
    });
}

// Alpha itself is kept, so a second call over the same pixels would darken them again: 200 at
// alpha 128 becomes 100, then 50.
void CDib::BlendRect(const RECT& rect)
{
    if (!m_bits || GetHeader()->biBitCount != 32)
        return;
    ForEachRectRow(*this, rect, [](BYTE* row, LONG left, LONG right) {
        for (LONG x = left; x < right; ++x) {
            BYTE* pixel = row + 4 * x;
            const UINT alpha = pixel[3];
            if (alpha == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<BYTE>(pixel[c] * alpha / 255);
        }
    });
}

void CDib::FlattenAlpha(COLORREF background)
{
    if (!m_bits)
        return;
    // In the order of the bytes in memory: blue, green, red.
    const UINT back[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
    const UINT32 stride = GetStride();
    const UINT32 height = AbsHeight(GetHeight());
    for (UINT32 y = 0; y < height; ++y) {
        BYTE* pixel = m_bits + static_cast<size_t>(stride) * y;
        for (int x = 0; x < GetWidth(); ++x, pixel += 4) {
            const UINT alpha = pixel[3];
            if (alpha == 255)
                continue;
            // Takes colours not yet premultiplied. At alpha 128, 200 over a background of 50 gives
            // 100 + 24 = 124; both divisions round down, so the sum cannot pass 255.
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<BYTE>(alpha * pixel[c] / 255 + (255 - alpha) * back[c] / 255);
            pixel[3] = 255;
        }
    }
}

// The rows belong to the GDI bitmap; FreeBits nulls m_bits so that the base does not pass them to
// std::free.
CDibSection::~CDibSection()
{
    CDib::Free();
    CDibSection::FreeBits();
}

bool CDibSection::CreateBits()
{
    FreeBits();
    if (!m_header)
        return false;
    void* bits = nullptr;
    // With DIB_RGB_COLORS the colours come from the table behind the header, so no device context
    // is needed.
    m_bitmap = ::CreateDIBSection(nullptr, GetInfo(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap)
        return false;
    m_bits = static_cast<BYTE*>(bits);
    return true;
}

// Deleting the bitmap releases its rows too. It must not be selected into a device context at that
// time, or GDI will not delete it.
void CDibSection::FreeBits()
{
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
}

CPackedDib::~CPackedDib()
{
    CPackedDib::Free();
}

// A 10 by 10 picture at 8 bits under a 40-byte header takes 40 + 1024 + 10 * 12 = 1184 bytes, its
// rows starting at 1064. Only the part before the rows is zeroed. Other compressions are refused
// before Free, so the old picture survives that call.
bool CPackedDib::Create(DWORD headerSize, int width, int height, int bitCount, UINT32 colorCount,
                        DWORD compression, DWORD profileSize)
{
    if (compression != BI_RGB)
        return false;
    Free();
    colorCount = CalcColorCount(bitCount, colorCount, compression);
    const SIZE_T headerPart = headerSize + 4 * colorCount + profileSize;
    const SIZE_T bytes = headerPart + static_cast<SIZE_T>(CalcDibStride(bitCount, width)) * AbsHeight(height);
    if (!m_memory.Alloc(bytes, GMEM_MOVEABLE))
        return false;
    // The lock is held until Free, as m_header and m_bits point into a movable block.
    auto* block = static_cast<BYTE*>(::GlobalLock(m_memory.Get()));
    if (!block) {
        m_memory.Free();
        return false;
    }
    std::memset(block, 0, headerPart);
    InitHeader(block, headerSize, width, height, bitCount, colorCount, compression, profileSize);
    m_header = block;
    m_bits = block + headerPart;
    return true;
}

// m_header is set only while the block is locked, so it tells whether there is a lock to undo.
void CPackedDib::Free()
{
    if (m_header)
        ::GlobalUnlock(m_memory.Get());
    m_memory.Free();
    m_header = nullptr;
    m_bits = nullptr;
}

void CDib::SetAlphaFrame(BYTE interiorAlpha, BYTE frameAlpha, int left, int top, int right, int bottom)
{
    if (!m_bits || GetHeader()->biBitCount != 32)
        return;
    const int width = GetWidth();
    const int height = std::abs(GetHeader()->biHeight);
    const UINT32 stride = GetStride();
    // Widths that just meet leave no interior: 5 and 5 on a width of 10 make every pixel frame.
    // With 2 on each side of 10 by 10, the middle 6 by 6 get the interior alpha.
    const bool hasInterior = left + right < width && top + bottom < height;
    // Bottom-up: the picture's top rows are the last ones in memory.
    for (int row = 0; row < height; ++row) {
        BYTE* pixel = m_bits + static_cast<size_t>(row) * stride;
        const bool frameRow = !hasInterior || row < bottom || row >= height - top;
        for (int x = 0; x < width; ++x, pixel += 4) {
            const bool frame = frameRow || x < left || x >= width - right;
            pixel[3] = frame ? frameAlpha : interiorAlpha;
        }
    }
}

// Both calls are virtual, so a CDibSection gets its rows from GDI here. The positive height makes
// them bottom-up.
bool CDib::Create32(int width, int height)
{
    return Create(sizeof(BITMAPV5HEADER), width, height, 32, 0, BI_RGB, 0) && CreateBits();
}

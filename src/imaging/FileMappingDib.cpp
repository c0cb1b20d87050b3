/*
 * Lays a packed DIB out in a shared file mapping, or adopts one that lies in a mapping from
 * elsewhere. Attach checks a foreign header with MeasureForeignDib before it takes the handle;
 * Create and CreateBits build a picture of our own and call Reserve when the mapping is too small.
 * Header and rows sit in one view, so m_header and m_bits act as two holds on it. Free and
 * FreeBits drop one hold each, and the mapping goes once both are null.
 */
#include "imaging/FileMappingDib.h"

#include "foundation/FileMapping.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

UINT64 Stride64(int bitCount, int width)
{
    // Bits round up to bytes, then bytes to a multiple of 4: 5 pixels of 24 bits are 120 bits, 15
    // bytes, stride 16.
    const UINT64 rowBytes = (static_cast<UINT64>(bitCount) * static_cast<UINT64>(width) + 7) / 8;
    return (rowBytes + 3) & ~UINT64{3};
}

UINT64 AbsHeight64(LONG height)
{
    // Negating in unsigned 64 bits turns -2 into 2 and even LONG_MIN into 2147483648, which a LONG
    // cannot hold.
    return height < 0 ? 0 - static_cast<UINT64>(static_cast<INT64>(height)) : static_cast<UINT64>(height);
}

bool IsKnownBitCount(WORD bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

bool MeasureForeignDib(const BITMAPINFOHEADER& header, UINT64& infoSize, UINT64& bitsSize)
{
    const WORD bits = header.biBitCount;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0
        || header.biHeight == INT_MIN || !IsKnownBitCount(bits))
        return false;
    if (header.biCompression == BI_BITFIELDS ? bits != 16 && bits != 32 : header.biCompression != BI_RGB)
        return false;
    if (bits <= 8 && header.biClrUsed > (1u << bits))
        return false;
    UINT64 tableEnd = UINT64{header.biSize} + 4 * UINT64{GetDibColorCount(header)};
    if (header.biSize >= sizeof(BITMAPV5HEADER)) {
        const auto& v5 = reinterpret_cast<const BITMAPV5HEADER&>(header);
        // The profile counts only when it starts right behind the colour table; one placed
        // elsewhere adds nothing to infoSize.
        if (v5.bV5ProfileData != 0 && v5.bV5ProfileData == tableEnd)
            tableEnd += v5.bV5ProfileSize;
    }
    infoSize = tableEnd;
    // Width and height fit in 31 bits, so even at 32 bits a pixel the product stays below 2^64.
    bitsSize = Stride64(bits, header.biWidth) * AbsHeight64(header.biHeight);
    if (header.biCompression != BI_RGB && header.biSizeImage > bitsSize)
        bitsSize = header.biSizeImage;
    // A header is refused when the 64-bit sum and GetDibBitsOffset place the rows differently.
    return infoSize == GetDibBitsOffset(header);
}

CFileMappingDib::~CFileMappingDib()
{
    // The base destructor runs later and would otherwise see pointers into an unmapped view.
    m_header = nullptr;
    m_bits = nullptr;
    ReleaseMapping();
}

void CFileMappingDib::ReleaseMapping()
{
    if (m_view)
        ::UnmapViewOfFile(m_view);
    m_view = nullptr;
    if (m_mapping)
        ::CloseHandle(m_mapping);
    m_mapping = nullptr;
    m_mappingSize = 0;
    m_headerOffset = 0;
}

void CFileMappingDib::ReleaseIfUnused()
{
    if (!m_header && !m_bits)
        ReleaseMapping();
}

bool CFileMappingDib::Attach(HANDLE mapping, UINT64 size, UINT32 offset)
{
    Free();
    FreeBits();
    void* view = MapWholeView(mapping);
    const UINT64 extent = GetViewExtent(view);
    UINT64 infoSize = 0;
    UINT64 bitsSize = 0;
    BYTE* header = static_cast<BYTE*>(view) + offset;
    // Nothing of the header is read before the view is known to hold it.
    const bool fits = size <= extent && UINT64{offset} + sizeof(BITMAPINFOHEADER) <= size
                      && MeasureForeignDib(*reinterpret_cast<BITMAPINFOHEADER*>(header), infoSize, bitsSize)
                      && UINT64{offset} + infoSize <= size && bitsSize <= size - offset - infoSize;
    // The test compares bitsSize with the bytes left instead of adding it to the offset, since a
    // sum close to 2^64 could wrap.
    if (!fits) {
        ::UnmapViewOfFile(view);
        return false;
    }
    m_mapping = mapping;
    m_view = view;
    m_mappingSize = size;
    m_headerOffset = offset;
    m_header = header;
    m_bits = header + infoSize;
    return true;
}

bool CFileMappingDib::Create(DWORD headerSize, int width, int height, int bitCount, UINT32 colorCount,
                             DWORD compression, DWORD profileSize)
{
    colorCount = CalcColorCount(bitCount, colorCount, compression);
    const UINT64 infoSize = UINT64{headerSize} + 4 * UINT64{colorCount} + profileSize;
    // Room for the rows is counted in already, so that after a Reserve here CreateBits need not
    // move the header again.
    const UINT64 needed = infoSize + Stride64(bitCount, width) * AbsHeight64(height);
    m_header = nullptr;
    if (m_mappingSize < needed + kSizedMappingHead)
        Reserve(needed);
    if (!m_view)
        return false;
    m_header = static_cast<BYTE*>(m_view) + m_headerOffset;
    std::memset(m_header, 0, static_cast<size_t>(infoSize));
    InitHeader(m_header, headerSize, width, height, bitCount, colorCount, compression, profileSize);
    return true;
}

void CFileMappingDib::Free()
{
    m_header = nullptr;
    ReleaseIfUnused();
}

bool CFileMappingDib::CreateBits()
{
    if (!m_header)
        return false;
    const UINT64 infoSize = GetBitsOffset();
    const UINT64 bitsSize = GetImageSize();
    if (m_headerOffset + infoSize + bitsSize <= m_mappingSize) {
        m_bits = m_header + infoSize;
        return true;
    }
    if (m_headerOffset + infoSize > m_mappingSize)
        return false;
    // A larger mapping replaces this one: the header block moves with it.
    const std::vector<BYTE> saved(m_header, m_header + infoSize);
    Reserve(infoSize + bitsSize);
    m_header = static_cast<BYTE*>(m_view) + m_headerOffset;
    std::memcpy(m_header, saved.data(), saved.size());
    m_bits = m_header + infoSize;
    return true;
}

void CFileMappingDib::FreeBits()
{
    m_bits = nullptr;
    ReleaseIfUnused();
}

bool CFileMappingDib::Reserve(UINT64 n)
{
    if (m_mappingSize >= n + kSizedMappingHead)
        return false;
    // Both pointers pointed into the old view.
    m_header = nullptr;
    m_bits = nullptr;
    if (m_view)
        UnmapView(m_view);
    // Zero until the new mapping is ready, so a throw on the way leaves no size that promises
    // room.
    m_mappingSize = 0;
    CreateSharedMapping(m_mapping, n + kSizedMappingHead);
    m_view = MapWholeView(m_mapping);
    const UINT64 size = n + kSizedMappingHead;
    // The size field at the front counts itself: it holds n plus kSizedMappingHead, and the DIB
    // starts behind that head.
    std::memcpy(m_view, &size, sizeof(size));
    m_mappingSize = size;
    m_headerOffset = static_cast<UINT32>(kSizedMappingHead);
    return true;
}

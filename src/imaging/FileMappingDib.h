#pragma once

#include "imaging/Dib.h"

#include <windows.h>

// Sizes of a packed DIB from a header that came from outside, in 64 bits.
// False when the header is not one the pixel code reads: width not above 0,
// height 0 or INT_MIN, a bit count other than 1, 4, 8, 16, 24 or 32, more
// colours than the bit count has, a compression other than BI_RGB or
// BI_BITFIELDS (16 and 32 bits only), a header size below 40. bitsSize
// covers the rows (and a larger biSizeImage of a compressed header).
bool MeasureForeignDib(const BITMAPINFOHEADER& header, UINT64& infoSize, UINT64& bitsSize);

// A DIB whose header and rows live in a pagefile-backed sized mapping (see
// FileMapping.h): the picture the plug-in server decoded is used where it
// lies, and one of our own can be laid out in a mapping of ours. The mapping
// and its view go together, when neither the header nor the rows are held
// any longer.
class CFileMappingDib : public CDib
{
public:
    CFileMappingDib() = default;
    ~CFileMappingDib() override;

    // Takes over the mapping of size bytes with the header at offset: false
    // when the view cannot hold a readable header, its BITMAPINFO part and its
    // rows; the handle then still belongs to the caller. Throws
    // IDS_FAILED_MAP_VIEW_FILE.
    bool Attach(HANDLE mapping, UINT64 size, UINT32 offset);

    bool Create(DWORD headerSize, int width, int height, int bitCount, UINT32 colorCount, DWORD compression,
                DWORD profileSize) override;
    void Free() override;
    bool CreateBits() override;
    void FreeBits() override;

    // Replaces the mapping by one with room for n bytes behind the size
    // field, unless it has that room already; true when it replaced it.
    bool Reserve(UINT64 n);

    HANDLE GetMapping() const { return m_mapping; }
    UINT64 GetMappingSize() const { return m_mappingSize; }

private:
    void ReleaseIfUnused();
    void ReleaseMapping();

    UINT32 m_headerOffset = 0;
    UINT64 m_mappingSize = 0;
    HANDLE m_mapping = nullptr;
    void* m_view = nullptr;
};

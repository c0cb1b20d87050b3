#pragma once

#include <windows.h>

#include "imaging/GlobalMemory.h"

// Row length of a DIB: whole bytes, padded to 4.
UINT32 CalcDibStride(int bitCount, int width);

// Colours in the table of a header: 3 masks for BI_BITFIELDS, none above
// 8 bits, else biClrUsed or 2 to the bit count.
UINT32 GetDibColorCount(const BITMAPINFOHEADER& header);

// Bytes from the start of a packed DIB to its rows: header, colour table or
// masks, and an embedded profile that sits right behind the table.
UINT32 GetDibBitsOffset(const BITMAPINFOHEADER& header);

// A device-independent bitmap: a header block (header, colour table or
// masks, embedded profile) and the pixel rows. The subclasses differ only in
// where the rows live.
class CDib
{
public:
    CDib() = default;
    virtual ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Makes a zero-filled header block, without rows.
    virtual bool Create(DWORD headerSize, int width, int height, int bitCount, UINT32 colorCount,
                        DWORD compression, DWORD profileSize);
    virtual void Free();
    virtual bool CreateBits();
    virtual void FreeBits();

    // 32-bit bottom-up rows under a BITMAPV5HEADER, as layered windows take
    // them; true when the rows exist.
    bool Create32(int width, int height);
    bool CreateInfoHeader(int width, int height, int bitCount, UINT32 colorCount, DWORD compression);
    // A DIB of the size shaped like header (its header kind, compression and
    // colour table or masks), at bitCount or, given 0, at the header's own.
    // A different bit count keeps only the header kind.
    bool CreateFromHeader(SIZE size, int bitCount, const BITMAPINFOHEADER& header);

    const BITMAPINFOHEADER* GetHeader() const { return reinterpret_cast<const BITMAPINFOHEADER*>(m_header); }
    BITMAPINFOHEADER* GetHeader() { return reinterpret_cast<BITMAPINFOHEADER*>(m_header); }
    const BITMAPINFO* GetInfo() const { return reinterpret_cast<const BITMAPINFO*>(m_header); }
    BYTE* GetBits() const { return m_bits; }
    const RGBQUAD* GetColorTable() const;
    UINT32 GetColorCount() const;
    UINT32 GetStride() const;
    UINT32 GetImageSize() const;
    UINT32 GetBitsOffset() const;
    int GetWidth() const;
    int GetHeight() const;  // as stored: negative for top-down rows
    // The top row of the picture and the step to the next one below it.
    BYTE* GetTopRow(ptrdiff_t& step) const;

    void ClearBits();
    // Rectangles in picture coordinates (top row 0), clipped to the picture.
    void ClearRect(const RECT& rect);
    // Only on a 32-bit DIB.
    void FillRect32(const RECT& rect, UINT32 value);
    // Premultiplies the 32-bit pixels of the rectangle whose alpha is not 255.
    void BlendRect(const RECT& rect);
    // Lays the 32-bit pixels that are not opaque over a solid colour.
    void FlattenAlpha(COLORREF background);
    // Only on a 32-bit bottom-up DIB: interior alpha inside frames of the
    // given widths, frame alpha on them; all frame when nothing is left
    // inside.
    void SetAlphaFrame(BYTE interiorAlpha, BYTE frameAlpha, int left, int top, int right, int bottom);

protected:
    static void InitHeader(BYTE* header, DWORD headerSize, int width, int height, int bitCount,
                           UINT32 colorCount, DWORD compression, DWORD profileSize);
    static UINT32 CalcColorCount(int bitCount, UINT32 colorCount, DWORD compression);

    BYTE* m_header = nullptr;
    BYTE* m_bits = nullptr;
};

// Lends a block's header and rows, owned by someone else (a clipboard block),
// to CDib's pixel operations; the pointers are cleared before the base would
// free them.
class CDibView : public CDib
{
public:
    CDibView(BYTE* header, BYTE* bits)
    {
        m_header = header;
        m_bits = bits;
    }
    ~CDibView() override
    {
        m_header = nullptr;
        m_bits = nullptr;
    }
};

// Rows in a GDI DIB section, so the bitmap can be selected into a memory DC.
class CDibSection : public CDib
{
public:
    ~CDibSection() override;

    bool CreateBits() override;
    void FreeBits() override;

    HBITMAP GetBitmap() const { return m_bitmap; }

private:
    HBITMAP m_bitmap = nullptr;
};

// Header, table, profile and rows in one locked movable global block, as the
// clipboard and pattern brushes want them. BI_RGB only.
class CPackedDib : public CDib
{
public:
    ~CPackedDib() override;

    bool Create(DWORD headerSize, int width, int height, int bitCount, UINT32 colorCount,
                DWORD compression, DWORD profileSize) override;
    void Free() override;
    bool CreateBits() override { return true; }
    void FreeBits() override { m_bits = nullptr; }

    HGLOBAL GetMemory() const { return m_memory.Get(); }

private:
    CGlobalMemory m_memory;
};

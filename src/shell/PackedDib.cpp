/*
 * Converts between images and packed DIBs, the single memory blocks in which the clipboard carries
 * bitmaps. BuildPackedDib works out the sizes of header, colour table, rows and profile first,
 * allocates one block for them and then fills it front to back. CreateStreamFromDib goes the other
 * way: it checks a block it was handed, finds where its rows start and puts a file header in
 * front. The block is copied as it is, so its pixels are not converted.
 */
#include "shell/PackedDib.h"

#include "foundation/ErrorGuard.h"
#include "imaging/Dib.h"
#include "imaging/ImageStream.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"
#include "resources/strings/shell.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kProfileEmbedded = 0x4D424544;  // 'MBED'

// Pixels per metre of a resolution in dots per inch, truncated.
LONG DpiToPixelsPerMeter(double dpi)
{
    // 96 dpi gives 3779.5, stored as 3779.
    return static_cast<LONG>(dpi * 1000.0 / 25.4);
}

// 0 marks a format that BuildPackedDib refuses.
int BitCountOf(ImgFormat format)
{
    switch (format) {
    case ImgFormat::RGBA32: return 32;
    case ImgFormat::RGB24: return 24;
    case ImgFormat::MONOCHROME: return 8;
    case ImgFormat::BINARY: return 1;
    default: return 0;
    }
}

// One pixel with alpha below 255 is enough; a fully opaque RGBA32 image counts as not translucent
// and needs neither masks nor flattening.
bool IsTranslucent(const CImg& image)
{
    if (image.m_format != ImgFormat::RGBA32)
        return false;
    const UINT32 stride = image.GetStride();
    for (int y = 0; y < image.m_h; ++y) {
        const BYTE* pixel = image.m_bits.data() + static_cast<size_t>(stride) * y;
        for (int x = 0; x < image.m_w; ++x, pixel += 4) {
            if (pixel[3] < 255)
                return true;
        }
    }
    return false;
}

// The pointer leads into the image's own colour context, so it is good only while that lives
// unchanged.
const std::vector<BYTE>* ProfileOf(const CImg& image)
{
    if (!image.m_cc || image.m_cc->m_type != ColorContextType::PROFILE || image.m_cc->m_profile.empty())
        return nullptr;
    return &image.m_cc->m_profile;
}

// Black then white for 1 bit, 256 greys for 8 bits.
void WriteColorTable(RGBQUAD* table, int bitCount)
{
    const UINT32 count = 1u << bitCount;
    for (UINT32 i = 0; i < count; ++i) {
        // For 1 bit the divisor is 1, which gives 0 and 255; for 8 bits it is 255, so each index
        // is its own grey.
        const BYTE grey = static_cast<BYTE>(i * 255 / (count - 1));
        table[i] = RGBQUAD{grey, grey, grey, 0};
    }
}

// Bytes before the rows: masks follow only a 40-byte header (later headers
// hold them), and a profile counts only when it sits before the rows.
size_t RowOffsetOf(const BITMAPINFOHEADER& header)
{
    // A 40-byte header with 8 bits and biClrUsed 0 gives 40 + 4 * 256 = 1064.
    size_t offset = header.biSize;
    if (header.biSize == kDibInfoHeaderSize && header.biCompression == BI_BITFIELDS)
        offset += 3 * sizeof(DWORD);
    if (header.biBitCount <= 8)
        offset += sizeof(RGBQUAD) * (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount);
    if (header.biSize >= sizeof(BITMAPV5HEADER)) {
        const auto& v5 = reinterpret_cast<const BITMAPV5HEADER&>(header);
        // A profile behind the rows, where BuildPackedDib puts it, has a larger offset and does
        // not move the rows.
        if (v5.bV5ProfileData != 0 && v5.bV5ProfileData == offset)
            offset += v5.bV5ProfileSize;
    }
    return offset;
}

}  // namespace

void BuildPackedDib(CGlobalMemory& block, const CImg& image, DWORD headerSize, bool embedProfile, bool keepAlpha,
                    COLORREF background)
{
    const int bitCount = BitCountOf(image.m_format);
    const UINT32 stride = CalcDibStride(bitCount, image.m_w);
    // A negative height counts as 0 here, as it would turn into a huge unsigned size; the test
    // below then refuses the image.
    const size_t imageSize = static_cast<size_t>(stride) * static_cast<size_t>(std::max(image.m_h, 0));
    if (bitCount == 0 || image.IsEmpty() || image.m_w < 0 || image.m_h < 0 ||
        image.m_bits.size() < static_cast<size_t>(image.GetStride()) * image.m_h ||
        (headerSize != kDibV5HeaderSize && headerSize != kDibInfoHeaderSize))
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    // The short header has no fields for an alpha mask or a profile, so a translucent image is
    // laid over the background whatever the caller asked for.
    if (headerSize == kDibInfoHeaderSize)
        keepAlpha = embedProfile = false;
    const bool translucent = IsTranslucent(image);
    const bool withMasks = translucent && headerSize == kDibV5HeaderSize;
    const std::vector<BYTE>* profile = embedProfile ? ProfileOf(image) : nullptr;
    // Four bytes an entry: 8 for 1 bit, 1024 for 8 bits.
    const size_t tableSize = bitCount <= 8 ? sizeof(RGBQUAD) << bitCount : 0;
    const size_t profileSize = profile ? profile->size() : 0;

    // Zeroed memory matters: header fields not set below and the padding at the end of the rows
    // keep the value 0.
    if (!block.Alloc(headerSize + tableSize + imageSize + profileSize, GMEM_MOVEABLE | GMEM_ZEROINIT))
        ThrowError(IDS_FAILED_GLOBAL_ALLOC);
    CGlobalLocker locker;
    auto* data = static_cast<BYTE*>(locker.Lock(block.Get()));
    if (!data)
        ThrowError(IDS_FAILED_GLOBAL_LOCK);

    // The fields up to bV5ClrImportant lie as in the 40-byte header, so one type serves both
    // sizes. Masks and profile fields lie beyond it and are written only when the size is 124.
    auto& header = *reinterpret_cast<BITMAPV5HEADER*>(data);
    header.bV5Size = headerSize;
    header.bV5Width = image.m_w;
    header.bV5Height = image.m_h;
    header.bV5Planes = 1;
    header.bV5BitCount = static_cast<WORD>(bitCount);
    header.bV5Compression = withMasks ? BI_BITFIELDS : BI_RGB;
    header.bV5SizeImage = CheckedSizeToUint(imageSize);
    header.bV5XPelsPerMeter = DpiToPixelsPerMeter(image.m_dpiX);
    header.bV5YPelsPerMeter = DpiToPixelsPerMeter(image.m_dpiY);
    header.bV5ClrUsed = header.bV5ClrImportant = bitCount <= 8 ? 1u << bitCount : 0;
    if (withMasks) {
        header.bV5RedMask = 0x00FF0000;
        header.bV5GreenMask = 0x0000FF00;
        header.bV5BlueMask = 0x000000FF;
        header.bV5AlphaMask = 0xFF000000;
    }
    if (profile) {
        header.bV5CSType = kProfileEmbedded;
        // The offset counts from the start of the header, not from the rows.
        header.bV5ProfileData = CheckedSizeToUint(headerSize + tableSize + imageSize);
        header.bV5ProfileSize = CheckedSizeToUint(profileSize);
    }
    if (tableSize)
        WriteColorTable(reinterpret_cast<RGBQUAD*>(data + headerSize), bitCount);

    BYTE* rows = data + headerSize + tableSize;
    // The image may pad its rows differently from the DIB; the shorter stride keeps the copy
    // inside both buffers.
    const size_t rowBytes = std::min<size_t>(stride, image.GetStride());
    // A positive height means bottom-up rows: with 3 rows, image row 0 goes to position 2 and row
    // 2 to position 0.
    for (int y = 0; y < image.m_h; ++y)
        std::memcpy(rows + static_cast<size_t>(stride) * (image.m_h - 1 - y),
                    image.m_bits.data() + static_cast<size_t>(image.GetStride()) * y, rowBytes);
    // Flattening works on the copied rows, so it has to follow the copy, and the caller's image
    // stays as it was.
    if (translucent && !keepAlpha)
        CDibView(data, rows).FlattenAlpha(background);
    if (profile)
        std::memcpy(rows + imageSize, profile->data(), profileSize);
}

void CreateStreamFromDib(ATL::CComPtr<IStream>& stream, HGLOBAL block)
{
    // Released first, so that a throw from the checks below leaves the caller no old stream.
    stream.Release();
    CGlobalLocker locker;
    const auto* data = static_cast<const BYTE*>(locker.Lock(block));
    const size_t size = data ? ::GlobalSize(block) : 0;
    if (!data || size < kDibInfoHeaderSize)
        ThrowError(IDS_BAD_CLIPBOARD_DATA_SIZE);
    const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(data);
    // The order of the tests matters: RowOffsetOf may read the fields of a 124-byte header, which
    // is allowed only once biSize is known to fit the block.
    if (header.biSize < kDibInfoHeaderSize || header.biSize > size || RowOffsetOf(header) > size)
        ThrowError(IDS_BAD_CLIPBOARD_DATA_SIZE);
    const size_t rowOffset = RowOffsetOf(header);

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfSize = CheckedSizeToUint(sizeof(file) + size);
    // For 24 bits behind a 40-byte header this is 14 + 40 = 54.
    file.bfOffBits = CheckedSizeToUint(sizeof(file) + rowOffset);
    // TRUE lets the stream free its memory with its last reference.
    const HRESULT hr = ::CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_CREATE_MEMORY_STREAM, hr);
    WriteStreamExact(stream, &file, sizeof(file));
    WriteStreamExact(stream, data, size);
    // Writing left the position at the end, where a reader would find nothing.
    SeekStream(stream, 0, STREAM_SEEK_SET);
}

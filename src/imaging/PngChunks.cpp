#include "imaging/PngChunks.h"

#include "foundation/Exception.h"
#include "imaging/ByteReading.h"
#include "imaging/ImageStream.h"
#include "resources/strings/imaging.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr ULONG kSignatureBytes = 8;
// Length and type before the data, the CRC after it.
constexpr uint64_t kChunkHeadBytes = 8;
constexpr uint64_t kCrcBytes = 4;
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
// Inflated in steps of this many bytes, which are counted and dropped.
constexpr uInt kInflateStep = 64 * 1024;

bool IsType(const BYTE* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

bool IsMetadataType(const BYTE* type)
{
    return IsType(type, "tEXt") || IsType(type, "zTXt") || IsType(type, "iTXt") || IsType(type, "iCCP") ||
           IsType(type, "eXIf");
}

// Where the compressed bytes of a chunk's data start, or npos when it holds
// none: zTXt and iCCP after their name and method, iTXt after its name, its
// flags, language and translated name when its flag says compressed.
size_t CompressedStart(const BYTE* type, const std::vector<BYTE>& data)
{
    const auto begin = data.begin();
    auto nul = std::find(begin, data.end(), BYTE{0});
    if (nul == data.end())
        return std::string::npos;
    const size_t afterName = static_cast<size_t>(nul - begin) + 1;
    if (IsType(type, "zTXt") || IsType(type, "iCCP"))
        return afterName + 1;
    if (!IsType(type, "iTXt") || afterName + 2 > data.size() || data[afterName] == 0)
        return std::string::npos;
    size_t at = afterName + 2;
    for (int field = 0; field < 2; ++field) {
        nul = std::find(begin + static_cast<ptrdiff_t>(at), data.end(), BYTE{0});
        if (nul == data.end())
            return std::string::npos;
        at = static_cast<size_t>(nul - begin) + 1;
    }
    return at;
}

// Whether the bytes inflate to more than kMaxMetadataBytes; what they
// inflate to is counted, never kept.
bool InflatesPastBound(const BYTE* bytes, size_t count)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::vector<Bytef> sink(kInflateStep);
    z.next_in = const_cast<Bytef*>(bytes);
    z.avail_in = static_cast<uInt>(count);
    uint64_t total = 0;
    int result = Z_OK;
    while (result == Z_OK && total <= kMaxMetadataBytes) {
        z.next_out = sink.data();
        z.avail_out = kInflateStep;
        result = inflate(&z, Z_NO_FLUSH);
        total += kInflateStep - z.avail_out;
        if (result == Z_BUF_ERROR || (result == Z_OK && z.avail_out != 0 && z.avail_in == 0))
            break;
    }
    inflateEnd(&z);
    return total > kMaxMetadataBytes;
}

// Whether one metadata chunk, whose data the stream stands at, is too large.
bool IsOversizedMetadata(IStream* stream, const BYTE* type, uint32_t length)
{
    if (length > kMaxMetadataBytes)
        return true;
    if (!IsType(type, "zTXt") && !IsType(type, "iTXt") && !IsType(type, "iCCP"))
        return false;
    std::vector<BYTE> data(length);
    if (!ReadExactly(stream, data.data(), length))
        return false;
    const size_t start = CompressedStart(type, data);
    return start < data.size() && InflatesPastBound(data.data() + start, data.size() - start);
}

}  // namespace

bool CheckPngChunks(IStream* stream)
{
    ULONGLONG size = 0;
    if (!stream || FAILED(TryGetStreamSize(stream, size)))
        return false;
    StreamPositionGuard position(stream);
    bool oversized = false;
    bool imageDataMet = false;
    for (uint64_t at = kSignatureBytes; at + kChunkHeadBytes <= size;) {
        BYTE head[kChunkHeadBytes] = {};
        if (FAILED(TrySeekStream(stream, static_cast<LONGLONG>(at), STREAM_SEEK_SET)) ||
            !ReadExactly(stream, head, sizeof(head)))
            break;
        const uint32_t length = ReadBigEndian32(head);
        const BYTE* type = head + 4;
        const uint64_t left = size - at - kChunkHeadBytes;
        if (IsType(type, "IEND"))
            break;
        const bool imageData = IsType(type, "IDAT") || IsType(type, "fdAT");
        // Cut image data is the decoder's to report: it may show what came.
        // A chunk cut after the image data (a download cut short of its
        // end) leaves every pixel there.
        if (length > left && (imageData || imageDataMet))
            break;
        imageDataMet = imageDataMet || imageData;
        if (length > kMaxChunkLength || length > left) {
            const std::wstring name(type, type + 4);
            throw my::CException(IDS_PNG_CHUNK_BEYOND_FILE, name, std::to_wstring(length), std::to_wstring(left));
        }
        oversized = oversized || (IsMetadataType(type) && IsOversizedMetadata(stream, type, length));
        at += kChunkHeadBytes + length + kCrcBytes;
    }
    return oversized;
}

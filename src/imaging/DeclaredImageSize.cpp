#include "imaging/DeclaredImageSize.h"

#include "imaging/ByteReading.h"
#include "imaging/ImageLimits.h"
#include "imaging/ImageStream.h"
#include "imaging/TiffDirectories.h"

#include <cstring>

namespace {

// Segments looked through for a JPEG's frame header; real files put it
// within the first few.
constexpr int kMaxJpegSegments = 4096;
// The bytes up to a BMP's stated height.
constexpr ULONG kBmpSizeEnd = 26;

struct CDeclaredSize
{
    int64_t width = 0;
    int64_t height = 0;
    // False for a size no pixel data stands behind (a GIF's logical screen).
    bool backedByData = true;
    // A JPEG decodes reduced, so only a full-size decode meets the maximum.
    bool reducible = false;
};

bool IsJpegFrameMarker(BYTE marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsJpegStandaloneMarker(BYTE marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks the segments after the start marker up to the frame header.
bool ReadJpegSize(IStream* stream, CDeclaredSize& size)
{
    for (int i = 0; i < kMaxJpegSegments; ++i) {
        BYTE marker[2] = {};
        if (!ReadExactly(stream, marker, 2) || marker[0] != 0xFF)
            return false;
        while (marker[1] == 0xFF) {
            if (!ReadExactly(stream, &marker[1], 1))
                return false;
        }
        if (IsJpegStandaloneMarker(marker[1]))
            continue;
        BYTE length[2] = {};
        if (!ReadExactly(stream, length, 2))
            return false;
        const int segment = (length[0] << 8) | length[1];
        if (IsJpegFrameMarker(marker[1])) {
            BYTE frame[5] = {};
            if (!ReadExactly(stream, frame, sizeof(frame)))
                return false;
            size.height = (frame[1] << 8) | frame[2];
            size.width = (frame[3] << 8) | frame[4];
            size.reducible = true;
            return true;
        }
        if (marker[1] == 0xD9 || marker[1] == 0xDA || segment < 2 ||
            FAILED(TrySeekStream(stream, segment - 2, STREAM_SEEK_CUR)))
            return false;
    }
    return false;
}

// Skips data sub-blocks up to their terminator, adding the bytes they hold;
// false when the file ends first.
bool SkipSubBlocks(IStream* stream, uint64_t& dataBytes)
{
    for (;;) {
        BYTE length = 0;
        if (!ReadExactly(stream, &length, 1))
            return false;
        if (length == 0)
            return true;
        dataBytes += length;
        if (FAILED(TrySeekStream(stream, length, STREAM_SEEK_CUR)))
            return false;
    }
}

ULONG ColorTableBytes(BYTE flags)
{
    return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0;
}

// Every image of a GIF: its size against the maximum, its pixels against
// the data that follows it. A decoder may allocate each frame whole as it
// opens the file.
void CheckGifFrames(IStream* stream, const BYTE* head)
{
    constexpr ULONG kHeaderBytes = 13;
    if (FAILED(TrySeekStream(stream, kHeaderBytes + ColorTableBytes(head[10]), STREAM_SEEK_SET)))
        return;
    for (;;) {
        BYTE block[2] = {};
        if (!ReadExactly(stream, block, 1) || block[0] != 0x2C) {
            uint64_t ignored = 0;
            if (block[0] != 0x21 || !ReadExactly(stream, &block[1], 1) || !SkipSubBlocks(stream, ignored))
                return;
            continue;
        }
        // Position, size and flags; then the local colour table and the code
        // size that starts the image data.
        BYTE descriptor[9] = {};
        BYTE codeSize = 0;
        if (!ReadExactly(stream, descriptor, sizeof(descriptor)) ||
            FAILED(TrySeekStream(stream, ColorTableBytes(descriptor[8]), STREAM_SEEK_CUR)) ||
            !ReadExactly(stream, &codeSize, 1))
            return;
        const int64_t width = descriptor[4] | (descriptor[5] << 8);
        const int64_t height = descriptor[6] | (descriptor[7] << 8);
        uint64_t dataBytes = 1;
        const bool complete = SkipSubBlocks(stream, dataBytes);
        CheckImageFitsFile(width, height, dataBytes);
        CheckImageBytes(width, height, 4);
        if (!complete)
            return;
    }
}

int32_t LittleEndian32(const BYTE* bytes)
{
    return static_cast<int32_t>(bytes[0] | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
                                (uint32_t{bytes[3]} << 24));
}

// A BMP's info header after the file header: its own size, then width and
// height, 16-bit in the oldest form, else 32-bit (a negative height is a
// top-down image). Run-length coded pixels may end the image early, so
// the size stands for no data.
bool ReadBmpSize(const BYTE* head, CDeclaredSize& size)
{
    const int32_t headerSize = LittleEndian32(head + 14);
    if (headerSize == 12) {
        size.width = head[18] | (head[19] << 8);
        size.height = head[20] | (head[21] << 8);
    } else if (headerSize >= 40) {
        size.width = LittleEndian32(head + 18);
        size.height = LittleEndian32(head + 22);
    } else {
        return false;
    }
    size.backedByData = false;
    return true;
}

bool ReadDeclaredSize(IStream* stream, const BYTE* head, ULONG count, CDeclaredSize& size)
{
    static constexpr BYTE kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (count >= 24 && std::memcmp(head, kPng, sizeof(kPng)) == 0) {
        size.width = ReadBigEndian32(head + 16);
        size.height = ReadBigEndian32(head + 20);
        return true;
    }
    if (count >= 10 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) {
        size.width = head[6] | (head[7] << 8);
        size.height = head[8] | (head[9] << 8);
        size.backedByData = false;
        return true;
    }
    if (count >= 2 && head[0] == 0xFF && head[1] == 0xD8)
        return SUCCEEDED(TrySeekStream(stream, 2, STREAM_SEEK_SET)) && ReadJpegSize(stream, size);
    return count >= kBmpSizeEnd && head[0] == 'B' && head[1] == 'M' && ReadBmpSize(head, size);
}

}  // namespace

void CheckDeclaredImageSize(IStream* stream)
{
    ULONGLONG fileBytes = 0;
    if (!stream || FAILED(TryGetStreamSize(stream, fileBytes)))
        return;
    StreamPositionGuard position(stream);
    BYTE head[kBmpSizeEnd] = {};
    ULONG read = 0;
    CDeclaredSize size;
    if (FAILED(TrySeekStream(stream, 0, STREAM_SEEK_SET)) || FAILED(stream->Read(head, sizeof(head), &read)))
        return;
    if (IsTiffHeader(head, read)) {
        CheckTiffDirectories(stream);
        return;
    }
    if (!ReadDeclaredSize(stream, head, read, size))
        return;
    if (size.backedByData)
        CheckImageFitsFile(size.width, size.height, fileBytes);
    if (!size.reducible)
        CheckImageBytes(size.width, size.height, 4);
    if (head[0] == 'G')
        CheckGifFrames(stream, head);
}

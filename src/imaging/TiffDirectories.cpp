#include "imaging/TiffDirectories.h"

#include "foundation/Exception.h"
#include "imaging/ImageLimits.h"
#include "imaging/ImageStream.h"
#include "resources/strings/imaging.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Tags whose value is the offset of a directory of its own: sub-images,
// EXIF, GPS and EXIF interoperability.
constexpr uint16_t kSubDirectoryTags[] = {330, 34665, 34853, 40965};
constexpr uint16_t kWidthTag = 256;
constexpr uint16_t kHeightTag = 257;
// Sub-directories hanging off sub-directories, at most.
constexpr int kMaxDepth = 4;
// The offsets one sub-image tag may list that are followed.
constexpr uint64_t kMaxSubImages = 256;
// Field types: SHORT, LONG, IFD, LONG8, IFD8.
constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
constexpr uint16_t kIfd = 13;
constexpr uint16_t kLong8 = 16;
constexpr uint16_t kIfd8 = 18;

bool IsSubDirectoryTag(uint16_t tag)
{
    for (const uint16_t known : kSubDirectoryTags) {
        if (known == tag)
            return true;
    }
    return false;
}

class CTiffWalk
{
public:
    CTiffWalk(IStream* stream, uint64_t size, bool bigEndian, bool bigTiff)
        : m_stream(stream), m_size(size), m_bigEndian(bigEndian), m_bigTiff(bigTiff)
    {
    }

    uint64_t FirstDirectory()
    {
        uint64_t offset = 0;
        return ReadOffset(m_bigTiff ? 8 : 4, offset) ? offset : 0;
    }

    // The main chain to its end, counting its pages; a sub-directory alone,
    // since the offset after one is often left unset by the writers of EXIF
    // blocks.
    void WalkChain(uint64_t offset, int depth)
    {
        for (bool more = true; more && offset != 0; more = depth == 0) {
            if (depth == 0 && !m_pages.insert(offset).second)
                throw my::CException(IDS_TIFF_DIRECTORY_LOOP, std::to_wstring(offset));
            if (m_pages.size() > kMaxTiffPages)
                throw my::CException(IDS_TIFF_TOO_MANY_PAGES, std::to_wstring(kMaxTiffPages));
            if (!Enter(offset, depth))
                return;
            const bool read = WalkDirectory(offset, depth, offset);
            m_path.pop_back();
            if (!read)
                return;
        }
    }

private:
    // Puts the directory on the path of directories being walked, or false
    // when it was walked already no deeper down: pages and sub-directories
    // may share a directory (an EXIF block, say), which is checked once. A
    // directory met again below itself is a loop.
    bool Enter(uint64_t offset, int depth)
    {
        if (std::find(m_path.begin(), m_path.end(), offset) != m_path.end())
            throw my::CException(IDS_TIFF_DIRECTORY_LOOP, std::to_wstring(offset));
        const auto [walked, first] = m_walkedAt.try_emplace(offset, depth);
        if (!first && walked->second <= depth)
            return false;
        walked->second = depth;
        if (m_walkedAt.size() > kMaxTiffDirectories)
            throw my::CException(IDS_TIFF_TOO_MANY_DIRECTORIES, std::to_wstring(kMaxTiffDirectories));
        m_path.push_back(offset);
        return true;
    }

    // One directory: its sizes, its sub-directories; next receives the
    // offset of the one after it. False when it cannot be read.
    bool WalkDirectory(uint64_t offset, int depth, uint64_t& next)
    {
        const uint64_t countBytes = m_bigTiff ? 8 : 2;
        const uint64_t entryBytes = m_bigTiff ? 20 : 12;
        const uint64_t nextBytes = m_bigTiff ? 8 : 4;
        uint64_t count = 0;
        if (!ReadNumber(offset, countBytes, count) || offset > m_size - countBytes - nextBytes ||
            count > (m_size - offset - countBytes - nextBytes) / entryBytes)
            return false;
        std::vector<BYTE> entries(static_cast<size_t>(count * entryBytes));
        if (!ReadAt(offset + countBytes, entries.data(), entries.size()) ||
            !ReadNumber(offset + countBytes + count * entryBytes, nextBytes, next))
            return false;
        uint64_t width = 0;
        uint64_t height = 0;
        for (size_t at = 0; at < entries.size(); at += static_cast<size_t>(entryBytes)) {
            const BYTE* entry = entries.data() + at;
            const auto tag = static_cast<uint16_t>(Decode(entry, 2));
            const auto type = static_cast<uint16_t>(Decode(entry + 2, 2));
            const uint64_t values = Decode(entry + 4, m_bigTiff ? 8 : 4);
            const BYTE* value = entry + (m_bigTiff ? 12 : 8);
            if ((tag == kWidthTag || tag == kHeightTag) && values == 1 && (type == kShort || type == kLong))
                (tag == kWidthTag ? width : height) = Decode(value, type == kShort ? 2 : 4);
            else if (IsSubDirectoryTag(tag) && depth < kMaxDepth)
                WalkSubDirectories(type, values, value, depth + 1);
        }
        if (width != 0 && height != 0)
            CheckImageBytes(static_cast<int64_t>(width & INT32_MAX), static_cast<int64_t>(height & INT32_MAX), 4);
        return true;
    }

    // The offsets a sub-directory tag gives, in its value or where its
    // value points.
    void WalkSubDirectories(uint16_t type, uint64_t values, const BYTE* value, int depth)
    {
        const uint64_t width = type == kLong8 || type == kIfd8 ? 8 : type == kLong || type == kIfd ? 4 : 0;
        const uint64_t inlineBytes = m_bigTiff ? 8 : 4;
        if (width == 0 || values == 0 || values > kMaxSubImages)
            return;
        std::vector<BYTE> offsets(static_cast<size_t>(values * width));
        if (values * width <= inlineBytes) {
            std::memcpy(offsets.data(), value, offsets.size());
        } else if (!ReadAt(Decode(value, inlineBytes), offsets.data(), offsets.size())) {
            return;
        }
        for (size_t at = 0; at < offsets.size(); at += static_cast<size_t>(width))
            WalkChain(Decode(offsets.data() + at, width), depth);
    }

    uint64_t Decode(const BYTE* bytes, uint64_t count) const
    {
        uint64_t value = 0;
        for (uint64_t i = 0; i < count; ++i) {
            const BYTE byte = bytes[m_bigEndian ? i : count - 1 - i];
            value = (value << 8) | byte;
        }
        return value;
    }

    bool ReadAt(uint64_t offset, BYTE* buffer, size_t count) const
    {
        if (offset > m_size || count > m_size - offset || count > ULONG_MAX ||
            FAILED(TrySeekStream(m_stream, static_cast<LONGLONG>(offset), STREAM_SEEK_SET)))
            return false;
        ULONG read = 0;
        return SUCCEEDED(m_stream->Read(buffer, static_cast<ULONG>(count), &read)) && read == count;
    }

    bool ReadNumber(uint64_t offset, uint64_t bytes, uint64_t& value) const
    {
        BYTE buffer[8] = {};
        if (!ReadAt(offset, buffer, static_cast<size_t>(bytes)))
            return false;
        value = Decode(buffer, bytes);
        return true;
    }

    bool ReadOffset(uint64_t at, uint64_t& offset) const { return ReadNumber(at, m_bigTiff ? 8 : 4, offset); }

    IStream* m_stream;
    uint64_t m_size;
    bool m_bigEndian;
    bool m_bigTiff;
    // The pages met on the main chain.
    std::unordered_set<uint64_t> m_pages;
    // Every directory walked, with the least depth it was walked at: one
    // walked higher up again may reach sub-directories the depth cut off.
    std::unordered_map<uint64_t, int> m_walkedAt;
    // The directories from the page being walked down to the one being
    // walked.
    std::vector<uint64_t> m_path;
};

}  // namespace

bool IsTiffHeader(const BYTE* head, ULONG count)
{
    if (count < 4)
        return false;
    const bool little = head[0] == 'I' && head[1] == 'I' && head[3] == 0 && (head[2] == 42 || head[2] == 43);
    const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
    return little || big;
}

void CheckTiffDirectories(IStream* stream)
{
    ULONGLONG size = 0;
    BYTE head[4] = {};
    ULONG read = 0;
    if (!stream || FAILED(TryGetStreamSize(stream, size)))
        return;
    StreamPositionGuard position(stream);
    if (FAILED(TrySeekStream(stream, 0, STREAM_SEEK_SET)) || FAILED(stream->Read(head, sizeof(head), &read)) ||
        !IsTiffHeader(head, read))
        return;
    const bool bigEndian = head[0] == 'M';
    const bool bigTiff = (bigEndian ? head[3] : head[2]) == 43;
    CTiffWalk walk(stream, size, bigEndian, bigTiff);
    walk.WalkChain(walk.FirstDirectory(), 0);
}

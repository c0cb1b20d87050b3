#include "imaging/DecoderSignature.h"

#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "imaging/ImageStream.h"
#include "imaging/WicFactory.h"

#include <wincodec.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr BYTE kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A registered pattern is a few bytes; a longer one is taken as unreadable.
constexpr ULONG kMaxPatternLength = 4096;

struct CPattern
{
    ULONGLONG position = 0;
    bool fromEnd = false;
    std::vector<BYTE> bytes;
    std::vector<BYTE> mask;
};

// The patterns of every registered decoder; claimsAll when one of them
// cannot be told by its bytes.
struct CWicPatterns
{
    std::vector<CPattern> patterns;
    bool claimsAll = false;
    // Enough of the head for every pattern that counts from the start.
    ULONGLONG headLength = 0;
};

// Reads count bytes at the offset; false when the stream is shorter or
// cannot be read.
bool ReadAt(IStream* stream, ULONGLONG at, BYTE* buffer, ULONG count)
{
    if (at > static_cast<ULONGLONG>(LLONG_MAX) || FAILED(TrySeekStream(stream, static_cast<LONGLONG>(at), STREAM_SEEK_SET)))
        return false;
    ULONG read = 0;
    return SUCCEEDED(stream->Read(buffer, count, &read)) && read == count;
}

// The stream's head read once for the patterns that count from the start;
// those from the end are read where they lie.
class CStreamProbe
{
public:
    CStreamProbe(IStream* stream, ULONGLONG headLength) : m_stream(stream)
    {
        if (FAILED(TryGetStreamSize(stream, m_size)))
            m_size = 0;
        m_head.resize(static_cast<size_t>(std::min(headLength, m_size)));
        if (!m_head.empty() && !ReadAt(stream, 0, m_head.data(), static_cast<ULONG>(m_head.size())))
            m_head.clear();
    }

    bool Matches(const CPattern& pattern)
    {
        const ULONGLONG length = pattern.bytes.size();
        if (pattern.position > m_size || length > m_size)
            return false;
        const ULONGLONG at = pattern.fromEnd ? m_size - pattern.position : pattern.position;
        if (at > m_size - length)
            return false;
        const BYTE* data = nullptr;
        if (!pattern.fromEnd && at + length <= m_head.size()) {
            data = m_head.data() + at;
        } else {
            m_buffer.resize(static_cast<size_t>(length));
            if (!ReadAt(m_stream, at, m_buffer.data(), static_cast<ULONG>(length)))
                return false;
            data = m_buffer.data();
        }
        for (size_t i = 0; i < length; ++i) {
            if ((data[i] & pattern.mask[i]) != (pattern.bytes[i] & pattern.mask[i]))
                return false;
        }
        return true;
    }

private:
    IStream* m_stream;
    ULONGLONG m_size = 0;
    std::vector<BYTE> m_head;
    std::vector<BYTE> m_buffer;
};

// False when the decoder's patterns cannot be read or it has none.
bool AddDecoderPatterns(IWICBitmapDecoderInfo* info, std::vector<CPattern>& out)
{
    UINT count = 0;
    UINT bytes = 0;
    if (FAILED(info->GetPatterns(0, nullptr, &count, &bytes)) || count == 0 || bytes == 0)
        return false;
    // WICBitmapPattern records followed by the bytes they point to.
    std::vector<WICBitmapPattern> block(bytes / sizeof(WICBitmapPattern) + 1);
    UINT actual = 0;
    if (FAILED(info->GetPatterns(bytes, block.data(), &count, &actual)) || count > block.size())
        return false;
    for (UINT i = 0; i < count; ++i) {
        const WICBitmapPattern& pattern = block[i];
        if (pattern.Length == 0 || pattern.Length > kMaxPatternLength || !pattern.Pattern || !pattern.Mask)
            return false;
        CPattern copy;
        copy.position = pattern.Position.QuadPart;
        copy.fromEnd = pattern.EndOfStream != FALSE;
        copy.bytes.assign(pattern.Pattern, pattern.Pattern + pattern.Length);
        copy.mask.assign(pattern.Mask, pattern.Mask + pattern.Length);
        out.push_back(std::move(copy));
    }
    return true;
}

// Null without an imaging factory, so that a later call reads them.
std::shared_ptr<const CWicPatterns> ReadWicPatterns()
{
    ATL::CComPtr<IEnumUnknown> components;
    CSimpleErr noFactory;
    InvokeCapturingError(noFactory, [&components] {
        if (FAILED(wic::GetImagingFactory()->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault,
                                                                         &components)))
            components.Release();
    });
    if (noFactory.m_id != 0)
        return nullptr;
    auto result = std::make_shared<CWicPatterns>();
    result->claimsAll = true;
    if (!components)
        return result;
    for (;;) {
        ATL::CComPtr<IUnknown> component;
        ULONG fetched = 0;
        if (components->Next(1, &component, &fetched) != S_OK || fetched != 1)
            break;
        ATL::CComPtr<IWICBitmapDecoderInfo> info;
        if (FAILED(component->QueryInterface(IID_IWICBitmapDecoderInfo, reinterpret_cast<void**>(&info))) ||
            !AddDecoderPatterns(info, result->patterns))
            return result;
    }
    result->claimsAll = result->patterns.empty();
    for (const CPattern& pattern : result->patterns) {
        if (!pattern.fromEnd)
            result->headLength = std::max<ULONGLONG>(result->headLength, pattern.position + pattern.bytes.size());
    }
    result->headLength = std::min<ULONGLONG>(result->headLength, kMaxPatternLength);
    return result;
}

// Read once: the factory's walk of every registered decoder for each file is
// what made a file that nothing reads cost milliseconds.
std::shared_ptr<const CWicPatterns> GetWicPatterns()
{
    static std::mutex lock;
    static std::shared_ptr<const CWicPatterns> patterns;  // guarded by lock
    const std::lock_guard<std::mutex> hold(lock);
    if (!patterns)
        patterns = ReadWicPatterns();
    return patterns;
}

// Runs the check with the stream put back where it was; a stream whose
// position cannot be read or restored is claimed.
template <class TCheck>
bool CheckKeepingPosition(IStream* stream, bool onFailure, TCheck check)
{
    bool result = onFailure;
    CSimpleErr ignored;
    InvokeCapturingError(ignored, [&] {
        const StreamPositionGuard guard(stream);
        result = check();
    });
    return ignored.m_id == 0 ? result : onFailure;
}

}  // namespace

bool IsPngSignature(IStream* stream)
{
    return stream && CheckKeepingPosition(stream, false, [stream] {
               BYTE header[sizeof(kPngSignature)] = {};
               return ReadAt(stream, 0, header, sizeof(header)) &&
                      std::memcmp(header, kPngSignature, sizeof(header)) == 0;
           });
}

bool IsClaimedByWicDecoder(IStream* stream)
{
    const std::shared_ptr<const CWicPatterns> wic = GetWicPatterns();
    if (!stream || !wic || wic->claimsAll)
        return true;
    return CheckKeepingPosition(stream, true, [stream, &wic] {
        CStreamProbe probe(stream, wic->headLength);
        return std::any_of(wic->patterns.begin(), wic->patterns.end(),
                           [&probe](const CPattern& pattern) { return probe.Matches(pattern); });
    });
}

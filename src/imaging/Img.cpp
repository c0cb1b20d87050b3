/*
 * Holds the facts about each pixel format and the basic life of an image buffer: its size,
 * allocation and copying. FindFacts is the one place that checks a format code, and stride and
 * buffer size both derive from its table. A new CImg has a size but no pixels; AllocBits, or a
 * copy of another image's pixels, supplies them.
 */
#include "imaging/Img.h"

#include "foundation/ErrorGuard.h"
#include "imaging/DecodeArena.h"
#include "imaging/ImageLimits.h"
#include "resources/strings/foundation.h"

#include <algorithm>

namespace {

struct ImgFormatFacts
{
    const wchar_t* shortName;
    int bitsPerPixel;
    int channels;  // 0: bit-packed
    uint32_t colorSpace;
};

// Indexed by the numeric value of ImgFormat, so the rows must stay in the order of the enum.
constexpr ImgFormatFacts kFacts[kImgFormatCount] = {
    {L"BGRA32", 32, 4, kColorSpaceRgb},
    {L"BGR24", 24, 3, kColorSpaceRgb},
    {L"CMYKA40", 40, 5, kColorSpaceCmyk},
    {L"CMYK32", 32, 4, kColorSpaceCmyk},
    {L"MONO8", 8, 1, kColorSpaceGray},
    {L"MONO1", 1, 0, kColorSpaceGray},
};

const ImgFormatFacts* FindFacts(ImgFormat format)
{
    const int code = static_cast<int>(format);
    return code >= 0 && code < kImgFormatCount ? &kFacts[code] : nullptr;
}

}  // namespace

std::wstring ImgFormatToString(ImgFormat format)
{
    if (const ImgFormatFacts* facts = FindFacts(format))
        return facts->shortName;
    return L"ImgFormat::(" + IntToWString(static_cast<int>(format)) + L")";
}

uint32_t GetImgFormatColorSpace(ImgFormat format)
{
    const ImgFormatFacts* facts = FindFacts(format);
    return facts ? facts->colorSpace : 0;
}

int GetImgChannelCount(ImgFormat format)
{
    const ImgFormatFacts* facts = FindFacts(format);
    if (!facts || facts->channels == 0)
        ThrowError(IDS_UNSUPPORTED_IMAGE_FORMAT);
    return facts->channels;
}

std::shared_ptr<CColorContext> CColorContext::Clone() const
{
    return std::make_shared<CColorContext>(*this);
}

// Setting one kind leaves the other kind's value in place, so readers must go by m_type.
void CColorContext::SetProfileBytes(const BYTE* bytes, size_t count)
{
    m_type = ColorContextType::PROFILE;
    m_profile.assign(bytes, bytes + count);
}

void CColorContext::SetExifColorSpace(UINT32 value)
{
    m_type = ColorContextType::EXIF;
    m_exifColorSpace = value;
}

CImg::CImg(ImgFormat format, int width, int height) : m_format(format), m_w(width), m_h(height)
{
}

CImg::CImg(ImgFormat format, SIZE size) : CImg(format, size.cx, size.cy)
{
}

void CImg::AllocBits()
{
    // BINARY has 1 / 8 = 0 whole bytes per pixel, so it is counted as one byte and meets the limit
    // sooner than its real size would.
    CheckImageBytes(m_w, m_h, std::max(1, GetBitsPerPixel() / 8));
    const size_t size = static_cast<size_t>(GetStride()) * static_cast<UINT32>(m_h);
    // On a decoding task, a frame buffer the task set kept is already mapped.
    if (m_bits.empty())
        TakeArenaFrameBuffer(size, m_bits);
    m_bits.resize(size);
}

int CImg::GetBitsPerPixel() const
{
    const ImgFormatFacts* facts = FindFacts(m_format);
    return facts ? facts->bitsPerPixel : 0;
}

UINT32 CImg::GetStride() const
{
    // Rounds bits up to bytes, then bytes up to a multiple of 4: a BGR24 row of 5 pixels is 120
    // bits, 15 bytes, stride 16. An unknown format gives 0.
    const UINT32 rowBytes = (static_cast<UINT32>(GetBitsPerPixel()) * static_cast<UINT32>(m_w) + 7) / 8;
    return (rowBytes + 3) & ~3u;
}

void CImg::CopyHeader(const CImg& source)
{
    m_format = source.m_format;
    m_w = source.m_w;
    m_h = source.m_h;
    m_dpiX = source.m_dpiX;
    m_dpiY = source.m_dpiY;
    // Cloned rather than shared, so changing one image's colour context later leaves the other's
    // alone.
    m_cc = source.m_cc ? source.m_cc->Clone() : nullptr;
}

std::shared_ptr<CImg> CImg::CloneHeader() const
{
    auto copy = std::make_shared<CImg>(m_format, m_w, m_h);
    copy->CopyHeader(*this);
    return copy;
}

std::shared_ptr<CImg> CImg::Clone() const
{
    auto copy = CloneHeader();
    copy->m_bits = m_bits;
    return copy;
}

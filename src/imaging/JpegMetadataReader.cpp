#include "imaging/JpegMetadataReader.h"

#include "atl/AtlException.h"
#include "imaging/ComObjectCreate.h"
#include "imaging/ImageStream.h"
#include "imaging/WicFactory.h"

#include <shlwapi.h>
#include <wincodecsdk.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <utility>

namespace wic {
namespace {

constexpr LPCWSTR kOrientationName = L"/app1/ifd/{ushort=274}";
constexpr USHORT kOrientationTag = 274;
constexpr size_t kTiffHeaderSize = 8;
constexpr size_t kIfdEntrySize = 12;
// The thumbnail's IFD: where its JPEG starts and how long it is.
constexpr USHORT kThumbnailOffsetTag = 513;
constexpr USHORT kThumbnailLengthTag = 514;
// The EXIF sub-IFD, its colour space, and the interoperability IFD whose
// index names the colour space an uncalibrated one was taken in.
constexpr USHORT kExifIfdTag = 0x8769;
constexpr USHORT kColorSpaceTag = 0xA001;
constexpr USHORT kInteropIfdTag = 0xA005;
constexpr USHORT kInteropIndexTag = 0x0001;
constexpr UINT32 kUncalibrated = 0xFFFF;
constexpr USHORT kAsciiType = 2;
constexpr USHORT kShortType = 3;
constexpr USHORT kLongType = 4;
constexpr USHORT kIfdType = 13;
// CLSID_WICIfdMetadataReader, which no import library of the toolchain defines.
constexpr GUID kIfdReader = {0x8f914656, 0x9d0a, 0x4eb2, {0x90, 0x19, 0x0b, 0xf9, 0x6d, 0x8a, 0x9e, 0xe6}};

// The blocks WIC's JPEG frame reader answers under.
constexpr LPCWSTR kJpegBlocks[] = {L"app0", L"app1",      L"app13",       L"xmp",
                                   L"com",  L"luminance", L"chrominance", L"unknown"};

// False for a name whose first block no JPEG frame holds (the GIF and PNG
// names the frame readers are asked for): WIC need not be made to say so.
bool MayHoldName(LPCWSTR name)
{
    if (name[0] != L'/')
        return true;
    const wchar_t* block = name + 1;
    const size_t length = std::wcscspn(block, L"/");
    return std::any_of(std::begin(kJpegBlocks), std::end(kJpegBlocks), [&](LPCWSTR known) {
        return std::wcslen(known) == length && _wcsnicmp(block, known, length) == 0;
    });
}

UINT32 ReadUInt32(const std::string& bytes, size_t at, bool bigEndian)
{
    UINT32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const UINT32 byte = static_cast<BYTE>(bytes[at + (bigEndian ? i : 3 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

// The TIFF header gives only the byte order and where the first IFD starts;
// the IFD itself is the platform reader's to parse.
bool ReadTiffHeader(const std::string& tiff, bool& bigEndian, UINT32& ifdOffset)
{
    if (tiff.size() < kTiffHeaderSize)
        return false;
    if (tiff.compare(0, 4, "II*\0", 4) == 0)
        bigEndian = false;
    else if (tiff.compare(0, 4, "MM\0*", 4) == 0)
        bigEndian = true;
    else
        return false;
    ifdOffset = ReadUInt32(tiff, 4, bigEndian);
    return ifdOffset >= kTiffHeaderSize && ifdOffset < tiff.size();
}

// The platform's IFD reader over the stream, at the IFD; its offsets count
// from the stream's start. Made through the factory's component information,
// which every platform answers.
HRESULT LoadIfdReader(IStream* stream, bool bigEndian, ATL::CComPtr<IWICMetadataReader>& out)
{
    ATL::CComPtr<IWICComponentInfo> info;
    HRESULT hr = GetImagingFactory()->CreateComponentInfo(kIfdReader, &info);
    ATL::CComQIPtr<IWICMetadataReaderInfo> readerInfo(info);
    if (SUCCEEDED(hr))
        hr = readerInfo ? readerInfo->CreateInstance(&out) : E_NOINTERFACE;
    ATL::CComQIPtr<IWICPersistStream> persist(out);
    if (SUCCEEDED(hr))
        hr = persist ? persist->LoadEx(stream, nullptr, bigEndian ? WICPersistOptionBigEndian : WICPersistOptionLittleEndian)
                     : E_NOINTERFACE;
    return hr;
}

// The number of the tag, which a reader may hold as a SHORT or a LONG.
bool QueryNumber(IWICMetadataReader* reader, USHORT tag, UINT32& number)
{
    PROPVARIANT id;
    ::PropVariantInit(&id);
    id.vt = VT_UI2;
    id.uiVal = tag;
    PROPVARIANT value;
    ::PropVariantInit(&value);
    const HRESULT hr = reader->GetValue(nullptr, &id, &value);
    bool found = SUCCEEDED(hr);
    if (found && value.vt == VT_UI2)
        number = value.uiVal;
    else if (found && value.vt == VT_UI4)
        number = value.ulVal;
    else
        found = false;
    ::PropVariantClear(&value);
    return found;
}

USHORT QueryOrientation(IWICMetadataReader* reader)
{
    UINT32 orientation = 0;
    const bool valid = QueryNumber(reader, kOrientationTag, orientation) && orientation >= 1 && orientation <= 8;
    return valid ? static_cast<USHORT>(orientation) : 0;
}

USHORT ReadUInt16(const std::string& bytes, size_t at, bool bigEndian)
{
    const auto first = static_cast<BYTE>(bytes[at]);
    const auto second = static_cast<BYTE>(bytes[at + 1]);
    return static_cast<USHORT>(bigEndian ? (first << 8) | second : (second << 8) | first);
}

// Where the IFD after the one at ifdOffset starts, from the link that ends
// it (the entries are the platform reader's); 0 when there is none.
UINT32 NextIfdOffset(const std::string& tiff, UINT32 ifdOffset, bool bigEndian)
{
    if (tiff.size() - ifdOffset < 2)
        return 0;
    const size_t link = size_t{ifdOffset} + 2 + size_t{kIfdEntrySize} * ReadUInt16(tiff, ifdOffset, bigEndian);
    if (link > tiff.size() || tiff.size() - link < 4)
        return 0;
    const UINT32 next = ReadUInt32(tiff, link, bigEndian);
    return next >= kTiffHeaderSize && next < tiff.size() ? next : 0;
}

// The platform's IFD reader of the block's IFD at the offset.
HRESULT ReadIfdAt(const std::string& tiff, UINT32 offset, bool bigEndian, ATL::CComPtr<IWICMetadataReader>& out)
{
    ATL::CComPtr<IStream> stream;
    stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(tiff.data()), static_cast<UINT>(tiff.size())));
    if (!stream)
        return E_OUTOFMEMORY;
    const HRESULT hr = TrySeekStream(stream, offset, STREAM_SEEK_SET);
    return FAILED(hr) ? hr : LoadIfdReader(stream, bigEndian, out);
}

// Where the IFD's entry for the tag starts; 0 when the IFD lies outside the
// block or has no such entry. The colour-space tags sit in sub-IFDs, which
// not every platform's IFD reader opens by their tag, so they are looked up
// here.
size_t FindIfdEntry(const std::string& tiff, UINT32 ifdOffset, bool bigEndian, USHORT tag)
{
    if (ifdOffset < kTiffHeaderSize || ifdOffset >= tiff.size() || tiff.size() - ifdOffset < 2)
        return 0;
    const size_t count = ReadUInt16(tiff, ifdOffset, bigEndian);
    const size_t first = size_t{ifdOffset} + 2;
    // The count comes from the file: only entries inside the block are read.
    const size_t inside = std::min(count, (tiff.size() - first) / kIfdEntrySize);
    for (size_t i = 0; i < inside; ++i) {
        const size_t entry = first + i * kIfdEntrySize;
        if (ReadUInt16(tiff, entry, bigEndian) == tag)
            return entry;
    }
    return 0;
}

USHORT EntryType(const std::string& tiff, size_t entry, bool bigEndian)
{
    return ReadUInt16(tiff, entry + 2, bigEndian);
}

// The IFD a pointer tag of the IFD names; 0 for none.
UINT32 FindSubIfd(const std::string& tiff, UINT32 ifdOffset, bool bigEndian, USHORT tag)
{
    const size_t entry = FindIfdEntry(tiff, ifdOffset, bigEndian, tag);
    const USHORT type = entry ? EntryType(tiff, entry, bigEndian) : 0;
    if (type != kLongType && type != kIfdType)
        return 0;
    const UINT32 offset = ReadUInt32(tiff, entry + 8, bigEndian);
    return offset >= kTiffHeaderSize && offset < tiff.size() ? offset : 0;
}

bool IsAdobeRgbInterop(const std::string& tiff, UINT32 exifIfd, bool bigEndian)
{
    const UINT32 interop = FindSubIfd(tiff, exifIfd, bigEndian, kInteropIfdTag);
    const size_t entry = interop ? FindIfdEntry(tiff, interop, bigEndian, kInteropIndexTag) : 0;
    // "R03" and its terminator fit inside the entry.
    return entry && EntryType(tiff, entry, bigEndian) == kAsciiType && tiff.compare(entry + 8, 3, "R03") == 0;
}

}  // namespace

CJpegMetadataReader::CJpegMetadataReader() : CMetadataReaderImpl(GUID_ContainerFormatJpeg) {}

HRESULT CJpegMetadataReader::GetWicReader()
{
    if (m_wic)
        return S_OK;
    if (!m_wicReader)
        return E_HANDLE;
    return ATL::AtlGuardComMethod([&] { return m_wicReader(m_wic); });
}

STDMETHODIMP CJpegMetadataReader::GetMetadataByName(LPCWSTR name, PROPVARIANT* value)
{
    if (!name || !value)
        return E_INVALIDARG;
    if (_wcsicmp(name, kOrientationName) == 0)
        return m_orientation ? SetNumberValue(value, m_orientation) : WINCODEC_ERR_PROPERTYNOTFOUND;
    if (!MayHoldName(name))
        return WINCODEC_ERR_PROPERTYNOTFOUND;
    const HRESULT hr = GetWicReader();
    return FAILED(hr) ? hr : m_wic->GetMetadataByName(name, value);
}

STDMETHODIMP CJpegMetadataReader::GetEnumerator(IEnumString** names)
{
    const HRESULT hr = GetWicReader();
    return FAILED(hr) ? hr : m_wic->GetEnumerator(names);
}

void CreateJpegMetadataReader(USHORT orientation, WicReaderSource wicReader,
                              ATL::CComPtr<IWICMetadataQueryReader>& out)
{
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    auto* object = CreateComObject<CJpegMetadataReader>(reader, L"wic::CJpegMetadataReader",
                                                        L"wic::CJpegMetadataReader -> IWICMetadataQueryReader");
    object->m_orientation = orientation;
    object->m_wicReader = std::move(wicReader);
    out = reader;
}

USHORT ReadExifOrientation(const std::string& exif)
{
    bool bigEndian = false;
    UINT32 ifdOffset = 0;
    if (!ReadTiffHeader(exif, bigEndian, ifdOffset))
        return 0;
    ATL::CComPtr<IWICMetadataReader> reader;
    if (FAILED(ReadIfdAt(exif, ifdOffset, bigEndian, reader)))
        return 0;
    return QueryOrientation(reader);
}

std::string ReadExifThumbnail(const std::string& exif)
{
    bool bigEndian = false;
    UINT32 ifdOffset = 0;
    if (!ReadTiffHeader(exif, bigEndian, ifdOffset))
        return {};
    const UINT32 thumbnailIfd = NextIfdOffset(exif, ifdOffset, bigEndian);
    ATL::CComPtr<IWICMetadataReader> reader;
    if (thumbnailIfd == 0 || FAILED(ReadIfdAt(exif, thumbnailIfd, bigEndian, reader)))
        return {};
    UINT32 offset = 0;
    UINT32 length = 0;
    if (!QueryNumber(reader, kThumbnailOffsetTag, offset) || !QueryNumber(reader, kThumbnailLengthTag, length))
        return {};
    // Both come from the file: the JPEG must lie inside the block.
    if (offset >= exif.size() || length < 2 || length > exif.size() - offset)
        return {};
    std::string jpeg = exif.substr(offset, length);
    return jpeg.compare(0, 2, "\xFF\xD8") == 0 ? jpeg : std::string();
}

UINT ReadExifColorSpace(const std::string& exif)
{
    bool bigEndian = false;
    UINT32 ifdOffset = 0;
    if (!ReadTiffHeader(exif, bigEndian, ifdOffset))
        return 0;
    const UINT32 exifIfd = FindSubIfd(exif, ifdOffset, bigEndian, kExifIfdTag);
    const size_t entry = exifIfd ? FindIfdEntry(exif, exifIfd, bigEndian, kColorSpaceTag) : 0;
    if (!entry || EntryType(exif, entry, bigEndian) != kShortType)
        return 0;
    const UINT32 space = ReadUInt16(exif, entry + 8, bigEndian);
    if (space == 1 || space == 2)
        return space;
    return space == kUncalibrated && IsAdobeRgbInterop(exif, exifIfd, bigEndian) ? 2 : 0;
}

}  // namespace wic

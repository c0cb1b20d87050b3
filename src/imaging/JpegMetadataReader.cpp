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

USHORT QueryOrientation(IWICMetadataReader* reader)
{
    PROPVARIANT id;
    ::PropVariantInit(&id);
    id.vt = VT_UI2;
    id.uiVal = kOrientationTag;
    PROPVARIANT value;
    ::PropVariantInit(&value);
    const HRESULT hr = reader->GetValue(nullptr, &id, &value);
    const bool valid = SUCCEEDED(hr) && value.vt == VT_UI2 && value.uiVal >= 1 && value.uiVal <= 8;
    const USHORT orientation = valid ? value.uiVal : 0;
    ::PropVariantClear(&value);
    return orientation;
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
    ATL::CComPtr<IStream> stream;
    stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(exif.data()), static_cast<UINT>(exif.size())));
    ATL::CComPtr<IWICMetadataReader> reader;
    if (!stream || FAILED(TrySeekStream(stream, ifdOffset, STREAM_SEEK_SET)) ||
        FAILED(LoadIfdReader(stream, bigEndian, reader)))
        return 0;
    return QueryOrientation(reader);
}

}  // namespace wic

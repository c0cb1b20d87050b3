/*
 * Reads typed values out of WIC metadata by query path. FetchMetadata does the raw read and
 * QueryMetadata adds an exact type check; both throw. The silent queries run them inside
 * InvokeCapturingError and turn a captured error into false, writing their output only on success.
 * The application extension helpers read byte vectors the same way, and the loop count is then
 * parsed from the sub-blocks. The caller's PROPVARIANT is the scratch space, cleared before each
 * read and still holding the last value afterwards.
 */
#include "imaging/WicMetadataQuery.h"

#include "foundation/ErrorGuard.h"
#include "foundation/PropVariant.h"
#include "imaging/ImageDecoder.h"
#include "resources/strings/imaging.h"

#include <string>

namespace wic {
namespace {

// Silent: true only when read gave a value within [minimum, maximum].
template <class T, class TRead>
bool QueryInRange(LPCWSTR name, T& out, T minimum, T maximum, TRead read)
{
    // Type, read and range failures all arrive here as exceptions and end as a nonzero id. The
    // result is kept in a local until then, so out is untouched on false. Both limits are
    // inclusive.
    CSimpleErr err;
    T value = 0;
    InvokeCapturingError(err, [&] {
        value = read();
        if (value < minimum || value > maximum)
            throw my::CException(IDS_WIC_IMAGE_METADATA_INVALID_VALUE, name, ToDecString(value));
    });
    if (err.m_id != 0)
        return false;
    out = value;
    return true;
}

// Clears value and reads name into it (IDS_WIC_FAILED_GET_METADATA_BY_NAME).
void FetchMetadata(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name)
{
    ::PropVariantClear(&value);
    // A null reader is reported like a failed read, so the silent queries answer false for it.
    const HRESULT hr = reader ? reader->GetMetadataByName(name, &value) : E_POINTER;
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_METADATA_BY_NAME, hr, name);
}

// A number of 16 or 32 bits.
UINT32 ReadNumber(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name)
{
    FetchMetadata(reader, value, name);
    // The variant's type decides which union member is valid; a VT_UI2 value is widened to 32 bits
    // on return.
    if (value.vt == VT_UI4)
        return value.ulVal;
    if (value.vt != VT_UI2)
        throw my::CException(IDS_WIC_IMAGE_METADATA_INVALID_TYPE, name, ToDecString(value.vt));
    return value.uiVal;
}

std::string ReadBytes(IWICMetadataQueryReader* reader, LPCWSTR name)
{
    CPropVariant value;
    QueryMetadata(reader, value, name, VT_VECTOR | VT_UI1);
    const CAUB& bytes = value.caub;
    // The string copies the bytes by count, so zero bytes inside survive and the result does not
    // depend on the variant. With no elements the pointer is not used.
    return bytes.cElems ? std::string(reinterpret_cast<const char*>(bytes.pElems), bytes.cElems) : std::string();
}

}  // namespace

bool QueryMetadata(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, VARTYPE type)
{
    FetchMetadata(reader, value, name);
    // Nothing is converted: a VT_UI1 value fails where VT_UI2 is asked for, even if it would fit.
    if (value.vt != type)
        throw my::CException(IDS_WIC_IMAGE_METADATA_INVALID_TYPE, name, ToDecString(value.vt));
    return true;
}

bool QueryUShort(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, USHORT& out, USHORT minimum,
                 USHORT maximum)
{
    return QueryInRange(name, out, minimum, maximum, [&] {
        QueryMetadata(reader, value, name, VT_UI2);
        return value.uiVal;
    });
}

bool QueryByte(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, BYTE& out, BYTE minimum,
               BYTE maximum)
{
    return QueryInRange(name, out, minimum, maximum, [&] {
        QueryMetadata(reader, value, name, VT_UI1);
        return value.bVal;
    });
}

bool QueryNumber(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, UINT32& out, UINT32 minimum,
                 UINT32 maximum)
{
    return QueryInRange(name, out, minimum, maximum, [&] { return ReadNumber(reader, value, name); });
}

bool QueryAppExtApplication(IWICMetadataQueryReader* reader, std::string& out)
{
    CSimpleErr err;
    std::string read;
    InvokeCapturingError(err, [&] { read = ReadBytes(reader, L"/appext/application"); });
    if (err.m_id != 0)
        return false;
    out = std::move(read);
    return true;
}

bool IsLoopApplication(const std::string& identifier)
{
    // The whole string must match, so an identifier with an extra trailing byte is refused.
    return identifier == "NETSCAPE2.0" || identifier == "ANIMEXTS1.0";
}

bool QueryAppExtLoopCount(IWICMetadataQueryReader* reader, int& out)
{
    CSimpleErr err;
    std::string data;
    InvokeCapturingError(err, [&] { data = ReadBytes(reader, L"/appext/data"); });
    if (err.m_id != 0)
        return false;
    // A sub-block that runs past the data ends the walk: what follows is not
    // a size byte.
    for (size_t at = 0; at < data.size() && data[at] != 0;) {
        // The cast keeps sizes above 127 positive; a signed char would turn into a huge size_t.
        const size_t size = static_cast<BYTE>(data[at]);
        if (at + 1 + size > data.size())
            return false;
        // Size 3 or more, with the check above, guarantees that at + 3 lies inside the data. The
        // bytes 3, 1, 44, 1, 0 give 44 + 256 * 1 = 300.
        if (size >= 3 && data[at + 1] == 1) {
            out = static_cast<BYTE>(data[at + 2]) + 256 * static_cast<BYTE>(data[at + 3]);
            return true;
        }
        // Steps over the size byte and its block: a block of size 4 at 0 puts the next size byte
        // at 5.
        at += 1 + size;
    }
    return false;
}

}  // namespace wic

void GetImageMetadataReader(CImageDecoder& decoder, ATL::CComPtr<IWICMetadataQueryReader>& out)
{
    // CComPtr's address operator expects an empty pointer, as the old one would be overwritten
    // without a release. The old reader is gone even if the decoder then throws.
    out.Release();
    decoder.GetMetadataReader(&out);
}

void GetFrameMetadataReader(CImageDecoder& decoder, UINT index, ATL::CComPtr<IWICMetadataQueryReader>& out)
{
    out.Release();
    decoder.GetFrameMetadataReader(index, &out);
}

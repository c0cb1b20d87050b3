#include "imaging/WicMetadataQuery.h"

#include "foundation/ErrorGuard.h"

namespace wic {
namespace {

template <class T>
bool QueryInRange(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, VARTYPE type,
                  T PROPVARIANT::*field, T& out, T minimum, T maximum)
{
    CSimpleErr err;
    T read = 0;
    InvokeCapturingError(err, [&] {
        QueryMetadata(reader, value, name, type);
        read = value.*field;
        if (read < minimum || read > maximum)
            throw my::CException(53998, name, ToDecString(read));
    });
    if (err.m_id != 0)
        return false;
    out = read;
    return true;
}

}  // namespace

bool QueryMetadata(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, VARTYPE type)
{
    ::PropVariantClear(&value);
    const HRESULT hr = reader ? reader->GetMetadataByName(name, &value) : E_POINTER;
    if (FAILED(hr))
        throw my::CException(53996, hr, name);
    if (value.vt != type)
        throw my::CException(53997, name, ToDecString(value.vt));
    return true;
}

bool QueryUShort(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, USHORT& out, USHORT minimum,
                 USHORT maximum)
{
    return QueryInRange(reader, value, name, VT_UI2, &PROPVARIANT::uiVal, out, minimum, maximum);
}

bool QueryByte(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, BYTE& out, BYTE minimum,
               BYTE maximum)
{
    return QueryInRange(reader, value, name, VT_UI1, &PROPVARIANT::bVal, out, minimum, maximum);
}

}  // namespace wic

/*
 * Supplies the plain parts of a metadata query reader and the helpers its subclasses use to match
 * names and fill values.
 */
#include "imaging/MetadataReaderImpl.h"

#include <cwchar>

namespace wic {

STDMETHODIMP CMetadataReaderImpl::GetContainerFormat(GUID* format)
{
    if (!format)
        return E_INVALIDARG;
    *format = m_containerFormat;
    return S_OK;
}

STDMETHODIMP CMetadataReaderImpl::GetLocation(UINT, WCHAR*, UINT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CMetadataReaderImpl::GetEnumerator(IEnumString**)
{
    return E_NOTIMPL;
}

HRESULT SetNumberValue(PROPVARIANT* value, UINT32 number)
{
    if (!value)
        return E_INVALIDARG;
    // 65535 still goes out as VT_UI2 and 65536 as VT_UI4, so callers must accept both types.
    if (number > 0xFFFF) {
        value->vt = VT_UI4;
        value->ulVal = number;
    } else {
        value->vt = VT_UI2;
        value->uiVal = static_cast<USHORT>(number);
    }
    return S_OK;
}

HRESULT SetByteValue(PROPVARIANT* value, BYTE number)
{
    if (!value)
        return E_INVALIDARG;
    value->vt = VT_UI1;
    value->bVal = number;
    return S_OK;
}

bool IsQueryName(LPCWSTR name, LPCWSTR expected)
{
    // Case counts, and neither string may be null.
    return std::wcscmp(name, expected) == 0;
}

}  // namespace wic

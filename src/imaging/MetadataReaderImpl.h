#pragma once

#include "atl/AtlCom.h"

#include <wincodec.h>

namespace wic {

// What our own metadata query readers share: a container format, and no
// location or enumeration. GetMetadataByName is the reader's own.
class CMetadataReaderImpl : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IWICMetadataQueryReader
{
public:
    BEGIN_COM_MAP(CMetadataReaderImpl)
    COM_INTERFACE_ENTRY(IWICMetadataQueryReader)
    END_COM_MAP()

    STDMETHOD(GetContainerFormat)(GUID* format) override;
    STDMETHOD(GetLocation)(UINT maxLength, WCHAR* location, UINT* length) override;
    STDMETHOD(GetEnumerator)(IEnumString** names) override;

protected:
    explicit CMetadataReaderImpl(const GUID& containerFormat) : m_containerFormat(containerFormat) {}
    virtual ~CMetadataReaderImpl() = default;

private:
    GUID m_containerFormat;
};

// Numbers into a caller's PROPVARIANT; nothing is allocated. A number
// above 65535 goes out as VT_UI4 rather than cut to 16 bits.
HRESULT SetNumberValue(PROPVARIANT* value, UINT32 number);
HRESULT SetByteValue(PROPVARIANT* value, BYTE number);

// True when the query name asked for is exactly expected.
bool IsQueryName(LPCWSTR name, LPCWSTR expected);

}  // namespace wic

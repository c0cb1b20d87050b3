#pragma once

#include "archive/LzmaInterfaces.h"
#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"

#include <objidl.h>

// The archive file as the 7-Zip library reads it.
class CLzmaInStream : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>,
                      public lzma::IInStream,
                      public lzma::IStreamGetSize
{
public:
    BEGIN_COM_MAP(CLzmaInStream)
    COM_INTERFACE_ENTRY(lzma::IInStream)
    COM_INTERFACE_ENTRY(lzma::IStreamGetSize)
    END_COM_MAP()

    void SetStream(IStream* stream) { m_stream = stream; }

    // A short read is no error: processed tells how much came.
    STDMETHOD(Read)(void* data, UINT32 size, UINT32* processedSize) override;
    STDMETHOD(Seek)(INT64 offset, UINT32 origin, UINT64* newPosition) override;
    STDMETHOD(GetSize)(UINT64* size) override;

private:
    ATL::CComPtr<IStream> m_stream;
};

// The memory block one extracted item is written into.
class CLzmaOutStream : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public lzma::IOutStream
{
public:
    BEGIN_COM_MAP(CLzmaOutStream)
    COM_INTERFACE_ENTRY(lzma::IOutStream)
    END_COM_MAP()

    void SetStream(IStream* stream) { m_stream = stream; }

    STDMETHOD(Write)(const void* data, UINT32 size, UINT32* processedSize) override;
    STDMETHOD(Seek)(INT64 offset, UINT32 origin, UINT64* newPosition) override;
    // The memory stream grows as it is written.
    STDMETHOD(SetSize)(UINT64 newSize) override;

private:
    ATL::CComPtr<IStream> m_stream;
};

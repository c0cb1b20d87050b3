#pragma once

#include "archive/LzmaInterfaces.h"
#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"

#include <objidl.h>

#include <memory>

class CEntrySink;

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

// The library's writes of one extracted item, handed to the item's sink.
class CLzmaOutStream : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public lzma::ISequentialOutStream
{
public:
    BEGIN_COM_MAP(CLzmaOutStream)
    COM_INTERFACE_ENTRY(lzma::ISequentialOutStream)
    END_COM_MAP()

    void SetSink(std::shared_ptr<CEntrySink> sink) { m_sink = std::move(sink); }

    // The sink's errors (a cancel, the ceiling) end the write with a failed
    // HRESULT, which ends the extraction; the sink keeps the error.
    STDMETHOD(Write)(const void* data, UINT32 size, UINT32* processedSize) override;

private:
    std::shared_ptr<CEntrySink> m_sink;
};

/*
 * Declares the COM interfaces through which the program and the 7-Zip library call each other,
 * with the constants they exchange. The library reads an archive through the input streams,
 * reports through the callbacks and writes items to the output streams, while the program drives
 * it through IInArchive. The macro at the end ties each interface to its ID, which __uuidof and
 * the COM maps rely on.
 */
#pragma once

#include <objidl.h>
#include <propidl.h>
#include <windows.h>

// The 7-Zip library's archive interfaces, as far as the program uses them.
// Every interface ID is 23170F69-40C1-278A-0000-00gg00ii0000 (group gg, id
// ii); the method order is the library's published one and must not change.
namespace lzma {

struct ISequentialInStream : public IUnknown
{
    // The count may be smaller than asked for without an error, so a caller must go by
    // processedSize and not by the HRESULT alone.
    virtual HRESULT STDMETHODCALLTYPE Read(void* data, UINT32 size, UINT32* processedSize) = 0;
};

struct ISequentialOutStream : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Write(const void* data, UINT32 size, UINT32* processedSize) = 0;
};

struct IInStream : public ISequentialInStream
{
    // Deriving from ISequentialInStream puts Seek in the slot right after Read. The origin takes
    // the STREAM_SEEK values 0 to 2.
    virtual HRESULT STDMETHODCALLTYPE Seek(INT64 offset, UINT32 origin, UINT64* newPosition) = 0;
};

struct IOutStream : public ISequentialOutStream
{
    virtual HRESULT STDMETHODCALLTYPE Seek(INT64 offset, UINT32 origin, UINT64* newPosition) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSize(UINT64 newSize) = 0;
};

struct IStreamGetSize : public IUnknown
{
    // A separate interface rather than a method of IInStream: a stream offers it by answering
    // QueryInterface, as CLzmaInStream does through its COM map.
    virtual HRESULT STDMETHODCALLTYPE GetSize(UINT64* size) = 0;
};

struct IProgress : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetTotal(UINT64 total) = 0;
    // The total comes by value but the progress by pointer; mixing them up would read a count as
    // an address.
    virtual HRESULT STDMETHODCALLTYPE SetCompleted(const UINT64* completed) = 0;
};

struct IArchiveOpenCallback : public IUnknown
{
    // Not derived from IProgress despite the like-named methods: these take two pointers, and a
    // base would add slots the library does not expect.
    virtual HRESULT STDMETHODCALLTYPE SetTotal(const UINT64* files, const UINT64* bytes) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCompleted(const UINT64* files, const UINT64* bytes) = 0;
};

// Ask modes of GetStream and PrepareOperation.
constexpr INT32 kAskExtract = 0;

// Results of SetOperationResult.
enum OperationResult : INT32 {
    // The values cross the library boundary as plain INT32, so they must not be renumbered.
    kOperationOk = 0,
    kUnsupportedMethod = 1,
    kDataError = 2,
    kCrcError = 3,
    kUnavailable = 4,
    kUnexpectedEnd = 5,
    kDataAfterEnd = 6,
    kIsNotArc = 7,
    kHeadersError = 8,
    kWrongPassword = 9,
};

struct IArchiveExtractCallback : public IProgress
{
    // By the COM rule for out parameters, the stream handed back carries a reference that the
    // library releases.
    virtual HRESULT STDMETHODCALLTYPE GetStream(UINT32 index, ISequentialOutStream** outStream, INT32 askMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE PrepareOperation(INT32 askMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOperationResult(INT32 result) = 0;
};

struct ICryptoGetTextPassword : public IUnknown
{
    // The implementer allocates the BSTR and the caller frees it, so a string still owned
    // elsewhere must be copied first.
    virtual HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) = 0;
};

// Item properties the program reads.
constexpr PROPID kpidPath = 3;
constexpr PROPID kpidIsDir = 6;
constexpr PROPID kpidSize = 7;
constexpr PROPID kpidMTime = 12;

struct IInArchive : public IUnknown
{
    // A file of another format is answered with S_FALSE, which FAILED does not catch; CheckLzmaOk
    // does.
    virtual HRESULT STDMETHODCALLTYPE Open(IInStream* stream, const UINT64* maxCheckStartPosition,
                                          IArchiveOpenCallback* callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumberOfItems(UINT32* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperty(UINT32 index, PROPID propId, PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Extract(const UINT32* indices, UINT32 count, INT32 testMode,
                                             IArchiveExtractCallback* callback) = 0;
    // Methods without a caller must stay too: removing one would shift the slots after it, and
    // later calls would reach the wrong function.
    virtual HRESULT STDMETHODCALLTYPE GetArchiveProperty(PROPID propId, PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumberOfProperties(UINT32* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyInfo(UINT32 index, BSTR* name, PROPID* propId, VARTYPE* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumberOfArchiveProperties(UINT32* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetArchivePropertyInfo(UINT32 index, BSTR* name, PROPID* propId,
                                                             VARTYPE* type) = 0;
};

// Properties of a handler by name ("mt": the decoder's thread count).
struct ISetProperties : public IUnknown
{
    // The two arrays run in parallel: values[i] belongs to names[i], for count entries.
    virtual HRESULT STDMETHODCALLTYPE SetProperties(const wchar_t* const* names, const PROPVARIANT* values,
                                                    UINT32 count) = 0;
};

}  // namespace lzma

// Group and id land in the last eight bytes: 0x06 and 0x60 for IInArchive give
// 23170F69-40C1-278A-0000-000600600000.
#define FOTIVA_LZMA_UUID(type, group, id) \
    __CRT_UUID_DECL(type, 0x23170F69, 0x40C1, 0x278A, 0x00, 0x00, 0x00, group, 0x00, id, 0x00, 0x00)

FOTIVA_LZMA_UUID(lzma::ISequentialInStream, 0x03, 0x01)
FOTIVA_LZMA_UUID(lzma::ISequentialOutStream, 0x03, 0x02)
FOTIVA_LZMA_UUID(lzma::IInStream, 0x03, 0x03)
FOTIVA_LZMA_UUID(lzma::IOutStream, 0x03, 0x04)
FOTIVA_LZMA_UUID(lzma::IStreamGetSize, 0x03, 0x06)
FOTIVA_LZMA_UUID(lzma::IProgress, 0x00, 0x05)
FOTIVA_LZMA_UUID(lzma::IArchiveOpenCallback, 0x06, 0x10)
FOTIVA_LZMA_UUID(lzma::IArchiveExtractCallback, 0x06, 0x20)
FOTIVA_LZMA_UUID(lzma::ICryptoGetTextPassword, 0x05, 0x10)
FOTIVA_LZMA_UUID(lzma::IInArchive, 0x06, 0x60)
FOTIVA_LZMA_UUID(lzma::ISetProperties, 0x06, 0x03)

#undef FOTIVA_LZMA_UUID

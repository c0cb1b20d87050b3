#pragma once

#include "atl/AtlComPtr.h"
#include "foundation/Terminable.h"
#include "imaging/ImageLimits.h"

#include <objidl.h>
#include <windows.h>

#include <exception>
#include <memory>
#include <string>

struct CReadBuffer;

// Entries up to this many bytes are extracted into memory; the bytes of a
// larger one go on into a temporary file, so that a few workers extracting
// at once stay within a few hundred megabytes.
constexpr size_t kEntryMemoryBytes = 64 * 1024 * 1024;

// Where the bytes of one archive entry go while they are extracted. No entry
// grows past the largest file a decoder would read, whatever size the
// archive declared for it; one whose first bytes no decoder claims stops
// where memory ends; and the work that extracts stops as soon as its
// canceller says so. Used by one thread at a time.
class CEntrySink
{
public:
    struct CLimits
    {
        // The most bytes an entry may have.
        ULONGLONG ceiling = kMaxEncodedImageBytes;
        // The most bytes kept in memory.
        size_t memoryBytes = kEntryMemoryBytes;
    };

    // The archive's path and the entry's name the errors carry; the
    // canceller may be null.
    CEntrySink(std::wstring archivePath, std::wstring entryName, const CTerminable* canceller);
    CEntrySink(std::wstring archivePath, std::wstring entryName, const CTerminable* canceller, CLimits limits);
    ~CEntrySink();
    CEntrySink(const CEntrySink&) = delete;
    CEntrySink& operator=(const CEntrySink&) = delete;

    // The size the archive declares for the entry, before any byte is
    // extracted: above the ceiling it throws IDS_ARCHIVE_ENTRY_TOO_LARGE;
    // else it is room made ready in memory when it fits there (the size may
    // lie, so no more).
    void Expect(ULONGLONG declaredSize);
    // Appends the bytes. Throws IDS_TERMINATED_BY_USER when the canceller
    // stops the work, IDS_ARCHIVE_ENTRY_TOO_LARGE past the ceiling, the
    // decoders' IDS_WIC_FAILED_CREATE_DECODER_STREAM when the bytes outgrow
    // memory and no decoder claims what came first, and the temporary
    // file's errors. The first error is also kept for RethrowFailure: a
    // caller behind a COM boundary only hears its HRESULT.
    void Write(const void* data, size_t size);
    // Rethrows the first error Write threw, if any.
    void RethrowFailure() const;

    // The bytes written, from the start, behind a read-only stream; the sink
    // is empty afterwards.
    void TakeStream(ATL::CComPtr<IStream>& out);
    ULONGLONG GetSize() const { return m_size; }
    // Whether the bytes went on into a temporary file.
    bool IsInFile() const { return m_file != nullptr; }

private:
    [[noreturn]] void ThrowTooLarge() const;
    void Append(const BYTE* data, size_t size);
    void Grow(size_t needed);
    void MoveToFile();

    const std::wstring m_archivePath;
    const std::wstring m_entryName;
    const CTerminable* const m_canceller;
    const CLimits m_limits;
    ULONGLONG m_size = 0;
    // Holds the bytes until they outgrow the memory limit, then null.
    std::shared_ptr<CReadBuffer> m_memory;
    ATL::CComPtr<IStream> m_file;
    std::exception_ptr m_failure;
};

/*
 * Takes the bytes of one extracted entry piece by piece and hands them back as a stream. Each
 * write checks for cancellation and the size ceiling, then fills a memory buffer up to its limit.
 * The first byte beyond that makes a decoder check run on what memory holds; if it passes, the
 * buffer is copied to a temporary file, which takes all later bytes. A declared size, if
 * announced, must come before the writes to reserve room. Taking the stream ends the cycle and
 * resets the size.
 */
#include "archive/EntrySink.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"
#include "imaging/DecoderOrder.h"
#include "imaging/ImageStream.h"
#include "imaging/ReadBufferStream.h"
#include "imaging/TempFileStream.h"
#include "resources/strings/archive.h"

#include <algorithm>
#include <cstring>

CEntrySink::CEntrySink(std::wstring archivePath, std::wstring entryName, const CTerminable* canceller)
    : CEntrySink(std::move(archivePath), std::move(entryName), canceller, CLimits{})
{
}

CEntrySink::CEntrySink(std::wstring archivePath, std::wstring entryName, const CTerminable* canceller,
                       CLimits limits)
    : m_archivePath(std::move(archivePath)),
      m_entryName(std::move(entryName)),
      m_canceller(canceller),
      m_limits(limits)
{
}

CEntrySink::~CEntrySink() = default;

void CEntrySink::ThrowTooLarge() const
{
    throw my::CException(IDS_ARCHIVE_ENTRY_TOO_LARGE, ULongLongToWString(m_limits.ceiling), m_archivePath, m_entryName);
}

void CEntrySink::Expect(ULONGLONG declaredSize)
{
    // Thrown outside Write, so this error reaches the caller directly and RethrowFailure does not
    // know of it.
    if (declaredSize > m_limits.ceiling)
        ThrowTooLarge();
    if (m_size == 0 && !m_file && declaredSize <= m_limits.memoryBytes)
        Grow(static_cast<size_t>(declaredSize));
}

void CEntrySink::Write(const void* data, size_t size)
{
    try {
        CheckCancelled(m_canceller);
        // Subtracting keeps the test from overflowing: with a ceiling of 100 and 90 bytes held, 10
        // more pass and 11 throw.
        if (size > m_limits.ceiling - m_size)
            ThrowTooLarge();
        Append(static_cast<const BYTE*>(data), size);
    } catch (...) {
        if (!m_failure)
            m_failure = std::current_exception();
        throw;
    }
}

void CEntrySink::RethrowFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

// Memory is filled to its limit before the rest goes to the file, so that
// the check of what came first sees as much as memory holds.
void CEntrySink::Append(const BYTE* data, size_t size)
{
    if (!m_file) {
        // Without a file m_size cannot exceed memoryBytes, so the difference does not wrap. With a
        // limit of 64 and 60 bytes held, a write of 10 keeps 4 and sends 6 to the file.
        const size_t kept = std::min(size, m_limits.memoryBytes - static_cast<size_t>(m_size));
        if (kept > 0) {
            Grow(static_cast<size_t>(m_size) + kept);
            std::memcpy(m_memory->bytes.get() + m_size, data, kept);
            m_memory->size += kept;
            m_size += kept;
            data += kept;
            size -= kept;
        }
        // An entry that exactly fills memory stays there and skips the decoder check.
        if (size == 0)
            return;
        MoveToFile();
    }
    WriteStreamExact(m_file, data, size);
    m_size += size;
}

// Doubles, within the memory limit, so that an entry whose declared size was
// too small is not copied once per write.
void CEntrySink::Grow(size_t needed)
{
    const size_t capacity = m_memory ? m_memory->capacity : 0;
    if (m_memory && needed <= capacity)
        return;
    // With a limit of 64, a full capacity of 40 grows to 64, not 80.
    const size_t wanted = std::min(std::max(needed, capacity * 2), m_limits.memoryBytes);
    std::shared_ptr<CReadBuffer> grown = TakeReadBuffer(std::max(wanted, needed));
    grown->Prefault(0, grown->capacity);
    grown->size = static_cast<size_t>(m_size);
    if (m_size > 0)
        std::memcpy(grown->bytes.get(), m_memory->bytes.get(), static_cast<size_t>(m_size));
    m_memory = std::move(grown);
}

void CEntrySink::MoveToFile()
{
    // Bytes that no decoder would read are no image, however many follow:
    // they are not worth a temporary file.
    if (!m_memory)
        Grow(0);
    ATL::CComPtr<IStream> head;
    CreateReadBufferStream(head, m_memory);
    CheckClaimedByADecoder(m_entryName, head, m_canceller);
    head.Release();
    CreateTempFileStream(m_file);
    if (m_size > 0)
        WriteStreamExact(m_file, m_memory->bytes.get(), static_cast<size_t>(m_size));
    m_memory.reset();
}

void CEntrySink::TakeStream(ATL::CComPtr<IStream>& out)
{
    out.Release();
    if (m_file) {
        // Writing left the position at the end, and the reader must start at the first byte.
        SeekStream(m_file, 0, STREAM_SEEK_SET);
        out = m_file;
    } else {
        // An entry with no bytes still yields a stream, an empty one.
        if (!m_memory)
            m_memory = TakeReadBuffer(0);
        CreateReadBufferStream(out, std::move(m_memory));
    }
    m_file.Release();
    m_memory.reset();
    m_size = 0;
}

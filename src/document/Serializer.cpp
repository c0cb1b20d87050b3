/*
 * Moves typed values between memory and an IStream through two byte vectors. The typed overloads
 * end in WriteBytes or ReadBytes, which also advance m_position, so that field counts the bytes
 * the caller has handled, not where the stream itself stands. Writes gather until Flush sends them
 * on; reads drain a block that Fill replaces. One of the Open calls has to come first, and a
 * writer has to end with Close to learn of a failed last write.
 */
#include "document/Serializer.h"

#include "foundation/ErrorGuard.h"
#include "imaging/GlobalMemory.h"
#include "imaging/ImageStream.h"
#include "resources/strings/document.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"
#include "resources/strings/shell.h"

#include <algorithm>
#include <cstring>

namespace {

// The size asked for by each Fill, and the fill level at which WriteBytes flushes. It is no upper
// limit for the write buffer.
constexpr size_t kBufferSize = 64 * 1024;

// The error carries the HRESULT of ERROR_HANDLE_EOF, which sets a stream that is too short apart
// from other failed reads.
[[noreturn]] void ThrowEndOfFile()
{
    std::wstring reason;
    LoadResourceString(reason, IDS_UNEXPECTED_END_OF_FILE);
    my::CException error(IDS_FAILED_READ_STREAM, reason);
    error.m_hr = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    throw error;
}

// The file's size in 64 bits: the stream's own end is taken modulo 4 GiB
// under Wine.
ULONGLONG FileLength(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        ThrowErrorHr(IDS_FAILED_OPEN_FILE, LastErrorHresult(), path);
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Leaves the stream at its start again, which Open relies on when it sets m_position to 0.
ULONGLONG StreamEnd(IStream* stream)
{
    ULONGLONG end = 0;
    SeekStream(stream, 0, STREAM_SEEK_END, &end);
    SeekStream(stream, 0, STREAM_SEEK_SET);
    return end;
}

}  // namespace

CSerializerBase::~CSerializerBase()
{
    // Throwing from a destructor would end the program, so the result is dropped. After Close
    // there is no stream and this does nothing.
    if (m_stream && !m_writeBuffer.empty()) {
        ULONG written = 0;
        m_stream->Write(m_writeBuffer.data(), static_cast<ULONG>(m_writeBuffer.size()), &written);
    }
}

// Resets both buffers with the stream. Bytes still waiting for an earlier stream are discarded
// here, so call Close before opening again.
void CSerializerBase::Open(ATL::CComPtr<IStream> stream, ULONGLONG length)
{
    m_stream = std::move(stream);
    m_length = length;
    m_position = 0;
    m_readBuffer.clear();
    m_readNext = 0;
    m_writeBuffer.clear();
}

void CSerializerBase::OpenRead(const std::wstring& path)
{
    ATL::CComPtr<IStream> stream;
    CreateFileReadStream(stream, path);
    // The length is taken once the stream is open and other writers are kept out, so it stays true
    // while reading.
    Open(std::move(stream), FileLength(path));
}

void CSerializerBase::OpenWrite(const std::wstring& path)
{
    ATL::CComPtr<IStream> stream;
    CreateFileWriteStream(stream, path);
    // m_length stays 0 however much is written, so IsAtEnd and ReadCount have a meaning only after
    // one of the read openings.
    Open(std::move(stream), 0);
}

void CSerializerBase::OpenMemoryWrite(bool deleteOnRelease)
{
    ATL::CComPtr<IStream> stream;
    // The null handle makes the system allocate a block that grows with the writes. With
    // deleteOnRelease false, whoever fetched the block through GetHGlobal has to free it.
    const HRESULT hr = ::CreateStreamOnHGlobal(nullptr, deleteOnRelease, &stream);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_CREATE_MEMORY_STREAM, hr);
    Open(std::move(stream), 0);
}

void CSerializerBase::OpenMemoryRead(HGLOBAL block, bool deleteOnRelease)
{
    ATL::CComPtr<IStream> stream;
    const HRESULT hr = ::CreateStreamOnHGlobal(block, deleteOnRelease, &stream);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_OPEN_MEMORY_STREAM, hr);
    const ULONGLONG length = StreamEnd(stream);
    Open(std::move(stream), length);
}

HGLOBAL CSerializerBase::GetHGlobal()
{
    // Without the flush the block would lack the bytes still buffered. Fetch the handle after the
    // last write, because growing the block may change it.
    Flush();
    HGLOBAL block = nullptr;
    const HRESULT hr = ::GetHGlobalFromStream(m_stream, &block);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_GET_MEMORY_STREAM_HANDLE, hr);
    return block;
}

void CSerializerBase::SaveMemoryThroughTempFile(const std::wstring& path)
{
    Flush();
    const HRESULT hr = WriteMemoryStreamThroughTempFile(m_stream, path);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_WRITE_FILE, hr, path);
}

void CSerializerBase::Close()
{
    // Released even when the last write fails.
    ATL::CComPtr<IStream> stream = m_stream;
    m_stream.Release();
    if (m_writeBuffer.empty())
        return;
    std::vector<BYTE> pending;
    // Emptied before the write, so that a second Close after a failure returns early instead of
    // writing to the released stream.
    pending.swap(m_writeBuffer);
    WriteStreamExact(stream, pending.data(), pending.size());
}

void CSerializerBase::Rewind()
{
    Seek(STREAM_SEEK_SET);
}

ULONGLONG CSerializerBase::Seek(DWORD origin)
{
    // Buffered writes belong at the old position, so they must go out before the stream moves.
    Flush();
    // The buffer ran ahead of the read position.
    if (origin == STREAM_SEEK_CUR)
        return m_position;
    ULONGLONG position = 0;
    SeekStream(m_stream, 0, origin, &position);
    m_position = position;
    // The buffered bytes come from the old place; dropping them makes the next ReadBytes call Fill
    // at the new one.
    m_readBuffer.clear();
    m_readNext = 0;
    return position;
}

bool CSerializerBase::IsAtEnd() const
{
    return m_position == m_length;
}

ULONGLONG CSerializerBase::BytesLeft() const
{
    // Tested first because the unsigned difference would wrap to a huge number if the position
    // were past the length.
    return m_position < m_length ? m_length - m_position : 0;
}

void CSerializerBase::WriteHeader()
{
    const std::string magic = GetMagic();
    WriteBytes(magic.data(), magic.size());
    WriteVersion();
}

void CSerializerBase::ReadHeader()
{
    const std::string magic = GetMagic();
    // Reads just as many bytes as the magic has. A shorter file therefore fails as an unexpected
    // end of file, not as an unknown format.
    std::string read(magic.size(), '\0');
    ReadBytes(read.data(), read.size());
    if (read != magic)
        ThrowError(IDS_UNKNOWN_FILE_FORMAT);
    ReadVersion();
}

void CSerializerBase::WriteVersion()
{
    Write(m_version);
}

void CSerializerBase::ReadVersion()
{
    Read(m_version);
}

void CSerializerBase::Flush()
{
    if (m_writeBuffer.empty())
        return;
    WriteStreamExact(m_stream, m_writeBuffer.data(), m_writeBuffer.size());
    m_writeBuffer.clear();
}

void CSerializerBase::WriteBytes(const void* data, size_t count)
{
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // The data is appended whole before the size is tested, so one flush may exceed the buffer
    // size: 65535 bytes waiting plus 10 more go out as 65545.
    m_writeBuffer.insert(m_writeBuffer.end(), bytes, bytes + count);
    m_position += count;
    if (m_writeBuffer.size() >= kBufferSize)
        Flush();
}

// Call only when the buffer is used up, since unread bytes would be overwritten. A short read is
// no error: the buffer shrinks to what arrived, and only 0 bytes count as the end.
void CSerializerBase::Fill()
{
    m_readBuffer.resize(kBufferSize);
    ULONG read = 0;
    const HRESULT hr = m_stream ? m_stream->Read(m_readBuffer.data(), kBufferSize, &read) : E_POINTER;
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_READ_STREAM, hr);
    m_readBuffer.resize(read);
    m_readNext = 0;
    if (read == 0)
        ThrowEndOfFile();
}

void CSerializerBase::ReadBytes(void* data, size_t count)
{
    BYTE* bytes = static_cast<BYTE*>(data);
    // A request may span several blocks: with 10 bytes wanted and 4 buffered, 4 are copied, Fill
    // runs, then 6 are copied. If the stream ends midway, the error leaves data partly filled.
    while (count > 0) {
        if (m_readNext == m_readBuffer.size())
            Fill();
        const size_t part = std::min(count, m_readBuffer.size() - m_readNext);
        std::memcpy(bytes, m_readBuffer.data() + m_readNext, part);
        m_readNext += part;
        m_position += part;
        bytes += part;
        count -= part;
    }
}

UINT32 CSerializerBase::ReadCount(ULONGLONG itemBytes)
{
    UINT32 count = 0;
    // Reading the count moves the position past it, so BytesLeft covers only the data. Dividing
    // avoids the overflow a product could have, and the maximum keeps an itemBytes of 0 from
    // dividing by zero. With 100 bytes left and items of 24, a count of 4 passes and 5 throws.
    Read(count);
    // Checked before anything is allocated for the data.
    if (count > BytesLeft() / std::max<ULONGLONG>(itemBytes, 1))
        ThrowError(IDS_TOO_MANY_OBJECTS);
    return count;
}

// The value's bytes go out as they lie in memory. The argument's type picks the width, so changing
// the type of a saved field changes the file format.
void CSerializerBase::Write(WORD value) { WriteBytes(&value, sizeof(value)); }
void CSerializerBase::Read(WORD& value) { ReadBytes(&value, sizeof(value)); }
void CSerializerBase::Write(INT32 value) { WriteBytes(&value, sizeof(value)); }
void CSerializerBase::Read(INT32& value) { ReadBytes(&value, sizeof(value)); }
void CSerializerBase::Write(UINT32 value) { WriteBytes(&value, sizeof(value)); }
void CSerializerBase::Read(UINT32& value) { ReadBytes(&value, sizeof(value)); }
void CSerializerBase::Write(INT64 value) { WriteBytes(&value, sizeof(value)); }
void CSerializerBase::Read(INT64& value) { ReadBytes(&value, sizeof(value)); }
void CSerializerBase::Write(UINT64 value) { WriteBytes(&value, sizeof(value)); }
void CSerializerBase::Read(UINT64& value) { ReadBytes(&value, sizeof(value)); }
void CSerializerBase::Write(double value) { WriteBytes(&value, sizeof(value)); }
void CSerializerBase::Read(double& value) { ReadBytes(&value, sizeof(value)); }

void CSerializerBase::Write(BYTE value)
{
    // The explicit UINT32 picks the 4-byte overload; passing value itself would call this function
    // again without end.
    Write(UINT32{value});
}

void CSerializerBase::Read(BYTE& value)
{
    UINT32 stored = 0;
    Read(stored);
    value = static_cast<BYTE>(stored);
}

void CSerializerBase::Write(bool value)
{
    Write(UINT32{value ? 1u : 0u});
}

void CSerializerBase::Read(bool& value)
{
    UINT32 stored = 0;
    Read(stored);
    value = stored != 0;
}

void CSerializerBase::Write(const FILETIME& value)
{
    // DWORD is unsigned long, which has no overload of its own, so passing it unconverted would be
    // ambiguous.
    Write(UINT32{value.dwLowDateTime});
    Write(UINT32{value.dwHighDateTime});
}

void CSerializerBase::Read(FILETIME& value)
{
    // Read takes a UINT32 reference, which cannot bind to the DWORD members, hence the two locals.
    UINT32 low = 0;
    UINT32 high = 0;
    Read(low);
    Read(high);
    value.dwLowDateTime = low;
    value.dwHighDateTime = high;
}

void CSerializerBase::Write(const std::string& value)
{
    Write(UINT32{SizeToDword(value.size())});
    WriteBytes(value.data(), value.size());
}

void CSerializerBase::Read(std::string& value)
{
    // ReadCount bounds the length by the bytes left, so a damaged length throws before the resize.
    value.resize(ReadCount());
    ReadBytes(value.data(), value.size());
}

void CSerializerBase::Write(const std::wstring& value)
{
    // The length counts bytes, not characters: a text of 3 units stores 6, then 6 bytes without a
    // terminator.
    Write(UINT32{SizeToDword(value.size() * sizeof(wchar_t))});
    WriteBytes(value.data(), value.size() * sizeof(wchar_t));
}

void CSerializerBase::Read(std::wstring& value)
{
    const UINT32 bytes = ReadCount();
    // No writer makes half a UTF-16 unit.
    if (bytes % sizeof(wchar_t) != 0)
        ThrowError(IDS_UNKNOWN_FILE_FORMAT);
    value.resize(bytes / sizeof(wchar_t));
    ReadBytes(value.data(), bytes);
}

void CSerializerBase::Write(const std::vector<BYTE>& value)
{
    Write(UINT32{SizeToDword(value.size())});
    WriteBytes(value.data(), value.size());
}

void CSerializerBase::Read(std::vector<BYTE>& value)
{
    value.resize(ReadCount());
    ReadBytes(value.data(), value.size());
}

void CSerializerBase::Write(const CGlobalMemory& block)
{
    // The size comes from the allocation, which may be rounded up from what was asked for, so
    // padding can be saved too. No block is stored as length 0.
    const size_t size = block.Get() ? ::GlobalSize(block.Get()) : 0;
    Write(UINT32{SizeToDword(size)});
    if (size == 0)
        return;
    CGlobalLocker locker;
    const void* bytes = locker.Lock(block.Get());
    if (!bytes)
        ThrowError(IDS_FAILED_GLOBAL_LOCK);
    WriteBytes(bytes, size);
}

void CSerializerBase::Read(CGlobalMemory& block)
{
    // Freed before anything can throw or return, so a length of 0 or a bad count leaves no old
    // block behind.
    block.Free();
    const UINT32 size = ReadCount();
    if (size == 0)
        return;
    if (!block.Alloc(size, GMEM_MOVEABLE))
        ThrowError(IDS_FAILED_GLOBAL_ALLOC);
    CGlobalLocker locker;
    void* bytes = locker.Lock(block.Get());
    if (!bytes)
        ThrowError(IDS_FAILED_GLOBAL_LOCK);
    ReadBytes(bytes, size);
}

#include "document/Serializer.h"

#include "foundation/ErrorGuard.h"
#include "imaging/GlobalMemory.h"
#include "imaging/ImageStream.h"

namespace {

constexpr UINT kErrCreateMemoryStream = 53910;
constexpr UINT kErrGetMemoryHandle = 53911;
constexpr UINT kErrOpenMemoryStream = 53912;
constexpr UINT kErrAllocMemory = 53609;
constexpr UINT kErrLockMemory = 53610;
constexpr UINT kErrUnknownFormat = 53918;
constexpr UINT kErrTooManyObjects = 53919;

// Beyond this the stream's length says nothing about a count.
constexpr ULONGLONG kCheckableLength = 0xFFFFFFFFull;

}  // namespace

void CSerializerBase::OpenRead(const std::wstring& path)
{
    CreateFileReadStream(m_stream, path);
    MeasureLength();
}

void CSerializerBase::OpenWrite(const std::wstring& path)
{
    CreateFileWriteStream(m_stream, path);
    m_length = 0;
}

void CSerializerBase::OpenMemoryWrite(bool deleteOnRelease)
{
    m_stream.Release();
    const HRESULT hr = ::CreateStreamOnHGlobal(nullptr, deleteOnRelease, &m_stream);
    if (FAILED(hr))
        throw my::CException(kErrCreateMemoryStream, hr);
    m_length = 0;
}

void CSerializerBase::OpenMemoryRead(HGLOBAL block, bool deleteOnRelease)
{
    m_stream.Release();
    const HRESULT hr = ::CreateStreamOnHGlobal(block, deleteOnRelease, &m_stream);
    if (FAILED(hr))
        throw my::CException(kErrOpenMemoryStream, hr);
    MeasureLength();
}

HGLOBAL CSerializerBase::GetHGlobal() const
{
    HGLOBAL block = nullptr;
    const HRESULT hr = ::GetHGlobalFromStream(m_stream, &block);
    if (FAILED(hr))
        throw my::CException(kErrGetMemoryHandle, hr);
    return block;
}

void CSerializerBase::Close()
{
    m_stream.Release();
}

void CSerializerBase::MeasureLength()
{
    m_length = Seek(STREAM_SEEK_END);
    Rewind();
}

void CSerializerBase::Rewind()
{
    Seek(STREAM_SEEK_SET);
}

ULONGLONG CSerializerBase::Seek(DWORD origin)
{
    ULONGLONG position = 0;
    SeekStream(m_stream, 0, origin, &position);
    return position;
}

bool CSerializerBase::IsAtEnd() const
{
    return GetStreamPosition(m_stream) == m_length;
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
    std::string read(magic.size(), '\0');
    ReadBytes(read.data(), read.size());
    if (read != magic)
        ThrowError(kErrUnknownFormat);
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

void CSerializerBase::WriteBytes(const void* data, size_t count)
{
    if (count)
        WriteStreamExact(m_stream, data, count);
}

void CSerializerBase::ReadBytes(void* data, size_t count)
{
    if (count)
        ReadStreamExact(m_stream, data, count);
}

UINT32 CSerializerBase::ReadCount()
{
    UINT32 length = 0;
    Read(length);
    // Checked before anything is allocated for the data.
    if (m_length <= kCheckableLength && length > m_length)
        ThrowError(kErrTooManyObjects);
    return length;
}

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
    Write(UINT32{value.dwLowDateTime});
    Write(UINT32{value.dwHighDateTime});
}

void CSerializerBase::Read(FILETIME& value)
{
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
    value.resize(ReadCount());
    ReadBytes(value.data(), value.size());
}

void CSerializerBase::Write(const std::wstring& value)
{
    Write(UINT32{SizeToDword(value.size() * sizeof(wchar_t))});
    WriteBytes(value.data(), value.size() * sizeof(wchar_t));
}

void CSerializerBase::Read(std::wstring& value)
{
    const UINT32 bytes = ReadCount();
    // No writer makes half a UTF-16 unit.
    if (bytes % sizeof(wchar_t) != 0)
        ThrowError(kErrUnknownFormat);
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
    const size_t size = block.Get() ? ::GlobalSize(block.Get()) : 0;
    Write(UINT32{SizeToDword(size)});
    if (size == 0)
        return;
    CGlobalLocker locker;
    const void* bytes = locker.Lock(block.Get());
    if (!bytes)
        ThrowError(kErrLockMemory);
    WriteBytes(bytes, size);
}

void CSerializerBase::Read(CGlobalMemory& block)
{
    block.Free();
    const UINT32 size = ReadCount();
    if (size == 0)
        return;
    if (!block.Alloc(size, GMEM_MOVEABLE))
        ThrowError(kErrAllocMemory);
    CGlobalLocker locker;
    void* bytes = locker.Lock(block.Get());
    if (!bytes)
        ThrowError(kErrLockMemory);
    ReadBytes(bytes, size);
}

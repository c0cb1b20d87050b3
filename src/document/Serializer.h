#pragma once

#include "atl/AtlComPtr.h"

#include <objidl.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class CGlobalMemory;

// A little-endian binary object stream over a file or a global memory block,
// read and written through a buffer (a database of a million records would
// otherwise cost five calls into the stream per record). A derived serializer
// names its file type by a magic string. Every length or count is 4 bytes and
// comes right before its data. Errors are thrown as my::CException:
// IDS_FAILED_WRITE_STREAM write, IDS_FAILED_READ_STREAM read (for the end of
// the stream "unexpected end of file"), IDS_FAILED_SEEK_STREAM seek,
// IDS_UNKNOWN_FILE_FORMAT magic, IDS_TOO_MANY_OBJECTS a length or count larger
// than the bytes left.
class CSerializerBase
{
public:
    CSerializerBase() = default;
    // Writes what is still buffered, ignoring a failure: only Close reports.
    virtual ~CSerializerBase();
    CSerializerBase(const CSerializerBase&) = delete;
    CSerializerBase& operator=(const CSerializerBase&) = delete;

    // The magic bytes at the start of the stream (no length, no terminator).
    virtual std::string GetMagic() const = 0;
    virtual void Load(const std::wstring& path) = 0;
    virtual void Save(const std::wstring& path) = 0;

    // Other writers are kept out while the stream is open.
    void OpenRead(const std::wstring& path);
    void OpenWrite(const std::wstring& path);
    void OpenMemoryWrite(bool deleteOnRelease);
    void OpenMemoryRead(HGLOBAL block, bool deleteOnRelease);
    // Writes what is buffered first.
    HGLOBAL GetHGlobal();
    // After OpenMemoryWrite: writes what the block holds through a temporary
    // file that then replaces path (WriteThroughTempFileOrThrow), so a full
    // disk leaves the old file whole.
    void SaveMemoryThroughTempFile(const std::wstring& path);
    // Writes what is buffered and releases the stream, so that a written
    // file can be renamed.
    void Close();

    void Rewind();
    // Moves to offset 0 from the origin (STREAM_SEEK_*); the new position.
    ULONGLONG Seek(DWORD origin);
    bool IsAtEnd() const;

    void WriteHeader();
    // The magic must match (IDS_UNKNOWN_FILE_FORMAT); the file's version is
    // kept.
    void ReadHeader();
    void WriteVersion();
    void ReadVersion();
    // A length or count: more items of itemBytes each than the bytes left
    // hold is an error (IDS_TOO_MANY_OBJECTS), whatever the stream's size.
    UINT32 ReadCount(ULONGLONG itemBytes = 1);

    // Class tag: 2 bytes.
    void Write(WORD value);
    void Read(WORD& value);
    // A byte and a bool take 4 bytes; a bool reads true when not 0.
    void Write(BYTE value);
    void Read(BYTE& value);
    void Write(bool value);
    void Read(bool& value);
    void Write(INT32 value);
    void Read(INT32& value);
    void Write(UINT32 value);
    void Read(UINT32& value);
    void Write(INT64 value);
    void Read(INT64& value);
    void Write(UINT64 value);
    void Read(UINT64& value);
    // A 64-bit number as two halves, low half first.
    void Write(const FILETIME& value);
    void Read(FILETIME& value);
    void Write(double value);
    void Read(double& value);
    template <class A, class B>
    void Write(const std::pair<A, B>& value)
    {
        Write(value.first);
        Write(value.second);
    }
    template <class A, class B>
    void Read(std::pair<A, B>& value)
    {
        Read(value.first);
        Read(value.second);
    }
    // Length in bytes, then the bytes; a wide string as UTF-16LE units.
    void Write(const std::string& value);
    void Read(std::string& value);
    void Write(const std::wstring& value);
    void Read(std::wstring& value);
    void Write(const std::vector<BYTE>& value);
    void Read(std::vector<BYTE>& value);
    // The block's size, then its bytes; a length of 0 reads as no block.
    void Write(const CGlobalMemory& block);
    void Read(CGlobalMemory& block);

    UINT32 m_version = kVersion1000;
    ULONGLONG m_length = 0;  // measured when opened for reading, 64 bits also under Wine

protected:
    static constexpr UINT32 kVersion1000 = 0x01000000;  // 1.0.0.0

private:
    void WriteBytes(const void* data, size_t count);
    void ReadBytes(void* data, size_t count);
    void Fill();
    void Flush();
    void Open(ATL::CComPtr<IStream> stream, ULONGLONG length);
    ULONGLONG BytesLeft() const;

    ATL::CComPtr<IStream> m_stream;
    ULONGLONG m_position = 0;  // of the next byte read, in the stream
    std::vector<BYTE> m_readBuffer;
    size_t m_readNext = 0;  // the next unread byte of m_readBuffer
    std::vector<BYTE> m_writeBuffer;  // written to the stream when full, by Close and by a seek
};

#pragma once

#include <windows.h>

#include <zip.h>

#include <string>
#include <vector>

// The source libzip reads a zip file through, read through a buffer: libzip
// reads a central directory that does not fit its first read with two small
// reads per entry, each a system call, and 100,000 entries took seconds.
// The file can be let go between reads, so that an archiver kept open does
// not hold it: the next read opens it again, and fails with ZIP_ER_CHANGED
// when the file's size or time changed meanwhile.
class CZipFileSource
{
public:
    // libzip's source over the file, which owns the object that self
    // receives; null on failure, with the reason in error.
    static zip_source_t* Open(const std::wstring& path, CZipFileSource*& self, zip_error_t* error);

    ~CZipFileSource();
    CZipFileSource(const CZipFileSource&) = delete;
    CZipFileSource& operator=(const CZipFileSource&) = delete;

    // Closes the file until the next read.
    void ReleaseFile();

private:
    explicit CZipFileSource(std::wstring path) : m_path(std::move(path)) { zip_error_init(&m_error); }

    static zip_int64_t Call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    bool OpenFile(zip_error_t* error);
    zip_int64_t OpenSource();
    zip_int64_t Read(BYTE* data, zip_uint64_t length);
    zip_int64_t ReadFileAt(zip_uint64_t offset, BYTE* data, zip_uint64_t length);
    zip_int64_t Seek(void* data, zip_uint64_t length);
    zip_int64_t Stat(void* data, zip_uint64_t length);
    zip_int64_t Failed();

    const std::wstring m_path;
    zip_error_t m_error;
    // libzip's source over the open file; null while it is let go.
    zip_source_t* m_file = nullptr;
    // Size and times of the file when it was first opened.
    BY_HANDLE_FILE_INFORMATION m_stamp{};
    bool m_stamped = false;
    zip_stat_t m_stat{};
    zip_uint64_t m_position = 0;
    // The file's bytes from m_bufferStart on.
    std::vector<BYTE> m_buffer;
    zip_uint64_t m_bufferStart = 0;
};

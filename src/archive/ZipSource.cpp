/*
 * Serves libzip's source commands from a file on disk through a 64 KiB buffer. Commands arrive at
 * Call, which passes them to Handle; reads go through Read and, when the buffer does not cover the
 * position, on to ReadFileAt. The position, the size and the file's stamp live in the object
 * rather than in the open file, so the file can be closed between reads and opened again on
 * demand. OpenFile compares the stamp at each reopening.
 */
#include "archive/ZipSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Large enough for a few hundred directory entries per system call.
constexpr size_t kBufferBytes = 64 * 1024;

int ErrnoOfOpenError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

bool SameStamp(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b)
{
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           ::CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0;
}

}  // namespace

// The file is opened here already, so a missing or locked one fails with its reason before libzip
// gets a source. Until zip_source_function_create succeeds the object belongs to this method;
// afterwards ZIP_SOURCE_FREE deletes it, so self must not be used once the source is freed.
zip_source_t* CZipFileSource::Open(const std::wstring& path, CZipFileSource*& self, zip_error_t* error)
{
    auto* created = new CZipFileSource(path);
    zip_source_t* source = nullptr;
    if (created->OpenFile(error))
        source = zip_source_function_create(&CZipFileSource::Call, created, error);
    if (!source) {
        delete created;
        return nullptr;
    }
    self = created;
    return source;
}

CZipFileSource::~CZipFileSource()
{
    ReleaseFile();
    zip_error_fini(&m_error);
}

void CZipFileSource::ReleaseFile()
{
    if (!m_file)
        return;
    zip_source_close(m_file);
    zip_source_free(m_file);
    m_file = nullptr;
    // Dropped with the file, so the next read has to go through OpenFile and its check for
    // changes. m_position stays, and reading goes on where it was.
    m_buffer.clear();
}

// Opens the file, which must be the one first opened (the share modes let
// it be renamed or deleted while it is open).
bool CZipFileSource::OpenFile(zip_error_t* error)
{
    const HANDLE file =
        ::CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        zip_error_set(error, ZIP_ER_OPEN, ErrnoOfOpenError(::GetLastError()));
        return false;
    }
    BY_HANDLE_FILE_INFORMATION stamp{};
    if (!::GetFileInformationByHandle(file, &stamp) || (m_stamped && !SameStamp(stamp, m_stamp))) {
        ::CloseHandle(file);
        zip_error_set(error, ZIP_ER_CHANGED, 0);
        return false;
    }
    zip_source_t* source = zip_source_win32handle_create(file, 0, -1, error);
    if (!source) {
        ::CloseHandle(file);
        return false;
    }
    // The source closes the handle from here on.
    if (zip_source_open(source) != 0) {
        zip_error_set(error, ZIP_ER_OPEN, 0);
        zip_source_free(source);
        return false;
    }
    // Set only after every step has succeeded: a failed reopening leaves m_file null and the
    // earlier stamp in place, so a later read can try again.
    m_stamp = stamp;
    m_stamped = true;
    m_file = source;
    return true;
}

// The callback is entered from C code, which an exception must not cross; a failed allocation of
// the read buffer is therefore turned into ZIP_ER_MEMORY.
zip_int64_t CZipFileSource::Call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<CZipFileSource*>(self);
    if (command == ZIP_SOURCE_FREE) {
        delete source;
        return 0;
    }
    try {
        return source->Handle(data, length, command);
    } catch (const std::bad_alloc&) {
        zip_error_set(&source->m_error, ZIP_ER_MEMORY, 0);
        return -1;
    }
}

zip_int64_t CZipFileSource::Handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_OPEN:
        return OpenSource();
    case ZIP_SOURCE_READ:
        return Read(static_cast<BYTE*>(data), length);
    case ZIP_SOURCE_CLOSE:
        ReleaseFile();
        return 0;
    case ZIP_SOURCE_SEEK:
        return Seek(data, length);
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(m_position);
    case ZIP_SOURCE_STAT:
        return Stat(data, length);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        // The list of commands has a variable length and ends at -1.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The error of the file's own source, as this source's.
zip_int64_t CZipFileSource::Failed()
{
    // Copied into m_error, because libzip asks this source for its error with a separate command.
    // m_file must not be null here.
    const zip_error_t* below = zip_source_error(m_file);
    zip_error_set(&m_error, zip_error_code_zip(below), zip_error_code_system(below));
    return -1;
}

zip_int64_t CZipFileSource::OpenSource()
{
    if (!m_file && !OpenFile(&m_error))
        return -1;
    zip_stat_init(&m_stat);
    // The size is required because Seek computes and checks its target against it.
    if (zip_source_stat(m_file, &m_stat) != 0 || (m_stat.valid & ZIP_STAT_SIZE) == 0) {
        ReleaseFile();
        zip_error_set(&m_error, ZIP_ER_READ, 0);
        return -1;
    }
    m_position = 0;
    m_buffer.clear();
    return 0;
}

zip_int64_t CZipFileSource::Stat(void* data, zip_uint64_t length)
{
    if (length < sizeof(m_stat)) {
        zip_error_set(&m_error, ZIP_ER_INVAL, 0);
        return -1;
    }
    std::memcpy(data, &m_stat, sizeof(m_stat));
    return sizeof(m_stat);
}

zip_int64_t CZipFileSource::Read(BYTE* data, zip_uint64_t length)
{
    const zip_uint64_t bufferEnd = m_bufferStart + m_buffer.size();
    // An empty buffer ends where it starts, so each position lies outside it and leads to the
    // file.
    if (m_position < m_bufferStart || m_position >= bufferEnd) {
        // A request at least as large as the buffer goes straight into the caller's memory and
        // leaves the buffer as it was.
        if (length >= kBufferBytes) {
            const zip_int64_t read = ReadFileAt(m_position, data, length);
            if (read > 0)
                m_position += static_cast<zip_uint64_t>(read);
            return read;
        }
        m_buffer.resize(kBufferBytes);
        const zip_int64_t read = ReadFileAt(m_position, m_buffer.data(), kBufferBytes);
        // Cut to the bytes really read, so neither the end of the file nor a failure leaves filler
        // that a later read would take for data.
        m_buffer.resize(read > 0 ? static_cast<size_t>(read) : 0);
        m_bufferStart = m_position;
        if (read <= 0)
            return read;
    }
    const auto at = static_cast<size_t>(m_position - m_bufferStart);
    // A read stops at the buffer's end: with bytes 0 to 65535 buffered and the position at 65500,
    // a request for 100 returns 36.
    const auto count = static_cast<size_t>(std::min<zip_uint64_t>(length, m_buffer.size() - at));
    std::memcpy(data, m_buffer.data() + at, count);
    m_position += count;
    return static_cast<zip_int64_t>(count);
}

zip_int64_t CZipFileSource::ReadFileAt(zip_uint64_t offset, BYTE* data, zip_uint64_t length)
{
    if (!m_file && !OpenFile(&m_error))
        return -1;
    // Sought before each read, since a reopened file starts at 0 and the buffer may have moved the
    // file's own position ahead of m_position.
    if (zip_source_seek(m_file, static_cast<zip_int64_t>(offset), SEEK_SET) != 0)
        return Failed();
    const zip_int64_t read = zip_source_read(m_file, data, length);
    return read < 0 ? Failed() : read;
}

// Moves m_position alone; the file is neither touched nor reopened until the next read.
zip_int64_t CZipFileSource::Seek(void* data, zip_uint64_t length)
{
    const zip_int64_t position = zip_source_seek_compute_offset(m_position, m_stat.size, data, length, &m_error);
    if (position < 0)
        return -1;
    m_position = static_cast<zip_uint64_t>(position);
    return 0;
}

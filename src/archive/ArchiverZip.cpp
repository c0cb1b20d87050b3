#include "archive/ArchiverZip.h"

#include "archive/ArchiverManager.h"
#include "archive/EntrySink.h"
#include "archive/PasswordManager.h"
#include "archive/ZipCodePage.h"
#include "archive/ZipSource.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"
#include "resources/strings/archive.h"
#include "resources/strings/shell.h"
#include "shell/ShellFolder.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

// The name of the 7-Zip library's zip format among the registry's factories.
constexpr wchar_t kSevenZipZipFormat[] = L"zip";
// Seconds from 1601-01-01 to 1970-01-01.
constexpr INT64 kUnixEpochSeconds = 11644473600LL;
constexpr INT64 kFileTimeTicksPerSecond = 10000000LL;
// Bytes inflated between two looks at the canceller.
constexpr zip_uint64_t kReadChunk = 1024 * 1024;

bool HasHighByte(const char* text)
{
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) > 0x7F)
            return true;
    }
    return false;
}

bool EndsWithSeparator(const std::wstring& name)
{
    return !name.empty() && (name.back() == L'\\' || name.back() == L'/');
}

FILETIME FileTimeOfUnixTime(time_t unixTime)
{
    // Stored zip times are 32-bit.
    const INT64 seconds = static_cast<INT32>(static_cast<UINT32>(unixTime));
    const UINT64 ticks = static_cast<UINT64>((seconds + kUnixEpochSeconds) * kFileTimeTicksPerSecond);
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

int SystemErrorOfCode(int zipError)
{
    zip_error_t error;
    zip_error_init_with_code(&error, zipError);
    const int systemError = zip_error_code_system(&error);
    zip_error_fini(&error);
    return systemError;
}

// libzip's own words for an error, with the system's for a system error.
std::wstring DescribeZipError(int zipError, int systemError)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_error_set(&error, zipError, systemError);
    const char* text = zip_error_strerror(&error);
    std::wstring described;
    if (text)
        ToWide(CP_ACP, text, std::strlen(text), described);
    zip_error_fini(&error);
    return described;
}

struct CZipFileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using CZipFilePtr = std::unique_ptr<zip_file_t, CZipFileCloser>;

}  // namespace

CZipException::CZipException(int zipError, int systemError, const std::wstring& path)
    : my::CException(IDS_ZIP_ERROR), m_zipError(zipError), m_systemError(systemError)
{
    FormatMsg(IDS_ZIP_ERROR, IntToWString(zipError), IntToWString(systemError),
              DescribeZipError(zipError, systemError), path);
}

CZipException::CZipException(int zipError, const std::wstring& path)
    : CZipException(zipError, SystemErrorOfCode(zipError), path)
{
}

CZipException::CZipException(const zip_error* error, const std::wstring& path)
    : CZipException(error ? zip_error_code_zip(error) : ZIP_ER_INTERNAL, error ? zip_error_code_system(error) : 0, path)
{
}

// One open zip file and the code page its names are guessed in.
class CZipArchive
{
public:
    CZipArchive() = default;
    ~CZipArchive() { Close(); }
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    void Open(const std::wstring& path);
    void Close();
    void ReleaseFile()
    {
        if (m_source)
            m_source->ReleaseFile();
    }

    zip_t* Get() const;
    [[noreturn]] void ThrowLastError() const { throw CZipException(zip_get_error(Get()), m_path); }
    [[noreturn]] void Throw(int zipError) const { throw CZipException(zipError, m_path); }
    zip_int64_t GetCount() const { return zip_get_num_entries(Get(), 0); }
    // The entry's name in UTF-16: a name flagged as UTF-8 is read as UTF-8,
    // any other in the code page guessed from the first entry.
    std::wstring GetName(zip_uint64_t index) const;
    INT64 FindIndex(const std::wstring& path) const;
    const std::wstring& GetPath() const { return m_path; }

private:
    const char* GetRawName(zip_uint64_t index) const;
    bool Find(const std::wstring& path, INT64& index) const;

    std::wstring m_path;
    zip_t* m_archive = nullptr;
    // Owned by the archive's source.
    CZipFileSource* m_source = nullptr;
    int m_codePage = -1;
};

void CZipArchive::Open(const std::wstring& path)
{
    Close();
    m_path = path;
    zip_error_t error;
    zip_error_init(&error);
    CZipFileSource* fileSource = nullptr;
    zip_source_t* source = CZipFileSource::Open(path, fileSource, &error);
    if (!source) {
        const CZipException e(&error, path);
        zip_error_fini(&error);
        throw e;
    }
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_archive) {
        zip_source_free(source);
        const CZipException e(&error, path);
        zip_error_fini(&error);
        throw e;
    }
    zip_error_fini(&error);
    m_source = fileSource;
    m_codePage = 0;
    if (GetCount() > 0) {
        const char* first = GetRawName(0);
        m_codePage = DetectZipCodePage(reinterpret_cast<const unsigned char*>(first), std::strlen(first));
    }
}

void CZipArchive::Close()
{
    if (m_archive)
        zip_close(m_archive);
    m_archive = nullptr;
    m_source = nullptr;
    m_path.clear();
}

zip_t* CZipArchive::Get() const
{
    if (!m_archive)
        Throw(ZIP_ER_INVAL);
    return m_archive;
}

const char* CZipArchive::GetRawName(zip_uint64_t index) const
{
    const char* name = zip_get_name(Get(), index, ZIP_FL_ENC_RAW);
    if (!name)
        Throw(ZIP_ER_INVAL);
    return name;
}

std::wstring CZipArchive::GetName(zip_uint64_t index) const
{
    const char* raw = GetRawName(index);
    const size_t length = static_cast<size_t>(SizeToInt(std::strlen(raw)));
    int codePage = m_codePage;
    if (HasHighByte(raw)) {
        // The strict name of an entry without the UTF-8 flag is converted
        // from code page 437, so it equals the raw bytes only when flagged.
        const char* strict = zip_get_name(Get(), index, ZIP_FL_ENC_STRICT);
        if (strict && std::strcmp(strict, raw) == 0)
            codePage = CP_UTF8;
    }
    std::wstring name;
    ToWide(static_cast<UINT>(codePage), raw, length, name);
    return name;
}

bool CZipArchive::Find(const std::wstring& path, INT64& index) const
{
    const zip_int64_t count = GetCount();
    for (zip_int64_t i = 0; i < count; ++i) {
        if (!zip_get_name(Get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            continue;
        if (GetName(static_cast<zip_uint64_t>(i)) == path) {
            index = i;
            return true;
        }
    }
    return false;
}

INT64 CZipArchive::FindIndex(const std::wstring& path) const
{
    Get();
    INT64 index = -1;
    if (Find(path, index))
        return index;
    const size_t separator = path.find_first_of(L"\\/");
    if (separator != std::wstring::npos) {
        const wchar_t from = path[separator];
        const wchar_t to = from == L'\\' ? L'/' : L'\\';
        std::wstring swapped = path;
        for (wchar_t& c : swapped) {
            if (c == from)
                c = to;
        }
        if (Find(swapped, index))
            return index;
    }
    Throw(ZIP_ER_NOENT);
}

namespace {

zip_stat_t StatEntry(const CZipArchive& zip, zip_uint64_t index)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip.Get(), index, 0, &stat) != 0)
        zip.ThrowLastError();
    return stat;
}

void SetDefaultPassword(const CZipArchive& zip, const std::wstring& password)
{
    std::string bytes;
    if (!password.empty())
        ToMultiByte(CP_THREAD_ACP, 0, password.c_str(), password.size(), bytes);
    if (zip_set_default_password(zip.Get(), password.empty() ? nullptr : bytes.c_str()) != 0)
        zip.ThrowLastError();
}

CZipFilePtr OpenEntryOnce(const CZipArchive& zip, zip_uint64_t index)
{
    zip_file_t* file = zip_fopen_index(zip.Get(), index, 0);
    if (!file)
        zip.ThrowLastError();
    return CZipFilePtr(file);
}

// Reads as many bytes as the archive states, never more: data that runs on
// past its statement costs nothing.
void ReadEntryInto(const CZipArchive& zip, zip_file_t* file, zip_uint64_t size, CEntrySink& sink)
{
    std::vector<BYTE> chunk(static_cast<size_t>(std::min<zip_uint64_t>(size, kReadChunk)));
    for (zip_uint64_t left = size; left > 0;) {
        const zip_int64_t read = zip_fread(file, chunk.data(), std::min<zip_uint64_t>(left, chunk.size()));
        if (read < 0)
            throw CZipException(zip_file_get_error(file), zip.GetPath());
        if (read == 0)
            zip.Throw(ZIP_ER_EOF);
        sink.Write(chunk.data(), static_cast<size_t>(read));
        left -= static_cast<zip_uint64_t>(read);
    }
    // libzip compares the checksum only once a read meets the entry's end:
    // this read makes it, so that a stored entry with damaged bytes fails
    // with the checksum's error rather than showing damaged without a word.
    BYTE beyond = 0;
    if (zip_fread(file, &beyond, 1) < 0)
        throw CZipException(zip_file_get_error(file), zip.GetPath());
}

bool IsPasswordError(const CZipException& e)
{
    return e.m_zipError == ZIP_ER_NOPASSWD || e.m_zipError == ZIP_ER_WRONGPASSWD;
}

// Tries no password first, then what the cache offers or the user types.
// A password offered again after it failed is never retried: the user is
// asked instead, so the loop ends with an answer or a cancel.
CZipFilePtr OpenEntry(const CZipArchive& zip, zip_uint64_t index, const CCanTerminate& canceller)
{
    CPasswordManager* cache = CPasswordManager::GetInstance();
    if (!cache)
        return OpenEntryOnce(zip, index);
    std::wstring password;
    std::set<std::wstring> tried;
    for (;;) {
        canceller.CheckTerminated();
        try {
            SetDefaultPassword(zip, password);
            CZipFilePtr file = OpenEntryOnce(zip, index);
            if (!password.empty())
                cache->SetPassword(zip.GetPath(), password);
            return file;
        } catch (const CZipException& e) {
            if (!IsPasswordError(e))
                throw;
            tried.insert(password);
            bool cancelled = false;
            std::wstring next = cache->GetPassword(zip.GetPath(), password, 0, cancelled, &canceller);
            if (!cancelled && tried.count(next) != 0)
                next = cache->GetPassword(zip.GetPath(), next, PASSWORD_ASK_ONLY, cancelled, &canceller);
            if (cancelled)
                throw;
            password = std::move(next);
        }
    }
}

}  // namespace

CArchiverZip::CArchiverZip() : m_zip(std::make_shared<CZipArchive>())
{
}

CArchiverZip::~CArchiverZip()
{
    Close();
}

void CArchiverZip::Open(const CItemIDListHandle& place)
{
    m_sevenZip.reset();
    m_location = ShareIDList(place);
    std::wstring path;
    const HRESULT hr = GetPathFromIDList(*m_location, path);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, hr);
    try {
        m_zip->Open(path);
    } catch (const CZipException& e) {
        // libzip refuses the whole archive for one entry of its directory it
        // finds inconsistent (a name flagged UTF-8 that is not, an extra
        // field it cannot parse), good pictures included.
        if (e.m_zipError != ZIP_ER_INCONS || !OpenWithSevenZip(place))
            throw;
    }
}

// The 7-Zip library's zip handler, when the library is loaded, reads the
// entries it can. Its items name this archiver's factory, so that they are
// opened again the same way.
bool CArchiverZip::OpenWithSevenZip(const CItemIDListHandle& place)
{
    std::shared_ptr<CArchiver> other = CArchiverManager::GetInstance().CreateArchiver(kSevenZipZipFormat, this);
    if (!other)
        return false;
    other->SetFactory(GetFactory());
    CSimpleErr err;
    InvokeCapturingError(err, [&] { other->Open(place); });
    if (err.m_id != 0)
        return false;
    m_sevenZip = std::move(other);
    return true;
}

void CArchiverZip::Close()
{
    if (m_sevenZip)
        m_sevenZip->Close();
    m_sevenZip.reset();
    m_zip->Close();
}

bool CArchiverZip::ReleaseFile()
{
    if (m_sevenZip)
        return m_sevenZip->ReleaseFile();
    m_zip->ReleaseFile();
    return true;
}

std::shared_ptr<CFileItem> CArchiverZip::MakeItem(INT64 index, CSharedBlocks<CArchiveItem>& blocks) const
{
    CheckTerminated();
    const zip_uint64_t number = static_cast<zip_uint64_t>(index);
    const zip_stat_t stat = StatEntry(*m_zip, number);
    CheckTerminated();
    CArchiveEntry entry;
    entry.index = index;
    entry.path = m_zip->GetName(number);
    CheckTerminated();
    if (stat.valid & ZIP_STAT_MTIME)
        entry.time = FileTimeOfUnixTime(stat.mtime);
    if (stat.valid & ZIP_STAT_SIZE)
        entry.size = static_cast<INT64>(stat.size);
    return CArchiveItem::Make(blocks, GetFactory(), m_location, std::move(entry));
}

void CArchiverZip::GetItems(CFileItemList& items)
{
    if (m_sevenZip) {
        m_sevenZip->GetItems(items);
        return;
    }
    items.clear();
    const zip_int64_t count = std::max<zip_int64_t>(m_zip->GetCount(), 0);
    items.reserve(static_cast<size_t>(count));
    CSharedBlocks<CArchiveItem> blocks(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        CheckTerminated();
        std::shared_ptr<CFileItem> item = MakeItem(i, blocks);
        if (!EndsWithSeparator(item->GetItemName()))
            items.push_back(std::move(item));
    }
}

void CArchiverZip::GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name)
{
    if (m_sevenZip) {
        m_sevenZip->GetItem(item, name);
        return;
    }
    CSharedBlocks<CArchiveItem> one(1);
    item = MakeItem(m_zip->FindIndex(name), one);
}

void CArchiverZip::OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit)
{
    if (m_sevenZip) {
        m_sevenZip->OpenStream(stream, item, memoryLimit);
        return;
    }
    CheckTerminated();
    const auto* entry = dynamic_cast<const CArchiveItem*>(&item);
    if (!entry)
        throw my::CException(IDS_FAILED_CAST_ARCHIVE_ITEM);
    CheckTerminated();
    const INT64 index = entry->GetIndex() >= 0 ? entry->GetIndex() : m_zip->FindIndex(entry->GetEntryPath());
    const auto entryIndex = static_cast<zip_uint64_t>(index);
    CheckTerminated();
    const zip_stat_t stat = StatEntry(*m_zip, entryIndex);
    if ((stat.valid & ZIP_STAT_SIZE) == 0)
        m_zip->Throw(ZIP_ER_READ);
    // Refused before a password is asked for or a byte inflated.
    CEntrySink sink(m_zip->GetPath(), m_zip->GetName(entryIndex), this);
    sink.Expect(stat.size);
    CheckTerminated();
    CZipFilePtr file = OpenEntry(*m_zip, entryIndex, *this);
    ReadEntryInto(*m_zip, file.get(), stat.size, sink);
    const int closed = zip_fclose(file.release());
    if (closed != 0)
        m_zip->Throw(closed);
    sink.TakeStream(stream);
}

std::shared_ptr<CArchiver> CArchiverFactoryZip::CreateArchiver() const
{
    return std::make_shared<CArchiverZip>();
}

int CArchiverFactoryZip::IsSupported(const CItemIDListHandle&, const std::wstring&, const std::wstring& extension,
                                     const BYTE*, size_t) const
{
    const bool zip = extension.size() == 3 && EqualsNoCase(extension.c_str(), L"zip", 3);
    return zip ? ARCHIVER_SUPPORTED : ARCHIVER_UNSUPPORTED;
}

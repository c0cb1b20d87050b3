#pragma once

#include "archive/Archiver.h"
#include "archive/FileItem.h"
#include "foundation/Exception.h"
#include "shell/ItemIDList.h"

#include <memory>
#include <string>

struct zip_error;
class CZipArchive;

// A libzip failure: IDS_ZIP_ERROR with the zip and system error numbers,
// libzip's description of them and the archive's path (may be empty).
class CZipException : public my::CException
{
public:
    // A bare libzip error code.
    CZipException(int zipError, const std::wstring& path);
    // A libzip error record; a null record is reported as an internal error.
    CZipException(const zip_error* error, const std::wstring& path);

    int m_zipError = 0;
    int m_systemError = 0;

private:
    CZipException(int zipError, int systemError, const std::wstring& path);
};

// Lists the file entries of a zip file and reads one whole.
// Encrypted entries get their password from the process's password cache.
// A zip whose directory libzip finds inconsistent is read through the
// 7-Zip library's zip format of the registry when there is one.
class CArchiverZip : public CArchiver
{
public:
    CArchiverZip();
    ~CArchiverZip() override;

    // Throws IDS_FAILED_GET_PATH_FROM_ID_LIST without a file-system path and
    // CZipException.
    void Open(const CItemIDListHandle& place) override;
    void Close() override;
    // The entry of a path; "\" and "/" separate alike.
    void GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name) override;
    // Entry order; folder entries are left out.
    void GetItems(CFileItemList& items) override;
    // The memory limit is not used: an entry is read whole, into memory or
    // a temporary file (see CEntrySink). Throws IDS_FAILED_CAST_ARCHIVE_ITEM
    // for an item of another kind and IDS_ARCHIVE_ENTRY_TOO_LARGE for an
    // entry larger than an image file can be.
    void OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit) override;
    bool ReleaseFile() override;

private:
    bool OpenWithSevenZip(const CItemIDListHandle& place);
    std::shared_ptr<CFileItem> MakeItem(INT64 index, CSharedBlocks<CArchiveItem>& blocks) const;

    // Shared by the items listed.
    std::shared_ptr<const CItemIDList> m_location = std::make_shared<const CItemIDList>();
    std::shared_ptr<CZipArchive> m_zip;
    // Lists and reads in libzip's place a zip libzip refuses whole.
    std::shared_ptr<CArchiver> m_sevenZip;
};

// Takes files whose extension is "zip".
class CArchiverFactoryZip : public CArchiverFactory
{
public:
    const wchar_t* GetName() const override { return L"Zip"; }
    std::shared_ptr<CArchiver> CreateArchiver() const override;
    int IsSupported(const CItemIDListHandle& list, const std::wstring& path, const std::wstring& extension,
                    const BYTE* header, size_t headerLength) const override;
};

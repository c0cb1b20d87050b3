#pragma once

#include "archive/Archiver.h"
#include "foundation/Exception.h"
#include "shell/ItemIDList.h"

#include <memory>
#include <string>

struct zip_error;
class CZipArchive;

// A libzip failure: IDS_ZIP_ERROR with the zip and system error numbers.
class CZipException : public my::CException
{
public:
    // A bare libzip error code.
    explicit CZipException(int zipError);
    // A libzip error record; a null record is reported as an internal error.
    explicit CZipException(const zip_error* error);

    int m_zipError = 0;
    int m_systemError = 0;

private:
    CZipException(int zipError, int systemError);
};

// Lists the file entries of a zip file and reads one whole into memory.
// Encrypted entries get their password from the process's password cache.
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
    // The memory limit is not used: an entry is always read whole. Throws
    // IDS_FAILED_CAST_ARCHIVE_ITEM for an item of another kind.
    void OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit) override;

private:
    std::shared_ptr<CFileItem> MakeItem(INT64 index) const;

    CItemIDList m_location;
    std::shared_ptr<CZipArchive> m_zip;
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

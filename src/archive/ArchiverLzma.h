#pragma once

#include "archive/Archiver.h"
#include "archive/FileItem.h"
#include "archive/LzmaInterfaces.h"
#include "atl/AtlComPtr.h"
#include "shell/ItemIDList.h"

#include <memory>
#include <string>

class CLzmaHandler;

// Lists the items of an archive of one 7-Zip library format and extracts
// one whole. Owns the library's archive object it was made with.
class CArchiverLzma : public CArchiver
{
public:
    explicit CArchiverLzma(lzma::IInArchive* archive);
    ~CArchiverLzma() override;

    // Throws IDS_FAILED_GET_PATH_FROM_ID_LIST, IDS_FAILED_OPEN_FILE,
    // IDS_7Z_ERROR (with the archive's path), and IDS_PASSWORD_DECLINED when
    // the user cancelled the prompt for the archive's names; a password that
    // failed is forgotten.
    void Open(const CItemIDListHandle& place) override;
    void Close() override;
    // The item of an entry path; "\" and "/" separate alike. Throws
    // IDS_PATH_NOT_FOUND.
    void GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name) override;
    // Folder items are left out.
    void GetItems(CFileItemList& items) override;
    // The memory limit is not used: an item is extracted whole, into memory
    // or a temporary file (see CEntrySink); one larger than an image file
    // can be throws IDS_ARCHIVE_ENTRY_TOO_LARGE. A wrong password or damaged
    // data throws IDS_7Z_ERROR and forgets the password.
    void OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit) override;

    UINT32 FindIndex(const std::wstring& entryPath);

private:
    UINT32 GetCount();
    std::wstring GetPath(UINT32 index);
    std::shared_ptr<CFileItem> MakeItem(UINT64 index, CSharedBlocks<CArchiveItem>& blocks);

    // Shared by the items listed.
    std::shared_ptr<const CItemIDList> m_location = std::make_shared<const CItemIDList>();
    ATL::CComPtr<lzma::IInArchive> m_archive;
};

// Takes the files whose extension is one of its format's.
class CArchiverFactoryLzma : public CArchiverFactory
{
public:
    explicit CArchiverFactoryLzma(std::shared_ptr<CLzmaHandler> handler) : m_handler(std::move(handler)) {}

    const wchar_t* GetName() const override;
    // Throws IDS_7Z_ERROR when the library cannot make the archive object.
    std::shared_ptr<CArchiver> CreateArchiver() const override;
    // Sure only when the format recognises the first bytes.
    int IsSupported(const CItemIDListHandle& list, const std::wstring& path, const std::wstring& extension,
                    const BYTE* header, size_t headerLength) const override;

private:
    std::shared_ptr<CLzmaHandler> m_handler;
};

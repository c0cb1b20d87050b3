#pragma once

#include "archive/Archiver.h"
#include "shell/ItemIDList.h"
#include "shell/ShellListTask.h"

class CDirNames;

// Any place the shell shows as a folder: a file-system folder, the desktop,
// a virtual folder. The listing client decides which children are files,
// which are folders and which are left out.
class CArchiverDir : public CArchiver
{
public:
    // The client is borrowed and must outlive the archiver; null classifies
    // children by their shell attributes.
    explicit CArchiverDir(CShellListTaskClient* client) : m_client(client) {}

    // Stores the folder; nothing is bound yet.
    void Open(const CItemIDListHandle& place) override;
    void Close() override {}
    // Any child by its parsing name, even one the client would leave out.
    // Throws IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT,
    // IDS_FAILED_PARSE_PATH_COMPONENT.
    void GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name) override;
    // Sub-folders first, then files, each in the shell's order; hidden
    // children are not listed. Throws IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT,
    // IDS_TERMINATED_BY_USER, and the listing's errors.
    void GetItems(CFileItemList& items) override;
    // Needs no Open. Throws IDS_FAILED_GET_PATH_FROM_ID_LIST,
    // IDS_FAILED_OPEN_FILE.
    void OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit) override;

private:
    std::shared_ptr<CFileItem> MakeItem(IShellFolder* folder, const CItemIDListHandle& child, bool isFolder,
                                        CDirNames& names) const;

    CShellListTaskClient* m_client;
    // Absolute; empty is the desktop.
    CItemIDList m_folder;
};

// Takes the desktop and whatever the desktop binds as a folder; without a
// list, a path that is a directory.
class CArchiverFactoryDir : public CArchiverFactory
{
public:
    // The client is borrowed and must outlive every archiver made.
    explicit CArchiverFactoryDir(CShellListTaskClient* client) : m_client(client) {}

    const wchar_t* GetName() const override { return L"Dir"; }
    std::shared_ptr<CArchiver> CreateArchiver() const override;
    // Never throws.
    int IsSupported(const CItemIDListHandle& list, const std::wstring& path, const std::wstring& extension,
                    const BYTE* header, size_t headerLength) const override;

private:
    CShellListTaskClient* m_client;
};

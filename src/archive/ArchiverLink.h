#pragma once

#include "archive/Archiver.h"
#include "shell/ItemIDList.h"

#include <string>

// Opens a shortcut file (".lnk") as the place it points to: every request
// goes to the archiver of the target, and the items come back marked as
// reached through a shortcut.
class CArchiverLink : public CArchiver
{
public:
    // The special name is the System setting SpecialFnameFirst.
    explicit CArchiverLink(std::wstring specialName) : m_specialName(std::move(specialName)) {}

    // Resolves the shortcut and opens the target's archiver. Throws
    // IDS_TERMINATED_BY_USER, IDS_FAILED_GET_PATH_FROM_ID_LIST,
    // IDS_FAILED_GET_ID_LIST_FROM_PATH, IDS_UNKNOWN_ARCHIVE_TYPE and the
    // errors of resolving and of the target.
    void Open(const CItemIDListHandle& place) override;
    void Close() override;
    // Throw IDS_UNKNOWN_ARCHIVE_TYPE naming the target unless Open succeeded.
    void GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name) override;
    void GetItems(CFileItemList& items) override;
    void OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit) override;

    const std::wstring& GetTarget() const { return m_target; }

private:
    CArchiver& GetInner() const;

    std::wstring m_specialName;
    CItemIDList m_link;
    std::wstring m_target;
    std::shared_ptr<CArchiver> m_inner;
};

// Takes a shortcut whose target exists on the file system, is not inside an
// archive and is taken by some factory of the registry.
class CArchiverFactoryLink : public CArchiverFactory
{
public:
    explicit CArchiverFactoryLink(std::wstring specialName) : m_specialName(std::move(specialName)) {}

    const wchar_t* GetName() const override { return L"Link"; }
    std::shared_ptr<CArchiver> CreateArchiver() const override;
    // Lets the errors of getting the path and of resolving escape; a chain of
    // shortcuts that comes back to itself throws IDS_FAILED_RESOLVE_SHORTCUT.
    int IsSupported(const CItemIDListHandle& list, const std::wstring& path, const std::wstring& extension,
                    const BYTE* header, size_t headerLength) const override;

private:
    // The System setting SpecialFnameFirst at the time of the rebuild.
    std::wstring m_specialName;
};

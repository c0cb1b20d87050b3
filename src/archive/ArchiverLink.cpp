/*
 * Treats a shortcut as its target: the path is resolved, the manager picks an archiver for the
 * target, and later requests are passed to it. The factory runs the same resolution only to learn
 * whether some archiver would take the target, so opening a shortcut resolves it again. Both hold
 * a chain guard while the manager runs, because the target may be another shortcut that leads back
 * here. Open has to come before items or streams are asked for, since GetInner throws while no
 * inner archiver exists.
 */
#include "archive/ArchiverLink.h"

#include "archive/ArchiverManager.h"
#include "foundation/Exception.h"
#include "foundation/Path.h"
#include "foundation/Strings.h"
#include "resources/strings/archive.h"
#include "resources/strings/shell.h"
#include "shell/LinkTarget.h"
#include "shell/ShellFolder.h"

#include <shlwapi.h>

namespace {

bool IsLinkExtension(const std::wstring& extension)
{
    // The extension comes without its dot. Checking the size first makes the three-character
    // comparison exact, so "LNK" passes and "lnkx" does not.
    return extension.size() == 3 && EqualsNoCase(extension.c_str(), L"lnk", 3);
}

std::wstring ExtensionOf(const std::wstring& path)
{
    std::wstring extension;
    GetFileExt(path, extension);
    return extension;
}

}  // namespace

void CArchiverLink::Open(const CItemIDListHandle& place)
{
    CheckTerminated();
    m_link.Assign(place);
    const std::wstring linkPath = GetPathFromIDListOrThrow(m_link);
    // Held across the nested resolution: a shortcut to a shortcut opens
    // another of these archivers, and a cycle must end.
    const CLinkChainGuard chain(linkPath);
    std::wstring subPath;
    ResolveLinkTarget(m_target, subPath, linkPath, m_specialName, false);
    CheckTerminated();
    CItemIDList target;
    const HRESULT hr = target.ParseDisplayName(m_target);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_GET_ID_LIST_FROM_PATH, hr, m_target);
    CheckTerminated();
    // The inner archiver gets this archiver's own parent as its canceller, so a cancel reaches it
    // directly.
    m_inner = CArchiverManager::GetInstance().CreateArchiver(target, m_target, ExtensionOf(m_target), GetParent());
    if (!m_inner)
        throw my::CException(IDS_UNKNOWN_ARCHIVE_TYPE, m_target);
    CheckTerminated();
    m_inner->Open(target);
}

void CArchiverLink::Close()
{
    // Without an inner archiver, as before Open, there is nothing to close. The inner archiver is
    // kept afterwards, not released.
    if (m_inner)
        m_inner->Close();
}

void CArchiverLink::GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name)
{
    GetInner().GetItem(item, name);
    item->SetLinkFactory(GetFactory());
}

void CArchiverLink::GetItems(CFileItemList& items)
{
    GetInner().GetItems(items);
    for (const std::shared_ptr<CFileItem>& item : items)
        item->SetLinkFactory(GetFactory());
}

void CArchiverLink::OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit)
{
    GetInner().OpenStream(stream, item, memoryLimit);
}

CArchiver& CArchiverLink::GetInner() const
{
    if (!m_inner)
        throw my::CException(IDS_UNKNOWN_ARCHIVE_TYPE, m_target);
    return *m_inner;
}

std::shared_ptr<CArchiver> CArchiverFactoryLink::CreateArchiver() const
{
    return std::make_shared<CArchiverLink>(m_specialName);
}

int CArchiverFactoryLink::IsSupported(const CItemIDListHandle& list, const std::wstring& path,
                                      const std::wstring& extension, const BYTE*, size_t) const
{
    if (!IsLinkExtension(extension))
        return ARCHIVER_UNSUPPORTED;
    // A caller may pass only a list; the path is then taken from it, and without either the
    // shortcut cannot be read.
    std::wstring linkPath = path;
    if (linkPath.empty()) {
        if (list.IsNull())
            return ARCHIVER_UNSUPPORTED;
        linkPath = GetPathFromIDListOrThrow(list);
    }
    const CLinkChainGuard chain(linkPath);
    std::wstring target;
    std::wstring subPath;
    ResolveLinkTarget(target, subPath, linkPath, m_specialName, false);
    if (!subPath.empty() || !::PathFileExistsW(target.c_str()))
        return ARCHIVER_UNSUPPORTED;
    CItemIDList targetList;
    // An unparsable target is still asked about by its path.
    if (FAILED(targetList.ParseDisplayName(target)))
        targetList.Free();
    // Made only to see whether a factory answers for the target; it is never opened and goes away
    // on return.
    const std::shared_ptr<CArchiver> archiver =
        CArchiverManager::GetInstance().CreateArchiver(targetList, target, ExtensionOf(target));
    return archiver ? ARCHIVER_SUPPORTED : ARCHIVER_UNSUPPORTED;
}

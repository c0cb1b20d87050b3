#include "archive/FileItem.h"

#include "foundation/Path.h"
#include "shell/LinkTarget.h"
#include "shell/ShellFolder.h"

#include <shlwapi.h>

#include <algorithm>
#include <cwchar>

namespace {

// The only attributes an archive entry can have.
constexpr SFGAOF kArchiveEntryAttributes =
    SFGAO_FILESYSTEM | SFGAO_COMPRESSED | SFGAO_STREAM | SFGAO_CANLINK | SFGAO_CANCOPY;

// Shortcuts followed when an item opens its bytes name no special first file.
const wchar_t kNoSpecialName[] = L"^";

// Names in natural order; names equal so by their exact characters, since
// entry names are case-sensitive: "A.jpg" and "a.jpg" are two files.
int CompareNames(const wchar_t* name, const wchar_t* other)
{
    int names = ::StrCmpLogicalW(name, other);
    if (names == 0)
        names = std::wcscmp(name, other);
    return names < 0 ? -1 : (names > 0 ? 1 : 0);
}

std::wstring WithBackslashes(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

}  // namespace

std::shared_ptr<const CItemIDList> ShareIDList(const CItemIDListHandle& list)
{
    auto copy = std::make_shared<CItemIDList>();
    copy->Assign(list);
    return copy;
}

void CFileItem::SetIDList(const CItemIDListHandle& list)
{
    SetIDList(ShareIDList(list));
}

void CFileItem::SetIDList(CItemIDList&& list)
{
    SetIDList(std::make_shared<const CItemIDList>(std::move(list)));
}

void CFileItem::SetIDList(std::shared_ptr<const CItemIDList> list)
{
    m_idList = std::move(list);
    m_fileSystemPath.clear();
}

const CItemIDList& CFileItem::GetIDList() const
{
    static const CItemIDList kNone;
    return m_idList ? *m_idList : kNone;
}

void CFileItem::SetFolder(bool folder)
{
    m_flags = folder ? (m_flags | kFolderFlag) : (m_flags & ~kFolderFlag);
}

int CFileItem::Compare(const CFileItem& other) const
{
    // Else an archive entry would answer "after" while the plain item
    // compared lists, and a sort mixing both kinds would see no order.
    if (other.IsArchiveItem())
        return -1;
    return CompareIDLists(GetIDList(), other.GetIDList());
}

void CFileItem::GetAttributes(SFGAOF& mask) const
{
    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST child = nullptr;
    BindToParentOrThrow(GetIDList(), parent, &child);
    GetAttributesOfChildOrThrow(parent, child, mask);
}

std::wstring CFileItem::GetName() const
{
    return m_fileSystemPath.empty() ? GetPathFromIDListOrThrow(GetIDList()) : m_fileSystemPath;
}

std::wstring CFileItem::GetPath() const
{
    std::wstring subPath;
    const std::wstring path = ResolvePath(subPath);
    return WithBackslashes(CombinePath(path, subPath, L'\\'));
}

std::wstring CFileItem::ResolvePath(std::wstring& subPath) const
{
    std::wstring path = CFileItem::GetName();
    if (!EndsWithNoCase(path, L".lnk"))
        return path;
    std::wstring target;
    ResolveLinkTarget(target, subPath, path, kNoSpecialName, false);
    return target;
}

std::shared_ptr<CArchiveItem> CArchiveItem::Make(CSharedBlocks<CArchiveItem>& blocks,
                                                 std::shared_ptr<CArchiverFactory> factory,
                                                 std::shared_ptr<const CItemIDList> archiveList, CArchiveEntry entry)
{
    std::shared_ptr<CArchiveItem> item = blocks.Make();
    item->SetFactory(std::move(factory));
    item->SetIDList(std::move(archiveList));
    item->SetIndex(entry.index);
    item->SetEntryPath(std::move(entry.path));
    item->SetFolder(entry.folder);
    item->SetTime(entry.time);
    item->SetSize(entry.size);
    return item;
}

int CArchiveItem::Compare(const CFileItem& other) const
{
    const auto* entry = dynamic_cast<const CArchiveItem*>(&other);
    if (!entry)
        return 1;
    const int archives = CompareIDLists(GetIDList(), entry->GetIDList());
    return archives != 0 ? archives : CompareEntry(*entry);
}

void CArchiveItem::GetAttributes(SFGAOF& mask) const
{
    mask &= kArchiveEntryAttributes;
}

std::wstring CArchiveItem::GetName() const
{
    return CombinePath(GetPathFromIDListOrThrow(GetIDList()), WithBackslashes(GetEntryPath()), L'\\');
}

std::wstring CArchiveItem::GetPath() const
{
    return GetName();
}

int CArchiveItem::CompareEntry(const CArchiveItem& other) const
{
    for (size_t level = 0;; ++level) {
        const bool deeper = m_separators.size() > level;
        const bool otherDeeper = other.m_separators.size() > level;
        if (deeper != otherDeeper)
            return deeper ? -1 : 1;
        // The last components end the paths: compared in place, since a
        // sort of 100,000 entries copied each name millions of times.
        const int names = deeper ? CompareNames(Component(level).c_str(), other.Component(level).c_str())
                                 : CompareNames(LastComponent(), other.LastComponent());
        if (names != 0)
            return names;
        if (!deeper)
            return 0;
    }
}

const wchar_t* CArchiveItem::LastComponent() const
{
    const size_t begin = m_separators.empty() ? 0 : static_cast<size_t>(m_separators.back()) + 1;
    return GetEntryPath().c_str() + begin;
}

void CArchiveItem::SetEntryPath(std::wstring path)
{
    m_separators.clear();
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == L'\\' || path[i] == L'/')
            m_separators.push_back(i);
    }
    SetName(std::move(path));
}

std::wstring CArchiveItem::Component(size_t level) const
{
    const size_t begin = level == 0 ? 0 : static_cast<size_t>(m_separators[level - 1]) + 1;
    const std::wstring& path = GetEntryPath();
    const size_t end = level < m_separators.size() ? static_cast<size_t>(m_separators[level]) : path.size();
    return path.substr(begin, end - begin);
}

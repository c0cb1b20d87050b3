#include "archive/FileItem.h"

#include "foundation/Path.h"
#include "shell/LinkTarget.h"
#include "shell/ShellFolder.h"

#include <shlwapi.h>

#include <algorithm>

namespace {

// The only attributes an archive entry can have.
constexpr SFGAOF kArchiveEntryAttributes =
    SFGAO_FILESYSTEM | SFGAO_COMPRESSED | SFGAO_STREAM | SFGAO_CANLINK | SFGAO_CANCOPY;

// Shortcuts followed when an item opens its bytes name no special first file.
const wchar_t kNoSpecialName[] = L"^";

std::wstring WithBackslashes(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

}  // namespace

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
    return CompareIDLists(m_idList, other.m_idList);
}

void CFileItem::GetAttributes(SFGAOF& mask) const
{
    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST child = nullptr;
    BindToParentOrThrow(m_idList, parent, &child);
    GetAttributesOfChildOrThrow(parent, child, mask);
}

std::wstring CFileItem::GetName() const
{
    return m_fileSystemPath.empty() ? GetPathFromIDListOrThrow(m_idList) : m_fileSystemPath;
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

std::shared_ptr<CArchiveItem> CArchiveItem::Make(std::shared_ptr<CArchiverFactory> factory,
                                                 const CItemIDListHandle& archiveList, CArchiveEntry entry)
{
    auto item = std::make_shared<CArchiveItem>();
    item->SetFactory(std::move(factory));
    item->SetIDList(archiveList);
    item->SetName(entry.path);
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
    return CombinePath(GetPathFromIDListOrThrow(GetIDList()), WithBackslashes(m_entryPath), L'\\');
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
        const std::wstring name = Component(level);
        const std::wstring otherName = other.Component(level);
        int names = ::StrCmpLogicalW(name.c_str(), otherName.c_str());
        // Entry names are case-sensitive: "A.jpg" and "a.jpg" are two files.
        if (names == 0)
            names = name.compare(otherName);
        if (names != 0)
            return names < 0 ? -1 : 1;
        if (!deeper)
            return 0;
    }
}

void CArchiveItem::SetEntryPath(std::wstring path)
{
    m_entryPath = std::move(path);
    m_separators.clear();
    for (size_t i = 0; i < m_entryPath.size(); ++i) {
        if (m_entryPath[i] == L'\\' || m_entryPath[i] == L'/')
            m_separators.push_back(i);
    }
}

std::wstring CArchiveItem::Component(size_t level) const
{
    const size_t begin = level == 0 ? 0 : static_cast<size_t>(m_separators[level - 1]) + 1;
    const size_t end = level < m_separators.size() ? static_cast<size_t>(m_separators[level]) : m_entryPath.size();
    return m_entryPath.substr(begin, end - begin);
}

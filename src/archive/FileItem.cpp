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

const wchar_t kEntrySeparators[] = L"\\/";

bool IsAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Where two names' natural-order comparison can start: the last start of a
// run of digits within (or just past) their common characters, where a
// number begins whatever the locale's letters are, after text that is the
// same in both. The platform compares a character at a time under Wine, so
// a sort of 100,000 names like "img012345.jpg" spent most of its time on
// their common "img". 0 when there is no such place.
size_t NaturalStart(const wchar_t* name, const wchar_t* other)
{
    size_t start = 0;
    for (size_t i = 0;; ++i) {
        const bool runStarts = IsAsciiDigit(name[i]) && IsAsciiDigit(other[i]) &&
                               (i == 0 || (name[i - 1] < 0x80 && !IsAsciiDigit(name[i - 1])));
        if (runStarts)
            start = i;
        if (name[i] == 0 || name[i] != other[i])
            return start;
    }
}

// Names in natural order; names equal so by their exact characters, since
// entry names are case-sensitive: "A.jpg" and "a.jpg" are two files.
int CompareNames(const wchar_t* name, const wchar_t* other)
{
    const size_t start = NaturalStart(name, other);
    name += start;
    other += start;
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
    if (!GetShellFields().fileSystemPath.empty())
        EditShellFields().fileSystemPath.clear();
}

void CFileItem::SetLinkFactory(std::shared_ptr<CArchiverFactory> factory)
{
    SetShellField(&CShellFields::linkFactory, std::move(factory));
}

void CFileItem::SetFileSystemPath(std::wstring path)
{
    SetShellField(&CShellFields::fileSystemPath, std::move(path));
}

void CFileItem::SetDisplayName(std::wstring name)
{
    SetShellField(&CShellFields::displayName, std::move(name));
}

const CFileItem::CShellFields& CFileItem::GetShellFields() const
{
    static const CShellFields kNone;
    return m_shell ? *m_shell : kNone;
}

CFileItem::CShellFields& CFileItem::EditShellFields()
{
    // Only this item holds an unshared record, so it may change in place.
    if (!m_shell)
        m_shell = std::make_shared<CShellFields>();
    else if (m_shell.use_count() > 1)
        m_shell = std::make_shared<CShellFields>(*m_shell);
    return *m_shell;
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
    const std::wstring& path = GetShellFields().fileSystemPath;
    return path.empty() ? GetPathFromIDListOrThrow(GetIDList()) : path;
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
    const std::wstring& path = GetEntryPath();
    const std::wstring& otherPath = other.GetEntryPath();
    // The separators are found as the walk goes, not kept: a sort of 100,000
    // entries costs no more, and each entry holds only its path.
    for (size_t begin = 0, otherBegin = 0;;) {
        const size_t end = path.find_first_of(kEntrySeparators, begin);
        const size_t otherEnd = otherPath.find_first_of(kEntrySeparators, otherBegin);
        const bool deeper = end != std::wstring::npos;
        if (deeper != (otherEnd != std::wstring::npos))
            return deeper ? -1 : 1;
        // The last components end the paths: compared in place, since a
        // sort of 100,000 entries copied each name millions of times.
        if (!deeper)
            return CompareNames(path.c_str() + begin, otherPath.c_str() + otherBegin);
        // Entries of one folder share their leading components: equal ones
        // need no copies and no natural-order comparison.
        const size_t length = end - begin;
        const size_t otherLength = otherEnd - otherBegin;
        if (length != otherLength || path.compare(begin, length, otherPath, otherBegin, length) != 0) {
            const int names = CompareNames(path.substr(begin, length).c_str(),
                                           otherPath.substr(otherBegin, otherLength).c_str());
            if (names != 0)
                return names;
        }
        begin = end + 1;
        otherBegin = otherEnd + 1;
    }
}

/*
 * Builds, splits and joins the records that say which folder or shell location to open and which
 * item to show there. Text enters through SplitPath or Set, which normalise the folder, and leaves
 * through JoinPath, which GetNormalizedPath turns into a file-system path. GetCurrent and
 * GetFocusedNavi copy the record of the view registered through SetNaviView, so they depend on
 * that one shared pointer. Shell failures arrive as exceptions and become empty results unless the
 * caller asks for a rethrow.
 */
#include "document/Navi.h"

#include "foundation/Path.h"
#include "resources/strings/document.h"
#include "settings/Setting.h"
#include "shell/LocationParser.h"
#include "shell/LocationText.h"
#include "shell/ShellFolder.h"

namespace fvt {

namespace {

CNaviView* g_naviView = nullptr;

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The prefix names an existing location that has a file-system path: a
// folder or an archive file, not a name inside an archive.
bool IsFileSystemLocation(const std::wstring& prefix)
{
    // A parse failure is an ordinary answer here, since SplitPath probes prefixes that may not
    // exist.
    try {
        const CItemIDList list = ParseShellPath(prefix);
        return !list.IsNull() && !GetPathFromIDListOrThrow(list).empty();
    } catch (const my::CException&) {
        return false;
    }
}

}  // namespace

void SetNaviView(CNaviView* view)
{
    g_naviView = view;
}

CNaviView* GetNaviView()
{
    return g_naviView;
}

void NormalizeFolderPath(std::wstring& path)
{
    // The letter test keeps a text that begins with a colon, as shell paths do, out of the drive
    // case.
    if (!path.empty() && path.back() == L':' && IsAsciiLetter(path.front())) {
        path += L'\\';
        return;
    }
    const size_t size = path.size();
    // A drive root keeps its separator, because "C:" alone means the current directory of that
    // drive.
    if (size >= 2 && IsSeparator(path[size - 1]) && path[size - 2] == L':')
        return;
    if (size > 0 && IsSeparator(path.back()))
        path.pop_back();
}

void CNavi::Set(const std::wstring& path, const std::wstring& itemName)
{
    m_path = path;
    m_itemName = itemName;
    NormalizeFolderPath(m_path);
}

void CNavi::SplitPath(const std::wstring& text)
{
    const size_t last = text.find_last_of(L"\\/");
    // With no separator, only a leading one, or one at the very end, there is no item to split
    // off, so the whole text is the folder.
    if (last == std::wstring::npos || last == 0 || last + 1 == text.size()) {
        Set(text, std::wstring());
        return;
    }
    // Tries the longest prefix first. For "C:\a.zip\sub\1.png" it asks for "C:\a.zip\sub", then
    // "C:\a.zip"; if the latter exists, the item is "sub\1.png". The p > 0 test keeps p - 1 from
    // wrapping.
    for (size_t p = last; p != std::wstring::npos && p > 0; p = text.find_last_of(L"\\/", p - 1)) {
        if (IsFileSystemLocation(text.substr(0, p))) {
            Set(text.substr(0, p), text.substr(p + 1));
            return;
        }
    }
    Set(text.substr(0, last), text.substr(last + 1));
}

bool CNavi::NeedsImageInfo() const
{
    // Relies on the enumerators from IMAGE_SIZE to IMAGE_RATIO_REV standing together in SortType;
    // one placed between them counts as needing image sizes.
    return m_sortType >= SortType::IMAGE_SIZE && m_sortType <= SortType::IMAGE_RATIO_REV;
}

CItemIDList CNavi::ToItemIDList(bool rethrow) const
{
    try {
        return ParseShellPath(m_path);
    } catch (const my::CException&) {
        if (rethrow)
            throw;
        return CItemIDList();
    }
}

std::wstring CNavi::JoinPath() const
{
    const size_t first = m_path.find_first_of(L"\\/");
    // The folder's first separator decides: with "C:\a" the item "x/y" becomes "x\y". A folder
    // without one gets a slash.
    const wchar_t separator = first == std::wstring::npos ? L'/' : m_path[first];
    std::wstring item = m_itemName;
    for (wchar_t& c : item) {
        if (IsSeparator(c))
            c = separator;
    }
    std::wstring joined = m_path;
    AppendPath(joined, item, separator);
    return joined;
}

std::wstring CNavi::GetNormalizedPath(bool rethrow) const
{
    return ToFileSystemPath(JoinPath(), rethrow);
}

CNaviPtr CNavi::GetCurrent(bool clearItem)
{
    const CNaviView* view = GetNaviView();
    const CNaviPtr current = view ? view->GetCurrentNavi() : nullptr;
    if (!current)
        return nullptr;
    // Callers may change the copy, as GetFocusedNavi does when it drops the filter, without
    // touching the view's record.
    auto copy = std::make_shared<CNavi>(*current);
    copy->m_itemName = clearItem ? std::wstring() : view->GetCurrentItemName();
    return copy;
}

CNaviPtr CNavi::GetFocusedNavi(const CSetting& setting)
{
    CNaviPtr navi = GetCurrent(false);
    if (navi) {
        if (!setting.Search.KeepText)
            navi->m_searchFilter.reset();
        return navi;
    }
    navi = std::make_shared<CNavi>();
    navi->m_path = setting.InitialPath.Path;
    navi->m_sideViewIndex = setting.InitialPath.SideViewIndex;
    navi->m_sortType = setting.InitialPath.SortType;
    return navi;
}

bool CNavi::operator==(const CNavi& other) const
{
    // The place is asked of the shell last, when all else agrees.
    return m_itemName == other.m_itemName && m_skips == other.m_skips && m_sideViewIndex == other.m_sideViewIndex &&
           m_sortType == other.m_sortType && m_searchFilter == other.m_searchFilter &&
           IsSameLocation(m_path, other.m_path);
}

std::wstring ToFileSystemPath(const std::wstring& text, bool rethrow)
{
    if (text.compare(0, 2, L"::") != 0)
        return text;
    try {
        return ShellPathToFileSystemPath(text);
    } catch (const my::CException&) {
        if (rethrow)
            throw;
        return std::wstring();
    }
}

bool CheckPathMissing(std::wstring& text, CSimpleErr& err)
{
    // The trim overwrites text, so the path asked for is kept for the message.
    const std::wstring asked = text;
    if (!TrimToExistingPath(text, true))
        return false;
    err.Set(IDS_FILE_NOT_FOUND_OPEN_ANCESTOR, asked, text);
    return true;
}

}  // namespace fvt

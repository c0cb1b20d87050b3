/*
 * Turns location text into an item identifier list and back into a file-system path. The text is
 * split into a root and components, the root is parsed and bound, and a parser object resolves the
 * components in order, each in the folder of the one before it. Resolved names leave the result's
 * rest and become items; the others stay in rest, with any failure in err. Callers either throw
 * that failure or, when building a file-system path, append the leftover names. Probing and
 * trimming repeat the whole parse for each text they try.
 */
#include "shell/LocationParser.h"

#include "foundation/ErrorGuard.h"
#include "foundation/OsVersion.h"
#include "foundation/Path.h"
#include "foundation/Strings.h"
#include "shell/BindContext.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"

#include <algorithm>
#include <vector>

namespace {

const UINT kErrFolderBind = 53688;
const UINT kErrComponent = 53695;
const UINT kErrPathFromIDList = 53712;

struct CRootSplit
{
    std::wstring rootText;  // empty: the desktop
    std::deque<std::wstring> components;
};

CRootSplit SplitShellText(const std::wstring& text)
{
    CRootSplit split;
    std::vector<std::wstring> pieces;
    SplitString(pieces, text, L"/");
    split.components.assign(pieces.begin(), pieces.end());
    // A leading "::" names the desktop, which the empty root text already stands for: "::/A/B" and
    // "A/B" both give the components A and B.
    if (!split.components.empty() && split.components.front() == L"::")
        split.components.pop_front();
    return split;
}

CRootSplit SplitFileSystemPath(const std::wstring& text)
{
    CRootSplit split;
    const std::wstring full = GetFullPathOrText(text);
    // The full path uses "\" even when "/" was typed: the separator is taken
    // from the text that is split, else a typed path would be one component.
    const wchar_t separator = full.find(L'/') != std::wstring::npos ? L'/' : L'\\';
    std::vector<std::wstring> pieces;
    SplitString(pieces, full, std::wstring(1, separator));
    split.components.assign(pieces.begin(), pieces.end());
    auto& components = split.components;
    // A network path starts with two empty pieces. "\\server\share\x" splits into "", "",
    // "server", "share" and "x"; the root becomes "\\server", and share and x stay as components.
    if (components.size() > 1 && components[0].empty() && components[1].empty()) {
        const std::wstring server = components.size() > 2 ? components[2] : std::wstring();
        split.rootText = std::wstring(2, separator) + server;
        // With only the two empty pieces there is no server to remove, and the minimum keeps the
        // erase inside the deque.
        components.erase(components.begin(), components.begin() + std::min<size_t>(3, components.size()));
    } else if (!components.empty()) {
        const std::wstring& first = components.front();
        // "C:" alone would mean the current directory of that drive, so the separator is put back:
        // "C:\a\b" gives the root "C:\" and the components a and b.
        split.rootText = (first.size() == 2 && first[1] == L':') ? first + separator : first;
        components.pop_front();
    }
    return split;
}

// The parse of one text, component by component.
class CComponentParser
{
public:
    // With the root's file-system path every item is named by its own find
    // data (the short form's parse).
    CComponentParser(UINT flags, bool isFolder, IBindCtx* navigation, CParsePathResult& result,
                     const CItemIDListHandle& root, std::wstring rootPath)
        : m_flags(flags), m_isFolder(isFolder), m_navigation(navigation), m_result(result), m_root(root),
          m_path(std::move(rootPath))
    {
    }

    // Stops at the first component that does not resolve and erases only those before it. If the
    // second of three names fails, one item is returned and rest holds the last two names. The
    // items are moved out, so a parser serves for one run.
    std::vector<CItemIDList> Run(IShellFolder* rootFolder)
    {
        m_current = rootFolder;
        const std::vector<std::wstring> components(m_result.rest.begin(), m_result.rest.end());
        size_t consumed = 0;
        for (; consumed < components.size(); ++consumed) {
            // A component with another one after it has to be a folder; the caller's flag decides
            // only for the last.
            const bool isFolder = m_isFolder || consumed + 1 < components.size();
            const bool resolved = consumed == 0 ? ParseFirst(components[0], isFolder)
                                                : ParseNext(components[consumed - 1], components[consumed], isFolder);
            if (!resolved)
                break;
        }
        m_result.rest.erase(m_result.rest.begin(), m_result.rest.begin() + static_cast<std::ptrdiff_t>(consumed));
        return std::move(m_items);
    }

private:
    bool AllowMissing() const { return (m_flags & kParseAllowMissing) != 0; }

    // The child's item by name, or by the find data of the file it names when
    // the parse goes by file-system path.
    HRESULT ParseName(IShellFolder* folder, const std::wstring& name, CItemIDList& item, IBindCtx* context) const
    {
        if (m_path.empty())
            return ParseChildName(folder, name, item, context);
        // m_path is still the path of the given folder here, because EnterPath extends it only
        // after an item has been accepted.
        return ParseExistingWithFindData(folder, name, CombinePath(m_path, name, L'\\'), item);
    }

    // The folder's parser, then a search by name, then (when allowed) a name
    // that need not exist. Records the failure of the last attempt.
    bool Lookup(IShellFolder* folder, const std::wstring& name, bool isFolder, IBindCtx* context, CItemIDList& item)
    {
        m_result.err.Set(0);
        HRESULT hr = ParseName(folder, name, item, context);
        // The test is against S_OK, not FAILED, so S_FALSE also counts as not found and leads to
        // the next attempt.
        if (hr != S_OK && AllowMissing())
            hr = ParseWithFindData(folder, name, item, isFolder);
        if (hr == S_OK && !item.IsNull())
            return true;
        // S_FALSE is a success code and would not read as a failure in the record, so E_FAIL takes
        // its place.
        m_result.err.SetHr(kErrComponent, hr == S_FALSE ? E_FAIL : hr, name);
        return false;
    }

    // The item is the last one parsed. Below a folder whose path may have
    // MAX_PATH characters or more, where the shell under Wine cuts the path
    // and finds nothing, the folder is bound whole: BindToFolder lists it
    // through its short form, whose children keep the names a listing gives.
    bool Bind(IShellFolder* folder, const CItemIDListHandle& item, ATL::CComPtr<IShellFolder>& child)
    {
        const CItemIDList parsed = ParsedList();
        const HRESULT hr = MayNameLongPath(parsed) ? BindToFolder(parsed, child)
                                                   : folder->BindToObject(item, nullptr, IID_IShellFolder,
                                                                          reinterpret_cast<void**>(&child));
        if (SUCCEEDED(hr) && child)
            return true;
        // A bind that succeeds but hands out no folder also ends here, hence the substitute code.
        m_result.err.SetHr(kErrFolderBind, FAILED(hr) ? hr : E_FAIL);
        return false;
    }

    bool ParseFirst(const std::wstring& name, bool isFolder)
    {
        CItemIDList item;
        if (!Lookup(m_current, name, isFolder, nullptr, item))
            return false;
        m_items.push_back(std::move(item));
        EnterPath(name);
        return true;
    }

    bool IsStream(const CItemIDListHandle& item) const
    {
        SFGAOF attributes = SFGAO_STREAM;
        // An item whose attributes cannot be read counts as no stream, and the parse goes on into
        // it.
        return SUCCEEDED(GetAttributesOfChild(m_current, item, attributes)) && (attributes & SFGAO_STREAM) != 0;
    }

    bool ParseNext(const std::wstring& previous, const std::wstring& name, bool isFolder)
    {
        // This stop is not a failure: err stays at 0 and the name stays in rest, from where
        // ParsedFileSystemPath appends it behind the archive file's path.
        if ((m_flags & kParseStopAtStream) && IsStream(m_items.back()))
            return false;
        ATL::CComPtr<IShellFolder> child;
        if (!Bind(m_current, m_items.back(), child))
            return false;
        CItemIDList item;
        m_result.err.Set(0);
        HRESULT hr = ParseName(child, name, item, nullptr);
        // Without the navigation retry the missing name is given at once;
        // with it, only after the retry found nothing better.
        if (hr != S_OK && !m_navigation && AllowMissing())
            hr = ParseWithFindData(child, name, item, isFolder);
        if (hr == S_OK && !item.IsNull()) {
            Descend(child, std::move(item), name);
            return true;
        }
        m_result.err.SetHr(kErrComponent, hr == S_FALSE ? E_FAIL : hr, name);
        // The failure just recorded stands when there is no retry. A retry that succeeds clears
        // it, and one that fails leaves its own.
        return m_navigation && RetryWithNavigation(child, previous, name, isFolder);
    }

    // Some folders hand out a different item for navigation; the previous
    // component is parsed again that way and the name looked up below it.
    bool RetryWithNavigation(IShellFolder* firstChild, const std::wstring& previous, const std::wstring& name,
                             bool isFolder)
    {
        CItemIDList again;
        ATL::CComPtr<IShellFolder> secondChild;
        CItemIDList item;
        if (Lookup(m_current, previous, true, m_navigation, again) && Bind(m_current, again, secondChild)) {
            m_result.err.Set(0);
            const HRESULT hr = ParseChildName(secondChild, name, item, nullptr);
            if (hr == S_OK && !item.IsNull()) {
                // The new item belongs to the folder bound from the navigation form, so the
                // previous item must be swapped for that form before descending. Otherwise the
                // list would join a parent and a child from different folders.
                m_items.back() = std::move(again);
                Descend(secondChild, std::move(item), name);
                return true;
            }
            m_result.err.SetHr(kErrComponent, hr == S_FALSE ? E_FAIL : hr, name);
        }
        if (!AllowMissing())
            return false;
        // The missing name is built in the first child folder because m_items still ends with the
        // item that folder was bound from.
        const HRESULT hr = ParseWithFindData(firstChild, name, item, isFolder);
        if (hr != S_OK || item.IsNull()) {
            m_result.err.SetHr(kErrComponent, FAILED(hr) ? hr : E_FAIL, name);
            return false;
        }
        // The failed retry has left its error in the result. It must go, or callers would take
        // this resolved component for a failure.
        m_result.err.Set(0);
        Descend(firstChild, std::move(item), name);
        return true;
    }

    // Moves folder, items and path together, which keeps m_current the folder that holds the last
    // item. ParseNext relies on this when it asks for attributes and binds. ParseFirst leaves
    // m_current alone, as its item lies directly in the root folder.
    void Descend(IShellFolder* child, CItemIDList item, const std::wstring& name)
    {
        m_current = child;
        m_items.push_back(std::move(item));
        EnterPath(name);
    }

    void EnterPath(const std::wstring& name)
    {
        // An empty path means that items are parsed by name, and it must stay empty: extending it
        // would switch ParseName to find data halfway.
        if (!m_path.empty())
            m_path = CombinePath(m_path, name, L'\\');
    }

    CItemIDList ParsedList() const
    {
        CItemIDList list;
        list.Assign(m_root);
        for (const CItemIDList& item : m_items)
            list.Append(item);
        return list;
    }

    const UINT m_flags;
    const bool m_isFolder;
    IBindCtx* const m_navigation;
    CParsePathResult& m_result;
    ATL::CComPtr<IShellFolder> m_current;
    std::vector<CItemIDList> m_items;
    // A borrowed view, so the caller's root list must outlive the parser.
    const CItemIDListHandle m_root;
    // The file-system path of the current folder when items are named by
    // their find data, else empty.
    std::wstring m_path;
};

CItemIDList ParseComponentsIn(IShellFolder* rootFolder, const CItemIDListHandle& root, UINT flags, bool isFolder,
                              IBindCtx* navigation, CParsePathResult& result, const std::wstring& rootPath)
{
    CComponentParser parser(flags, isFolder, navigation, result, root, rootPath);
    CItemIDList list;
    list.Assign(root);
    for (const CItemIDList& item : parser.Run(rootFolder))
        list.Append(item);
    return list;
}

}  // namespace

CItemIDList ParseComponents(IShellFolder* rootFolder, const CItemIDListHandle& root, UINT flags, bool isFolder,
                            IBindCtx* navigation, CParsePathResult& result)
{
    return ParseComponentsIn(rootFolder, root, flags, isFolder, navigation, result, std::wstring());
}

namespace {

// With a short form the items are named by their find data.
CItemIDList ParseSplit(CRootSplit split, UINT flags, CParsePathResult& result, bool shortForm = false)
{
    result.err.Set(0);
    result.trailing = false;
    CItemIDList root;
    if (split.rootText.empty())
        root.SetDesktop();
    else
        root.ParseDisplayNameOrThrow(split.rootText);
    auto& components = split.components;
    // The desktop alone counts as ending with a separator, as it is a folder.
    if (split.rootText.empty() && components.empty()) {
        result.trailing = true;
    } else if (!components.empty() && components.back().empty()) {
        // "C:\a\" leaves an empty last piece. It is dropped as a component and kept as the
        // trailing flag, which below also makes a a folder.
        result.trailing = true;
        components.pop_back();
    }
    ATL::CComPtr<IShellFolder> rootFolder;
    BindToFolderOrThrow(rootFolder, root);
    ATL::CComPtr<IBindCtx> navigation;
    // While this pointer stays null, ParseNext makes no second attempt. The short form goes
    // without one because the retry looks names up with ParseChildName and not by their find data.
    if (IsWin7OrLater() && !shortForm)
        CreateFolderEnumModeBindCtx(navigation);
    result.rest = std::move(components);
    const bool isFolder = (flags & kParseLastIsFolder) != 0 || result.trailing;
    return ParseComponentsIn(rootFolder, root, flags, isFolder, navigation, result,
                             shortForm ? split.rootText : std::wstring());
}

}  // namespace

CItemIDList ParsePathToIDList(const std::wstring& text, UINT flags, CParsePathResult& result)
{
    return ParseSplit(IsShellPath(text) ? SplitShellText(text) : SplitFileSystemPath(text), flags, result);
}

CItemIDList ParseShortFormOfPath(const std::wstring& path)
{
    CParsePathResult result;
    CItemIDList list =
        ParseSplit(SplitFileSystemPath(GetShortFormOfPath(GetFullPathOrText(path))), kParseDefault, result, true);
    // Checking the error is enough: without kParseStopAtStream, a component left in rest has an
    // error recorded.
    if (result.err.m_id != 0)
        throw my::CException(result.err);
    return list;
}

namespace {

CItemIDList ParseCompletelyOrThrow(const std::wstring& text, UINT flags, bool& trailing)
{
    CParsePathResult result;
    CItemIDList list = ParsePathToIDList(text, flags, result);
    if (result.err.m_id != 0)
        throw my::CException(result.err);
    trailing = result.trailing;
    return list;
}

UINT MissingNameFlags(bool lastIsFolder)
{
    return kParseDefault | kParseAllowMissing | (lastIsFolder ? UINT{kParseLastIsFolder} : 0u);
}

}  // namespace

CItemIDList ParseShellPathOrThrow(const std::wstring& text, bool& trailing)
{
    return ParseCompletelyOrThrow(text, kParseDefault, trailing);
}

CItemIDList ParseShellPath(const std::wstring& text)
{
    bool trailing = false;
    return ParseShellPathOrThrow(text, trailing);
}

CItemIDList ParseShellPathOrThrow(const std::wstring& text, bool lastIsFolder, bool& trailing)
{
    return ParseCompletelyOrThrow(text, MissingNameFlags(lastIsFolder), trailing);
}

CItemIDList ParseShellPath(const std::wstring& text, bool lastIsFolder)
{
    bool trailing = false;
    return ParseShellPathOrThrow(text, lastIsFolder, trailing);
}

bool ProbeLocation(const std::wstring& text, bool* fileSystemAncestor)
{
    CSimpleErr err;
    // Failing to bind the parent or to read the attributes also makes the probe false, though the
    // text itself resolved. The caller's flag is then left as it was.
    InvokeCapturingError(err, [&] {
        const CItemIDList list = ParseShellPath(text);
        if (!fileSystemAncestor)
            return;
        ATL::CComPtr<IShellFolder> parent;
        LPCITEMIDLIST last = nullptr;
        BindToParentOrThrow(list, parent, &last);
        SFGAOF attributes = SFGAO_FILESYSANCESTOR;
        GetAttributesOfChildOrThrow(parent, last, attributes);
        *fileSystemAncestor = (attributes & SFGAO_FILESYSANCESTOR) != 0;
    });
    return err.m_id == 0;
}

std::wstring ShellPathToFileSystemPath(const std::wstring& text)
{
    CParsePathResult result;
    const CItemIDList list = ParsePathToIDList(text, kParseToFileSystemPath, result);
    return ParsedFileSystemPath(list, result);
}

std::wstring ParsedFileSystemPath(const CItemIDListHandle& list, const CParsePathResult& result)
{
    std::wstring path;
    const HRESULT hr = GetPathFromIDList(list, path);
    if (FAILED(hr))
        ThrowErrorHr(kErrPathFromIDList, hr);
    const auto endsWithAny = [&path](const wchar_t* ends) {
        return !path.empty() && std::wstring(ends).find(path.back()) != std::wstring::npos;
    };
    // For the list path "D:\a.zip", the rest b and c and a trailing separator, the result is
    // "D:\a.zip\b\c\". A path such as "C:\" that already ends with a separator gets no second one.
    for (const std::wstring& component : result.rest) {
        if (!path.empty() && !endsWithAny(L"\\/:"))
            path += L'\\';
        path += component;
    }
    if (result.trailing && !endsWithAny(L"\\/"))
        path += L'\\';
    return path;
}

bool TrimToExistingPath(std::wstring& text, bool addSeparator)
{
    if (text.empty())
        return false;
    const wchar_t separator = IsShellPath(text) ? L'/' : L'\\';
    bool ancestor = false;
    bool cut = false;
    // Each pass removes at least one character, so the loop ends. If only "C:\a" exists,
    // "C:\a\b\c" is probed, then "C:\a\b", then "C:\a". When nothing resolves, the text ends up
    // empty and the result is true.
    while (!ProbeLocation(text, &ancestor)) {
        const size_t last = text.find_last_of(L"\\/");
        text.resize(last == std::wstring::npos ? 0 : last);
        cut = true;
        if (text.empty())
            return true;
    }
    // The loop is left this way only after a successful probe, so ancestor describes the text that
    // remains.
    if (cut && ancestor && addSeparator && !IsPathSeparator(text.back()))
        text += separator;
    return cut;
}

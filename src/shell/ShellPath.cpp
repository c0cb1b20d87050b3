/*
 * Turns shell item lists into slash-separated text and does path arithmetic on such text.
 * IDListToShellPath walks the namespace from the desktop down, and the display, leaf-name,
 * error-text and special-folder functions all go through it, differing in what they do when it
 * throws. The relative and normalizing functions work on the text alone: they split it at the
 * slashes, edit the pieces and join them again. No state is kept between calls.
 */
#include "shell/ShellPath.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "foundation/Strings.h"
#include "resources/strings/shell.h"
#include "shell/ShellFolder.h"

#include <list>
#include <vector>

namespace {

const wchar_t kDesktopText[] = L"::";

std::vector<std::wstring> SplitAtSlash(const std::wstring& text)
{
    std::vector<std::wstring> pieces;
    SplitString(pieces, text, L"/");
    return pieces;
}

template <class TPieces>
std::wstring JoinWithSlash(const TPieces& pieces)
{
    std::wstring text;
    for (const std::wstring& piece : pieces) {
        // Compares addresses, not contents, so a later piece with the same text as the first still
        // gets its slash.
        if (&piece != &*pieces.begin())
            text += L'/';
        text += piece;
    }
    return text;
}

// Any C++ exception becomes the returned text, so a caller cannot tell a name from an error
// message by the result.
template <class TGet>
std::wstring TextOrError(TGet&& get)
{
    try {
        return get();
    } catch (const my::CException& e) {
        return e.m_text;
    } catch (const std::exception& e) {
        return ExceptionWhatW(e);
    } catch (...) {
        return L"unknown exception !!!";
    }
}

}  // namespace

std::wstring IDListToShellPath(const CItemIDListHandle& list, SHGDNF flags)
{
    if (list.IsNull() || list.IsEmpty())
        return kDesktopText;
    ATL::CComPtr<IShellFolder> folder;
    GetDesktopFolderOrThrow(folder);
    std::wstring text = kDesktopText;
    // Each round names the first remaining item in its parent, then binds to it to get the parent
    // for the next round. The last item is named but not bound, so the list may end in a file,
    // which need not offer IShellFolder.
    for (CItemIDListHandle rest = list;;) {
        const CItemIDList item = rest.CloneFirstItem();
        std::wstring name;
        const HRESULT hr = GetDisplayNameOf(folder, item, flags, name);
        if (FAILED(hr))
            ThrowErrorHr(IDS_FAILED_GET_FOLDER_ITEM_NAME, hr);
        text += L'/';
        text += name;
        rest = rest.NextItem();
        if (rest.IsEmpty())
            return text;
        ATL::CComPtr<IShellFolder> child;
        const HRESULT bound = folder->BindToObject(item, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&child));
        if (FAILED(bound))
            ThrowErrorHr(IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT, bound);
        folder = child;
    }
}

std::wstring GetDisplayPathSafe(const CItemIDListHandle& list)
{
    std::wstring text;
    CSimpleErr err;
    InvokeCapturingError(err, [&] { text = IDListToShellPath(list, SHGDN_INFOLDER); });
    // The error id decides, not an empty text; a failure halfway down the list also gives the
    // placeholder.
    return err.m_id != 0 ? std::wstring(L"(Unknown name)") : text;
}

std::wstring GetShellPathLeafName(const CItemIDListHandle& list, SHGDNF flags)
{
    return TextOrError([&] {
        const std::wstring text = IDListToShellPath(list, flags);
        // "::/A/B" gives "B"; the desktop's text has no slash and is returned whole.
        const size_t slash = text.rfind(L'/');
        return slash == std::wstring::npos ? text : text.substr(slash + 1);
    });
}

std::wstring GetShellPathOrErrorText(const CItemIDListHandle& list, SHGDNF flags)
{
    return TextOrError([&] { return IDListToShellPath(list, flags); });
}

std::wstring SpecialFolderToShellPath(int csidl, bool resolve)
{
    CItemIDList folder;
    // Only a failed lookup gives the empty text; a failure while naming the folder still throws.
    if (FAILED(folder.FromSpecialFolder(csidl, resolve)))
        return std::wstring();
    return IDListToShellPath(folder, kShgdnInFolderParsing);
}

bool IsShellPath(const std::wstring& text)
{
    return text.size() >= 2 && text[0] == L':' && text[1] == L':';
}

bool IsNotShellPath(const std::wstring& text)
{
    return !IsShellPath(text);
}

bool EndsWithSlash(const std::wstring& text)
{
    return !text.empty() && text.back() == L'/';
}

bool EnsureTrailingSlash(std::wstring& text)
{
    if (EndsWithSlash(text))
        return false;
    text += L'/';
    return true;
}

bool IsUncPath(const std::wstring& text)
{
    // Two backslashes alone do not count; at least one more character must follow.
    return text.size() > 2 && text[0] == L'\\' && text[1] == L'\\';
}

int MakeRelativeShellPath(std::wstring& relative, const std::wstring& from, const std::wstring& to)
{
    relative.clear();
    if (IsNotShellPath(from) || IsNotShellPath(to))
        return 0;
    std::vector<std::wstring> fromPieces = SplitAtSlash(from);
    const std::vector<std::wstring> toPieces = SplitAtSlash(to);
    // A trailing slash on the start would otherwise count as one more level and add a ".." too
    // many.
    if (!fromPieces.empty() && fromPieces.back().empty())
        fromPieces.pop_back();
    size_t shared = 0;
    while (shared < fromPieces.size() && shared < toPieces.size() &&
           IsSamePathNoCase(fromPieces[shared], toPieces[shared]))
        ++shared;
    // One ".." for each level of the start that is not shared, then the rest of the target. From
    // "::/a/b" to "::/a/c" two levels are shared, which gives "../c" and returns 2. Equal texts
    // give an empty path with a count above zero.
    std::vector<std::wstring> steps(fromPieces.size() - shared, L"..");
    steps.insert(steps.end(), toPieces.begin() + static_cast<std::ptrdiff_t>(shared), toPieces.end());
    relative = JoinWithSlash(steps);
    return static_cast<int>(shared);
}

bool NormalizeShellPath(std::wstring& normalized, const std::wstring& text)
{
    const std::vector<std::wstring> split = SplitAtSlash(text);
    std::list<std::wstring> pieces(split.begin(), split.end());
    bool removed = false;
    for (auto it = pieces.begin(); it != pieces.end();) {
        if (*it == L".") {
            it = pieces.erase(it);
            removed = true;
        } else if (*it == L"..") {
            if (it == pieces.begin())
                ThrowErrorText(IDS_FAILED_RESOLVE_RELATIVE_PATH, text);
            // Removes the preceding piece together with the ".." and goes on behind them.
            // Everything before this point is already resolved, so the preceding piece is never
            // "." or ".." itself: "::/a/b/../../c" loses b, then a, and ends as "::/c".
            it = pieces.erase(std::prev(it), std::next(it));
            removed = true;
        } else {
            ++it;
        }
    }
    // Assigned only at the end, so a throw leaves the caller's string as it was.
    normalized = JoinWithSlash(pieces);
    return removed;
}

bool CombineAndNormalizeShellPath(std::wstring& normalized, const std::wstring& base, const std::wstring& relative)
{
    return NormalizeShellPath(normalized, CombinePath(base, relative, L'/'));
}

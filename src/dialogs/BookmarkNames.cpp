/*
 * Holds the text rules behind the bookmark editor: which names to propose for a target, which kind
 * of file suits it and whether a typed name is acceptable. The functions work on the strings alone
 * and keep no state. The order of tests in GetBookmarkExtension matters, because a URL may hold
 * characters that the later test takes as a sign of a text link.
 */
#include "dialogs/BookmarkNames.h"

#include "foundation/Path.h"

#include <string_view>

namespace {

constexpr std::wstring_view kSeparators = L"\\/";
constexpr std::wstring_view kNotInFileNames = L"\\/?:*><|\"";
// What no path may hold (separators and the drive colon may).
constexpr std::wstring_view kNotInPaths = L"\"?*><|";

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsSchemeChar(wchar_t c)
{
    return IsAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
}

// The text after the last separator, without its last dot and what follows.
std::wstring FileTitleOfLastElement(const std::wstring& path)
{
    const size_t slash = path.find_last_of(kSeparators);
    std::wstring title = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Cuts at the last dot only, so "b.tar.gz" gives "b.tar"; a folder name with a dot is
    // shortened the same way.
    const size_t dot = title.rfind(L'.');
    if (dot != std::wstring::npos)
        title.resize(dot);
    return title;
}

std::wstring WithoutCharacters(const std::wstring& text, std::wstring_view characters)
{
    std::wstring kept;
    for (const wchar_t c : text) {
        if (characters.find(c) == std::wstring_view::npos)
            kept += c;
    }
    return kept;
}

}  // namespace

// For "D:\Comics\Vol1.zip" the first round adds "Vol1" and cuts the path to "D:\Comics", from
// which the second round adds "Comics".
void AddBookmarkNameCandidates(const std::wstring& target, CSameNamedStrings& names)
{
    std::wstring path = target;
    RemovePathSeparator(path);
    for (int round = 0; round < 2; ++round) {
        const std::wstring name = WithoutCharacters(FileTitleOfLastElement(path), kNotInFileNames);
        if (!name.empty())
            names.Add(name);
        const size_t slash = path.find_last_of(kSeparators);
        // Without a separator the path becomes empty, and the next round adds nothing.
        path.resize(slash == std::wstring::npos ? 0 : slash + 1);
        RemovePathSeparator(path);
    }
}

bool StartsWithUrlScheme(const std::wstring& target)
{
    if (target.empty() || !IsAsciiLetter(target[0]))
        return false;
    size_t end = 1;
    while (end < target.size() && IsSchemeChar(target[end]))
        ++end;
    // In "D:\a" the scan stops at index 1, too short for a scheme; in "http:" it stops at 4, on
    // the colon.
    return end >= 2 && end < target.size() && target[end] == L':';
}

std::wstring GetBookmarkExtension(const std::wstring& target, bool textLinkAllowed)
{
    if (StartsWithUrlScheme(target))
        return L".url";
    // compare limits its range to the text there is, so an empty or one-character target is simply
    // unequal.
    const bool shellLocation = target.compare(0, 2, L"::") == 0;
    if (textLinkAllowed && (shellLocation || target.find_first_of(kNotInPaths) != std::wstring::npos))
        return L".txtlnk";
    return L".lnk";
}

bool IsPlainFileName(const std::wstring& name)
{
    for (const wchar_t c : name) {
        if (c < L' ' || kNotInFileNames.find(c) != std::wstring_view::npos)
            return false;
    }
    // Also refuses an empty name, in which nothing is found; ".a" passes, ".." does not.
    return name.find_first_not_of(L'.') != std::wstring::npos;
}

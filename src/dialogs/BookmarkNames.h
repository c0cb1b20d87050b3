#pragma once

#include "uikit/bound_controls/SameNamedStrings.h"

#include <string>

// The rules of the bookmark editor that need no window.

// Adds the file title of the target's last element and then its parent
// folder's name, each without the characters a file name cannot hold and
// only when something is left; a drive root gives nothing.
void AddBookmarkNameCandidates(const std::wstring& target, CSameNamedStrings& names);

// Two or more characters of a URL scheme (a letter, then letters, digits,
// "+", "-" or "."), then ":", as "http:" or "file:". A drive letter is none.
bool StartsWithUrlScheme(const std::wstring& target);

// The kind of bookmark file for a target: ".url" only for a URL, so that
// shell location texts and paths written with "/" never become internet
// shortcuts; ".txtlnk" (when text links are allowed) for a shell location
// text ("::" first), which reopens unchanged, and for a target holding a
// character no path may hold; ".lnk" otherwise.
std::wstring GetBookmarkExtension(const std::wstring& target, bool textLinkAllowed);

// A name that stays inside its folder: no path separator, no character a
// file name cannot hold, and more than dots ("." and ".." name folders).
bool IsPlainFileName(const std::wstring& name);

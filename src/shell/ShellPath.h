#pragma once

#include "shell/ItemIDList.h"

#include <shlobj.h>

#include <string>

// The text form of a shell location: "::" for the desktop, else "::" and, for
// each item from the desktop down, "/" and its name in its parent. Names are
// not escaped. Stored and compared texts use the in-folder parsing names.

// Throws IDS_FAILED_CREATE_DESKTOP_FOLDER_OBJECT,
// IDS_FAILED_GET_FOLDER_ITEM_NAME or IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT;
// nothing is returned in part.
std::wstring IDListToShellPath(const CItemIDListHandle& list, SHGDNF flags);
// In-folder display names; never fails ("(Unknown name)").
std::wstring GetDisplayPathSafe(const CItemIDListHandle& list);
// The part after the last "/" ("::" for the desktop), or the error's text.
std::wstring GetShellPathLeafName(const CItemIDListHandle& list, SHGDNF flags);
// The whole text, or the error's text.
std::wstring GetShellPathOrErrorText(const CItemIDListHandle& list, SHGDNF flags);
// Empty when the special folder does not exist.
std::wstring SpecialFolderToShellPath(int csidl, bool resolve);

bool IsShellPath(const std::wstring& text);
bool IsNotShellPath(const std::wstring& text);
bool EndsWithSlash(const std::wstring& text);
// True when it appended the "/".
bool EnsureTrailingSlash(std::wstring& text);
bool IsUncPath(const std::wstring& text);

// The path from one shell text to another ("../c"); returns the number of
// leading levels both share, 0 (and an empty text) unless both are shell
// texts.
int MakeRelativeShellPath(std::wstring& relative, const std::wstring& from, const std::wstring& to);
// Removes "." and "name/.." pieces; true when anything was removed. A ".."
// with nothing before it throws IDS_FAILED_RESOLVE_RELATIVE_PATH.
bool NormalizeShellPath(std::wstring& normalized, const std::wstring& text);
bool CombineAndNormalizeShellPath(std::wstring& normalized, const std::wstring& base, const std::wstring& relative);

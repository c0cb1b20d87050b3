#pragma once

#include <string>
#include <vector>

using CTokenList = std::vector<std::wstring>;

// Separators of extension lists: semicolon, blank, ideographic space, tab.
inline constexpr wchar_t kExtensionSeparators[] = L"; \x3000\t";

// Appends the non-empty pieces of text between any of the separator
// characters; the list is not cleared.
void SplitTokens(CTokenList& list, const std::wstring& text, const std::wstring& separators);
// Clears the list, then splits.
void SplitExtensionList(CTokenList& list, const std::wstring& text, const std::wstring& separators);
// The strings in order with the separator between neighbours.
void JoinStrings(std::wstring& out, const CTokenList& list, const std::wstring& separator);

/*
 * Splits text into lists of strings and joins them again, leaving the cutting itself to
 * SplitString.
 */
#include "foundation/Tokens.h"

#include "foundation/Strings.h"

#include <algorithm>
#include <iterator>

void SplitTokens(CTokenList& list, const std::wstring& text, const std::wstring& separators)
{
    CTokenList pieces;
    SplitString(pieces, text, separators);
    // Neighbouring separators yield empty pieces, which are dropped here: "a;;b" split at ";"
    // appends "a" and "b".
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(list),
                 [](const std::wstring& piece) { return !piece.empty(); });
}

void SplitExtensionList(CTokenList& list, const std::wstring& text, const std::wstring& separators)
{
    list.clear();
    SplitTokens(list, text, separators);
}

void JoinStrings(std::wstring& out, const CTokenList& list, const std::wstring& separator)
{
    // out is cleared before list is read, so it must not be one of the list's own strings.
    out.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += separator;
        out += list[i];
    }
}

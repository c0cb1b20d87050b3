/*
 * Checks how token lists are split and joined and how a string resource object behaves when its id
 * changes.
 */
#include "foundation/Tokens.h"
#include "resources/strings/foundation.h"

#include "foundation/ResString.h"

#include <gtest/gtest.h>

namespace {

TEST(TokensTest, SplitTokensDropsEmptyPieces)
{
    CTokenList list{L"kept"};
    // Appends to the list, so "kept" survives; the split below replaces the contents instead.
    SplitTokens(list, L";;lnk ;url\t", kExtensionSeparators);
    EXPECT_EQ((CTokenList{L"kept", L"lnk", L"url"}), list);
    SplitExtensionList(list, L"\x3000txtlnk\x3000", kExtensionSeparators);
    EXPECT_EQ(CTokenList{L"txtlnk"}, list);
    std::wstring joined = L"old";
    JoinStrings(joined, {L"a", L"b", L"c"}, L"/");
    EXPECT_EQ(L"a/b/c", joined);
    JoinStrings(joined, {}, L"/");
    EXPECT_EQ(L"", joined);
}

TEST(ResStringTest, LoadsOnlyWhenTheIdChanges)
{
    CResString text(IDS_INTERNAL_ERROR);
    EXPECT_EQ(L"Internal error\n\n%s", text.Get());
    EXPECT_EQ(IDS_INTERNAL_ERROR, text.GetId());
    text.SetId(0);
    EXPECT_TRUE(text.IsEmpty());
    // A failed load throws and leaves the earlier id, 0, in place.
    EXPECT_THROW(text.SetId(1), my::CException);
    EXPECT_EQ(0u, text.GetId());
}

}  // namespace

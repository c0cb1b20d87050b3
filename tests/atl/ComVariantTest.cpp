/*
 * Checks that the string and variant wrappers own their text exactly once: copies duplicate it,
 * moves and Detach hand it over, and taking the address or clearing frees it. Text handed out
 * through CopyTo or Detach belongs to the caller, who must free it.
 */
#include "atl/AtlComVariant.h"

#include <gtest/gtest.h>

namespace {

using ATL::CComBSTR;
using ATL::CComVariant;

TEST(ComBstrTest, CopiesOwnsAndHandsOverItsString)
{
    CComBSTR empty;
    EXPECT_EQ(nullptr, empty.m_str);
    EXPECT_EQ(0u, empty.Length());
    EXPECT_EQ(nullptr, CComBSTR(static_cast<const wchar_t*>(nullptr)).m_str);

    // The embedded null shows that the stored length is used: a copy that stopped at the
    // terminator would have length 1.
    const CComBSTR text(std::wstring(L"a\0b", 3));
    EXPECT_EQ(3u, text.Length());
    CComBSTR copy = text;
    EXPECT_NE(text.m_str, copy.m_str);
    EXPECT_EQ(std::wstring(L"a\0b", 3), std::wstring(copy.m_str, copy.Length()));

    CComBSTR moved = std::move(copy);
    EXPECT_EQ(nullptr, copy.m_str);
    BSTR out = nullptr;
    EXPECT_EQ(S_OK, moved.CopyTo(&out));
    EXPECT_EQ(3u, ::SysStringLen(out));
    ::SysFreeString(out);

    // An out-parameter frees what was held first.
    BSTR* slot = &moved;
    EXPECT_EQ(nullptr, *slot);
    *slot = ::SysAllocString(L"new");
    EXPECT_STREQ(L"new", moved);
    BSTR detached = moved.Detach();
    EXPECT_EQ(nullptr, moved.m_str);
    ::SysFreeString(detached);
}

TEST(ComVariantTest, HoldsTextAndIntegersAndClearsThem)
{
    CComVariant text(L"path");
    EXPECT_EQ(VT_BSTR, text.vt);
    EXPECT_STREQ(L"path", text.bstrVal);

    CComVariant number(1);
    EXPECT_EQ(VT_I4, number.vt);
    EXPECT_EQ(1, number.lVal);

    CComVariant copy(text);
    EXPECT_EQ(VT_BSTR, copy.vt);
    EXPECT_NE(text.bstrVal, copy.bstrVal);
    copy = number;
    EXPECT_EQ(VT_I4, copy.vt);

    VARIANT out;
    ::VariantInit(&out);
    EXPECT_EQ(S_OK, text.Detach(&out));
    // The source is left empty, so only out frees the text.
    EXPECT_EQ(VT_EMPTY, text.vt);
    EXPECT_STREQ(L"path", out.bstrVal);
    ::VariantClear(&out);

    EXPECT_EQ(S_OK, number.Clear());
    EXPECT_EQ(VT_EMPTY, number.vt);
}

}  // namespace

/*
 * Covers the text helpers and the error types built on them. Strings are loaded by id from the
 * module's resources, filled with arguments and, for errors with an HRESULT, joined with the
 * system's message. The helpers are tested first, then CSimpleErr, the exception classes and
 * CHasErr, which depend on them. A recurring rule is that a missing string is itself an error,
 * thrown while the intended one is being built. The tests rely on string resources with fixed ids
 * being present, or absent, in the test program.
 */
#include "foundation/Exception.h"
#include "resources/strings/foundation.h"

#include "support/HrText.h"
#include "atl/AtlModule.h"
#include "foundation/ResString.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::HrText;

// The string behind this id is 300 times x.
constexpr UINT kLongTextId = 64001;
constexpr UINT kPlaceholderTextId = 64002;
// Must stay without a string. The decimal number also appears literally in an expected message
// below.
constexpr UINT kAbsentId = 64999;

TEST(LoadResourceString, LoadsTextsLongerThanTheFirstBuffer)
{
    std::wstring text;
    ASSERT_TRUE(LoadResourceString(text, kLongTextId));
    // Compares the whole text, so a string cut at the size of a first, smaller buffer would fail.
    EXPECT_EQ(std::wstring(300, L'x'), text);
}

TEST(LoadResourceString, MissingTextIsEmptyOrThrows53632)
{
    // Not empty, so the check below proves that a failed load clears the output and does not leave
    // old text behind.
    std::wstring text = L"old";
    EXPECT_FALSE(LoadResourceString(text, kAbsentId, false));
    EXPECT_TRUE(text.empty());
    try {
        LoadResourceString(text, kAbsentId, true);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_RESOURCE_STRING_MISSING, e.m_id);
        EXPECT_NE(std::wstring::npos, e.m_text.find(L"\n\nID: 64999")) << e.m_text;
        // A find result of 0 means the text begins this way. What follows the dash comes from the
        // system and can differ between languages, so it is not compared.
        EXPECT_EQ(0u, e.m_text.find(L"Resource string is missing - ")) << e.m_text;
    }
}

TEST(LoadResourceText, ReturnsTheTextOrEmptyOrThrows53632)
{
    EXPECT_EQ(std::wstring(300, L'x'), LoadResourceText(kLongTextId));
    EXPECT_EQ(L"", LoadResourceText(kAbsentId, false));
    try {
        // Without the second argument a missing string throws; only an explicit false gives the
        // empty text.
        LoadResourceText(kAbsentId);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_RESOURCE_STRING_MISSING, e.m_id);
    }
}

// Points string loading at a module without our string table.
class CForeignStringModule
{
public:
    // ntdll.dll is mapped into every Windows process, so its handle can be had without loading
    // anything. The destructor undoes the change even if an assertion ends the test early.
    CForeignStringModule() { ATL::_AtlBaseModule.SetResourceInstance(::GetModuleHandleW(L"ntdll.dll")); }
    ~CForeignStringModule() { ATL::_AtlBaseModule.SetResourceInstance(nullptr); }
};

TEST(LoadResourceString, MissingStringErrorIsBuiltEvenWhenItsOwnTextIsMissing)
{
    CForeignStringModule foreign;
    std::wstring probe;
    // Confirms the premise: the text of the missing-string error cannot be loaded either, so
    // looking it up in the usual way would fail again without end.
    ASSERT_FALSE(LoadResourceString(probe, IDS_RESOURCE_STRING_MISSING, false));
    try {
        CSimpleErr err(IDS_INTERNAL_ERROR, L"x");
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_RESOURCE_STRING_MISSING, e.m_id);
        EXPECT_EQ(0u, e.m_text.find(L"Resource string is missing - ")) << e.m_text;
        // The number is that of the string asked for, IDS_INTERNAL_ERROR, not that of the
        // missing-string error.
        EXPECT_NE(std::wstring::npos, e.m_text.find(L"\n\nID: 53602")) << e.m_text;
    }
}

TEST(FormatResourceString, SubstitutesTextsInOrderAndAbsentOnesAsEmpty)
{
    std::wstring text;
    // Takes literals and std::wstring side by side. Only the two text placeholders are replaced;
    // the percent sign and the %d between them come out as plain text.
    EXPECT_TRUE(FormatResourceString(text, kPlaceholderTextId, L"a", std::wstring(L"b")));
    EXPECT_EQ(L"a|%|%d|b", text);
    // With no arguments both placeholders become empty and the rest of the text stays.
    FormatResourceString(text, kPlaceholderTextId);
    EXPECT_EQ(L"|%|%d|", text);
}

TEST(FormatResourceString, CutsAt1023CharactersBeyondTheFormat)
{
    const std::wstring format = L"Internal error\n\n%s";
    std::wstring text;
    FormatResourceString(text, IDS_INTERNAL_ERROR, std::wstring(1021, L'a'));
    // The format has 18 characters, 2 of them the placeholder, so the result is 18 - 2 + 1021 =
    // 1037 and stays below the limit of 18 + 1023 = 1041.
    EXPECT_EQ(format.size() - 2 + 1021, text.size());
    FormatResourceString(text, IDS_INTERNAL_ERROR, std::wstring(5000, L'a'));
    // 5000 characters do not fit, and the result stops at exactly 1041 without raising an error.
    EXPECT_EQ(format.size() + 1023, text.size());
    EXPECT_EQ(0u, text.find(L"Internal error\n\naaa"));
}

TEST(GetHresultText, LooksUpFacility8ByItsLowWordOnly)
{
    std::wstring win32Text;
    GetHresultText(win32Text, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    // Shows that the system has a text for this code, so the comparison below is not between two
    // fallback texts.
    ASSERT_EQ(std::wstring::npos, win32Text.find(L"Unknown HRESULT")) << win32Text;

    std::wstring facility8Text;
    GetHresultText(facility8Text, static_cast<HRESULT>(0x80080005));
    std::wstring lowWordText;
    GetHresultText(lowWordText, 5);
    // 0x80080005 has facility 8 and low word 5, so it must read the same as plain 5.
    EXPECT_EQ(lowWordText, facility8Text);
}

// Codes without a system text fall back to their hex value. 0x0ABCDEF1 loses its leading zero, and
// 0x8008BEEF prints just beef because facility 8 is reduced to the low word before the lookup.
TEST(GetHresultText, UnknownCodesGiveLowerCaseHexWithoutLeadingZeros)
{
    const struct
    {
        HRESULT hr;
        const wchar_t* text;
    } cases[] = {
        {static_cast<HRESULT>(0xA0FFBEEF), L"Unknown HRESULT: a0ffbeef"},
        {0x0ABCDEF1, L"Unknown HRESULT: abcdef1"},
        {static_cast<HRESULT>(0x8008BEEF), L"Unknown HRESULT: beef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::wstring text;
        GetHresultText(text, c.hr);
        EXPECT_EQ(c.text, text);
    }
}

TEST(TrimIf, CutsAtNulThenTrimsBothEnds)
{
    const struct
    {
        // A std::wstring, since one input contains a NUL. Its explicit length of 10 keeps the part
        // after the NUL, which must then be cut: " a b" remains and trims to "a b", with the inner
        // space kept.
        std::wstring in;
        const wchar_t* out;
    } cases[] = {
        {L"  text\r\n", L"text"},
        {std::wstring(L" a b\0 tail", 10), L"a b"},
        {L"\r\n\t ", L""},
        {L"", L""},
        {L"keep", L"keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        std::wstring text = c.in;
        TrimIf(text, IsSpaceOrCr);
        EXPECT_EQ(c.out, text);
        // Old content shows that the copying variant replaces its target and does not append to
        // it.
        std::wstring copy = L"old";
        TrimCopyIf(copy, c.in, IsSpaceOrCr);
        EXPECT_EQ(c.out, copy);
    }
}

TEST(NumberText, ClassicFormatWithoutGroupingOrPrefix)
{
    EXPECT_EQ(L"4294967295", ToDecString(4294967295u));
    EXPECT_EQ(L"1234567", UIntToWString(1234567));
    EXPECT_EQ(L"65535", UShortToString(65535));
    EXPECT_EQ(L"-2147483648", IntToWString(INT32_MIN));
    // The cast to unsigned makes the negative HRESULT print as its 32-bit pattern, 80004005,
    // without a sign. ToHexStringInt does the same for -1.
    EXPECT_EQ(L"80004005", ToHexString(static_cast<UINT32>(E_FAIL)));
    EXPECT_EQ(L"0", ToHexString(0));
    EXPECT_EQ(L"ffffffff", ToHexStringInt(-1));
    EXPECT_EQ(L"18446744073709551615", ULongLongToWString(UINT64_MAX));
    EXPECT_EQ(L"-9223372036854775808", LongLongToWString(INT64_MIN));
}

TEST(CSimpleErr, IdZeroLoadsNothingAndClears)
{
    CSimpleErr err(IDS_INTERNAL_ERROR, L"x");
    // An id of 0 stands for no error: the old id and text are wiped, the argument is ignored, and
    // false says that no text was loaded.
    EXPECT_FALSE(err.Set(0, L"ignored"));
    EXPECT_EQ(0u, err.m_id);
    EXPECT_EQ(S_OK, err.m_hr);
    EXPECT_TRUE(err.m_text.empty());

    const CSimpleErr none(0);
    EXPECT_TRUE(none.m_text.empty());
    const my::CException e(0);
    EXPECT_EQ(0u, e.m_id);
    EXPECT_TRUE(e.m_text.empty());
}

TEST(CSimpleErr, SetFormatsTheTexts)
{
    CSimpleErr err;
    EXPECT_TRUE(err.Set(IDS_CAST_ERROR, L"size_t", L"DWORD", L"4294967296"));
    EXPECT_EQ(IDS_CAST_ERROR, err.m_id);
    EXPECT_EQ(S_OK, err.m_hr);
    EXPECT_EQ(L"Cast error size_t to DWORD: 4294967296", err.m_text);
}

TEST(CSimpleErr, SetHrPutsTheTrimmedSystemTextFirst)
{
    CSimpleErr err;
    err.SetHr(IDS_FAILED_CREATE_EVENT, E_ACCESSDENIED);
    EXPECT_EQ(IDS_FAILED_CREATE_EVENT, err.m_id);
    EXPECT_EQ(E_ACCESSDENIED, err.m_hr);
    // Without a detail the message ends right after the system text, with no blank line.
    EXPECT_EQ(L"Failed to create an event - " + HrText(E_ACCESSDENIED), err.m_text);
    // System messages normally end in a line break, which has to be trimmed before anything is
    // appended.
    EXPECT_NE(L'\n', err.m_text.back());

    const my::CException e(IDS_FAILED_CREATE_COM_OBJECT, E_NOINTERFACE, L"CLSID_Thing");
    EXPECT_EQ(L"Failed to create a COM object - " + HrText(E_NOINTERFACE) + L"\n\nCLSID_Thing",
              e.m_text);
}

TEST(CSimpleErr, FormatMsgChangesOnlyTheText)
{
    CSimpleErr err(IDS_TERMINATED_BY_USER);
    err.m_hr = E_FAIL;
    // Replaces the text alone, so an error can be worded differently while callers still see its
    // original id and HRESULT.
    err.FormatMsg(IDS_BUFFER_OVERRUN, L"profile");
    EXPECT_EQ(IDS_TERMINATED_BY_USER, err.m_id);
    EXPECT_EQ(E_FAIL, err.m_hr);
    EXPECT_EQ(L"Buffer overrun\n\nprofile", err.m_text);
}

TEST(CException, MissingIdThrows53632InPlaceOfTheErrorBeingBuilt)
{
    try {
        // The constructor throws before e exists, so what reaches the handler is the
        // missing-string error and not one with the id 64999.
        my::CException e(kAbsentId, L"x");
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_RESOURCE_STRING_MISSING, e.m_id);
    }
}

TEST(CCtrlException, CarriesItsControlThroughCopies)
{
    const HWND ctrl = reinterpret_cast<HWND>(0x1234);
    const my::CCtrlException e(ctrl, IDS_NUMBER_FORMAT_INVALID);
    // Begins without an error or a control, so everything checked below must have come through the
    // assignment.
    my::CCtrlException copy(CSimpleErr(0));
    copy = e;
    EXPECT_EQ(ctrl, copy.m_ctrl);
    EXPECT_EQ(IDS_NUMBER_FORMAT_INVALID, copy.m_id);
    // No argument was given, so the placeholder is empty and the text ends after the colon and
    // space.
    EXPECT_EQ(L"Not a valid number: ", copy.m_text);

    const my::CCtrlException fromRecord(CSimpleErr(IDS_TERMINATED_BY_USER));
    // A plain record knows no control, so the handle is null and not left unset.
    EXPECT_EQ(nullptr, fromRecord.m_ctrl);
    EXPECT_EQ(L"Terminated by user", fromRecord.m_text);
}

// Stands in for a class that keeps its last error: it sets m_err itself, and callers see it
// through HasErr and GetErr.
class CWork : public CHasErr<my::CException>
{
public:
    void Fail() { m_err = my::CException(IDS_TERMINATED_BY_USER); }
};

TEST(CHasErr, StartsWithoutAnErrorAndShowsTheOneSet)
{
    CWork work;
    EXPECT_FALSE(work.HasErr());
    EXPECT_TRUE(work.GetErr().m_text.empty());
    work.Fail();
    EXPECT_TRUE(work.HasErr());
    EXPECT_EQ(IDS_TERMINATED_BY_USER, work.GetErr().m_id);
    EXPECT_FALSE(CHasErr<CSimpleErr>().HasErr());
}

}  // namespace

/*
 * Reads version resources and parses version numbers. One source is the test program's own file,
 * loaded by path; the other is extra version blocks embedded in the same program, copied straight
 * into a CVersionInfo to reach cases that its own block does not have. Errors are captured into a
 * CSimpleErr, so that both id and text can be compared.
 */
#include "foundation/VersionInfo.h"
#include "resources/strings/foundation.h"

#include "foundation/ErrorGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Resource ids of the extra version blocks, looked up by TestBlock.
constexpr WORD kTwoTranslationsVersion = 64100;
constexpr WORD kBetaVersion = 64101;

std::wstring OwnPath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

// A version block of this program other than its own, as the system would
// have loaded it from a module.
CVersionInfo TestBlock(WORD id)
{
    // Fills the members directly instead of calling Load. The path is only a label, which shows up
    // in the error text of the unreadable component test.
    CVersionInfo info;
    info.m_path = L"test block";
    const HRSRC resource = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_VERSION);
    EXPECT_NE(nullptr, resource);
    // The locked pointer refers to the loaded module's own data and needs no release; the bytes
    // are copied into m_block.
    const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, resource)));
    info.m_block.assign(data, data + ::SizeofResource(nullptr, resource));
    return info;
}

TEST(CVersionInfo, ReadsOurOwnProductVersionAndStrings)
{
    CVersionInfo info;
    info.Load(OwnPath());
    EXPECT_EQ((std::vector<UINT32>{2, 2, 2, 0}), GetProductVersion(info, 4));
    EXPECT_EQ((std::vector<UINT32>{2, 2}), GetProductVersion(info, 2));
    EXPECT_EQ((std::vector<UINT32>{2, 2, 2, 0, 0, 0}), GetProductVersion(info, 6));
    EXPECT_EQ(L"Copyright \u00A9 2026 Tembrakoda",
              GetVersionInfoString(info, L"\\StringFileInfo\\", L"\\LegalCopyright"));
}

TEST(CVersionInfo, MissingValuesAndBlocksThrow)
{
    CVersionInfo info;
    info.Load(OwnPath());
    CSimpleErr err;
    // No translation holds this value, so the message names the place with [ALL_TRANSLATES] where
    // a single translation would stand.
    InvokeCapturingError(err, [&] { GetVersionInfoString(info, L"\\StringFileInfo\\", L"\\NoSuchValue"); });
    EXPECT_EQ(IDS_VERSION_INFORMATION_VALUE_MISSING, err.m_id);
    EXPECT_EQ(L"Version information value is missing: " + OwnPath() +
                  L"\n\n\\StringFileInfo\\[ALL_TRANSLATES]\\NoSuchValue",
              err.m_text);

    const fvt_test::CTempDir temp;
    const std::wstring plain = temp.WriteFile(L"plain.txt", "no version here");
    InvokeCapturingError(err, [&] { CVersionInfo().Load(plain); });
    EXPECT_EQ(IDS_FAILED_GET_VERSION_INFORMATION_SIZE, err.m_id);
    EXPECT_NE(std::wstring::npos, err.m_text.find(plain)) << err.m_text;

    // An object that was never loaded has an empty block and reports a missing value, just like a
    // loaded one without the name.
    InvokeCapturingError(err, [&] { GetVersionInfoString(CVersionInfo(), L"\\StringFileInfo\\", L"\\X"); });
    EXPECT_EQ(IDS_VERSION_INFORMATION_VALUE_MISSING, err.m_id);
}

// A value missing from the first translation does not end the search: the next one is asked before
// any error is thrown.
TEST(CVersionInfo, LaterTranslationAnswersWhenTheFirstHasNoValue)
{
    const CVersionInfo info = TestBlock(kTwoTranslationsVersion);
    EXPECT_EQ(L"second", GetVersionInfoString(info, L"\\StringFileInfo\\", L"\\Comments"));
    EXPECT_EQ((std::vector<UINT32>{1, 0, 8, 0}), GetProductVersion(info, 4));
}

TEST(CVersionInfo, UnreadableComponentThrows53812)
{
    const CVersionInfo info = TestBlock(kBetaVersion);
    CSimpleErr err;
    InvokeCapturingError(err, [&] { GetProductVersion(info, 4); });
    EXPECT_EQ(IDS_VERSION_INFORMATION_INVALID, err.m_id);
    EXPECT_EQ(L"Version information is invalid\n\ntest block\n1.0.8.0 beta", err.m_text);
    // Components beyond the count are not read.
    EXPECT_EQ((std::vector<UINT32>{1, 0, 8}), GetProductVersion(info, 3));
}

// The result is the text times ten to the power of decimals, with surplus digits cut off, not
// rounded: "1.23456" with 3 gives 1234. It must fit in 32 bits, so "4294967.295" with 3 just
// passes and "4294967.296" fails. That limit is on the result, not on decimals: 12 works for
// "0.000000000001", while "1" with 10 overflows. A fraction is checked even when it is dropped, so
// "1.2.3" with 0 fails.
TEST(ParseVersion, FixedPointNumbers)
{
    const struct
    {
        const wchar_t* text;
        int decimals;
        bool ok;
        UINT32 number;
    } cases[] = {
        {L"1.5", 3, true, 1500},
        {L"1.23456", 3, true, 1234},
        {L"7.", 3, true, 7000},
        {L"+7", 0, true, 7},
        {L"1.5", 0, true, 1},
        {L"4294967.295", 3, true, 4294967295u},
        {L"4294967.296", 3, false, 0},
        {L"4294967295", 0, true, 4294967295u},
        {L"4294967296", 0, false, 0},
        {L"99999999999999999999", 0, false, 0},
        {L"0.000000000001", 12, true, 1},
        {L"1", 10, false, 0},
        {L".5", 3, false, 0},
        {L"1.2.3", 0, false, 0},
        {L"-1", 0, false, 0},
        {L"1 ", 0, false, 0},
        {L"", 0, false, 0},
        {L"１", 0, false, 0},
        {L"1", -1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)) + " with " + std::to_string(c.decimals));
        UINT32 number = 0;
        EXPECT_EQ(c.ok, ParseVersion(c.text, c.decimals, number));
        // The number is compared only on success; what a failed parse leaves in it is not part of
        // the test.
        if (c.ok) {
            EXPECT_EQ(c.number, number);
        }
    }
}

}  // namespace

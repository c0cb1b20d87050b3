/*
 * Checks how the program's texts, version and data folder are read from resources, and which error
 * id comes out when one is missing. Most tests fill an AppInfo of their own, either through Init
 * or by handing ReadVersionInfo a prepared block; only the lock test looks at the process-wide
 * one. Errors are caught by InvokeCapturingError and compared by their id.
 */
#include "foundation/AppInfo.h"
#include "resources/strings/foundation.h"

#include "foundation/ErrorGuard.h"
#include "foundation/VersionInfo.h"

#include <shlwapi.h>

#include <gtest/gtest.h>

namespace {

constexpr WORD kIconId = 137;
constexpr UINT kMissingId = 9999;

// Copies a version resource of the running test program into a CVersionInfo, so ReadVersionInfo
// can be tried on blocks other than the program's own. The resource type 16 is RT_VERSION. The
// check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
CVersionInfo TestVersionBlock(WORD id)
{
    const HRSRC resource = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(16));
    EXPECT_NE(resource, nullptr) << id;
    const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, resource)));
    CVersionInfo info;
    info.m_path = L"test block";
    info.m_block.assign(data, data + ::SizeofResource(nullptr, resource));
    return info;
}

bool FolderExists(const std::wstring& path)
{
    return ::PathIsDirectoryW(path.c_str()) != FALSE;
}

}  // namespace

TEST(AppInfo, InitReadsTextsVersionAndDataFolderOnce)
{
    std::wstring appData;
    ASSERT_TRUE(GetAppDataFolder(appData));
    const std::wstring expectedFolder = appData + L"\\Tembrakoda\\Fotiva";
    // The folder may already be there on the machine running the test, so Init is held to leaving
    // its state unchanged, not to its absence.
    const bool existedBefore = FolderExists(expectedFolder);

    AppInfo info;
    info.Init(IDS_COMPANY_NAME, IDS_PRODUCT_NAME, IDS_PROGRAM_TITLE, kIconId);
    EXPECT_EQ(info.m_company, L"Tembrakoda");
    EXPECT_EQ(info.m_product, L"Fotiva");
    EXPECT_EQ(info.m_title, L"Fotiva");
    EXPECT_EQ(info.m_iconId, kIconId);
    EXPECT_EQ(info.m_dataFolder, expectedFolder);
    EXPECT_EQ(info.m_legalNotice, L"Copyright \u00A9 2026 Tembrakoda");
    EXPECT_EQ(info.GetVersionString(), L"Fotiva  2.2.2.0   x64");
    EXPECT_EQ(info.GetConfigFileName(), L"Fotiva64.config");
    // The company and product folders wait for the first saved file.
    EXPECT_EQ(FolderExists(expectedFolder), existedBefore);

    // A second Init must do nothing: had it read these ids it would have thrown, as the next test
    // shows, and the icon id would now be 1.
    info.Init(kMissingId, kMissingId, kMissingId, 1);
    EXPECT_EQ(info.m_company, L"Tembrakoda");
    EXPECT_EQ(info.m_iconId, kIconId);
}

TEST(AppInfo, MissingTextsThrowTheResourceStringError)
{
    AppInfo info;
    my::CException err{0};
    InvokeCapturingError(err, [&] { info.Init(kMissingId, IDS_PRODUCT_NAME, IDS_PROGRAM_TITLE, kIconId); });
    EXPECT_EQ(err.m_id, IDS_RESOURCE_STRING_MISSING);

    InvokeCapturingError(err, [&] { info.SetHomepageId(kMissingId); });
    EXPECT_EQ(err.m_id, IDS_RESOURCE_STRING_MISSING);
    info.SetHomepageId(IDS_HOMEPAGE_ADDRESS);
    EXPECT_FALSE(info.m_homepage.empty());
}

TEST(AppInfo, ReadsProductVersionAndLegalNoticeOfABlock)
{
    struct Case
    {
        WORD block;
        UINT errId;
        const wchar_t* version;
        const wchar_t* legal;
    };
    const Case cases[] = {
        {64200, 0, L"T  1.2.0.0   x64", L"(c) short"},
        {64201, 0, L"T  1.2.3.4   x64", L"(c) long"},
        {64202, IDS_CAST_ERROR, L"T  0.0.0.0   x64", L""},
        {64203, IDS_VERSION_INFORMATION_VALUE_MISSING, L"T  0.0.0.0   x64", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        AppInfo info;
        // Init is not run here, so the title that GetVersionString puts first is set by hand.
        info.m_title = L"T";
        my::CException err{0};
        InvokeCapturingError(err, [&] { info.ReadVersionInfo(TestVersionBlock(c.block)); });
        EXPECT_EQ(err.m_id, c.errId) << err.m_text;
        EXPECT_EQ(info.GetVersionString(), c.version);
        EXPECT_EQ(info.m_legalNotice, c.legal);
    }
}

TEST(AppInfo, DataFileNamesFollowOneRule)
{
    EXPECT_EQ(AppInfo::MakeConfigFileName(L"FolderCache"), L"FolderCache64.config");
    EXPECT_EQ(AppInfo::MakeConfigFileName(L"Fotiva"), L"Fotiva64.config");
}

TEST(AppInfo, SharesTheProcessWideLock)
{
    // Compares addresses: an equal but separate lock would not do.
    EXPECT_EQ(&GetAppInfo().m_lock, &GetAppCriticalSection());
    EXPECT_EQ(GetAppInfo().m_lock.GetName(), L"AppInfo");
}

TEST(AppInfo, LoadStringRangeKeepsOrSkipsMissingTexts)
{
    std::map<UINT, std::wstring> table{{IDS_COMPANY_NAME, L"old"}};
    // Both ends of the range are included: 130 to 132 are three entries, and the old text at 130
    // is replaced. Id 132 has no text, which passes with false and throws with true.
    LoadStringRange(table, IDS_COMPANY_NAME, IDS_COMPANY_NAME + 2, false);
    const std::map<UINT, std::wstring> expected{{130, L"Tembrakoda"}, {131, L"Fotiva"}, {132, L""}};
    EXPECT_EQ(table, expected);

    my::CException err{0};
    InvokeCapturingError(err, [&] { LoadStringRange(table, IDS_COMPANY_NAME, IDS_COMPANY_NAME + 2, true); });
    EXPECT_EQ(err.m_id, IDS_RESOURCE_STRING_MISSING);
}

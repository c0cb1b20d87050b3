/*
 * Loads resources linked into the test module and checks the bytes, the size and the error
 * details. Failures are caught by InvokeCapturingError, which fills a CException whose id, HRESULT
 * and text are then compared.
 */
#include "resources/strings/foundation.h"
#include "uikit/drawing/ResourceData.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LoadResourceData, ReturnsTheBytesAndTheirSize)
{
    // Starts at a wrong value, so the check shows that the call really wrote the size.
    DWORD size = 99;
    const void* data = LoadResourceData(MAKEINTRESOURCEW(64500), RT_RCDATA, &size);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
}

TEST(LoadResourceData, AnEmptyResourceFailsOnlyWhenTheSizeIsAsked)
{
    EXPECT_NO_THROW(LoadResourceData(MAKEINTRESOURCEW(64501), L"TESTDATA"));

    DWORD size = 99;
    my::CException err{0};
    InvokeCapturingError(err, [&] { LoadResourceData(MAKEINTRESOURCEW(64501), L"TESTDATA", &size); });
    EXPECT_EQ(err.m_id, IDS_FAILED_GET_RESOURCE_DATA_SIZE);
    // The size is reset from 99 to 0 even though the call throws.
    EXPECT_EQ(size, 0u);
    // A type given by name appears as that name in the text; a numeric one appears as "#" and its
    // number, as RT_DIALOG does with "[#5]" in the next test.
    EXPECT_NE(err.m_text.find(L"[TESTDATA] #64501"), std::wstring::npos) << err.m_text;
}

TEST(LoadResourceData, AMissingResourceCarriesTheLastWin32Error)
{
    my::CException err{0};
    InvokeCapturingError(err, [] { LoadResourceData(MAKEINTRESOURCEW(64999), RT_DIALOG); });
    EXPECT_EQ(err.m_id, IDS_RESOURCE_DATA_MISSING);
    // The module has dialogs, so the type is found and the name is not.
    EXPECT_EQ(err.m_hr, HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND)) << std::hex << err.m_hr;
    EXPECT_NE(err.m_text.find(L"[#5] #64999"), std::wstring::npos) << err.m_text;
}

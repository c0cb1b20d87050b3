/*
 * Checks that the running test program carries its resources, reading a message from its string
 * table and the product version from its version block.
 */
#include "resources/strings/foundation.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Message texts come from the module's own string table, so every test
// program must carry the resources.
TEST(Resources, StringTableIsLinkedIn)
{
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself. That text need
    // not end in a null, so the returned length bounds it.
    const wchar_t* text = nullptr;
    const int length = ::LoadStringW(::GetModuleHandleW(nullptr), IDS_TERMINATED_BY_USER,
                                     reinterpret_cast<wchar_t*>(&text), 0);
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::wstring(text, length), L"Terminated by user");
}

TEST(Resources, VersionBlockNamesProductVersion)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    // The value points into block, which must outlive it.
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\ProductVersion", &value, &length));
    EXPECT_EQ(std::wstring(static_cast<wchar_t*>(value)), L"2, 2, 2, 0");
    // Only the entry's presence is checked.
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\LegalCopyright", &value, &length));
}

}  // namespace

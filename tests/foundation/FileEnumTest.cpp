/*
 * Runs EnumFiles over a small scratch tree and starts the test program as its own child process.
 * Errors are compared through ThrownId, which turns the exception a lambda throws into its string
 * id. The process test first finds its own path, then launches that path, waits for the exit and
 * closes both handles.
 */
#include "foundation/FileEnum.h"
#include "foundation/Process.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"
#include "support/TempDir.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Sorting frees the checks from the order of enumeration. The comparison goes by character code,
// so "B.SPI" comes before "a.spi".
std::vector<std::wstring> Sorted(const std::list<std::wstring>& names)
{
    std::vector<std::wstring> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TEST(EnumFiles, KeepsMatchingNamesByAttributesAndRecursesOnRequest)
{
    fvt_test::CTempDir dir;
    dir.WriteFile(L"a.spi", "a");
    dir.WriteFile(L"B.SPI", "b");
    dir.WriteFile(L"c.spi.txt", "c");
    // The folder's own name matches the pattern too, so it must be dropped by its attributes and
    // not by its name, while recursion still has to enter it.
    dir.WriteFile(L"d.spi\\e.spi", "e");
    std::list<std::wstring> names;
    // The first number picks the attribute bits to test and the second gives the value they must
    // have: directory bit tested, 0 wanted, so files pass and d.spi does not.
    EnumFiles(names, dir.Path().wstring(), L"\\.spi$", FILE_ATTRIBUTE_DIRECTORY, 0, false);
    EXPECT_EQ(Sorted(names), (std::vector<std::wstring>{L"B.SPI", L"a.spi"}));
    names.clear();
    EnumFiles(names, dir.Path().wstring(), L"\\.spi$", FILE_ATTRIBUTE_DIRECTORY, 0, true);
    EXPECT_EQ(Sorted(names), (std::vector<std::wstring>{L"B.SPI", L"a.spi", L"d.spi\\e.spi"}));
    names.clear();
    // The empty pattern lets all names through, so the attribute test alone picks the folder.
    EnumFiles(names, dir.Path().wstring(), L"", FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY, false);
    EXPECT_EQ(Sorted(names), std::vector<std::wstring>{L"d.spi"});
    EXPECT_EQ(fvt_test::ThrownId([&] { EnumFiles(names, dir / L"missing", L"", 0, 0, false); }),
              IDS_FAILED_ENUMERATE_FOLDER_ITEMS);
    // A pattern that does not compile is the system's regex error.
    EXPECT_EQ(fvt_test::ThrownId([&] { EnumFiles(names, dir.Path().wstring(), L"a(", 0, 0, false); }),
              IDS_REGEX_MISMATCHED_PARENTHESES);
}

TEST(Process, TheProgramPathAndAStartedProcess)
{
    std::wstring self;
    ASSERT_TRUE(GetExePathFromCommandLine(self));
    EXPECT_TRUE(std::filesystem::exists(self));
    // Tied to the name of the built program; renaming the test target means changing this text.
    EXPECT_EQ(std::filesystem::path(self).filename().wstring(), L"foundation_tests.exe");

    PROCESS_INFORMATION info{};
    EXPECT_TRUE(FAILED(StartProcess(info, self + L".missing", L"", L"", nullptr)));
    // With this switch the child lists its tests and exits without running them, so it does not
    // start a further child.
    ASSERT_EQ(StartProcess(info, self, L"--gtest_list_tests", L"", nullptr), S_OK);
    EXPECT_EQ(::WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
    // Starts at 1 so that a failed GetExitCodeProcess cannot pass for a clean exit with 0.
    DWORD code = 1;
    ::GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 0u);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
}

}  // namespace

#include "foundation/HelpAddress.h"

#include "foundation/AppInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A bare name is the file beside the program whatever the working folder
// is; addresses and absolute paths stand as they are.
TEST(ResolveHelpAddress, ABareNameIsTheFileBesideTheProgram)
{
    const struct
    {
        std::wstring address;
        std::wstring resolved;
    } cases[] = {
        {L"README.md", GetProgramFolder() + L"README.md"},
        {L"docs\\guide.md", GetProgramFolder() + L"docs\\guide.md"},
        {L"https://tembrakoda.example/fotiva/", L"https://tembrakoda.example/fotiva/"},
        {L"C:\\Help\\guide.md", L"C:\\Help\\guide.md"},
        {L"\\\\server\\share\\guide.md", L"\\\\server\\share\\guide.md"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address.begin(), c.address.end()));
        EXPECT_EQ(c.resolved, ResolveHelpAddress(c.address));
    }
}

}  // namespace

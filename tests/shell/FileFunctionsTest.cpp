#include "shell/FileFunctions.h"

#include "ShellTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace shell_test;

namespace {

TEST(FileFunctionsTest, CreatesEveryMissingParent)
{
    fvt_test::CTempDir dir;
    const std::filesystem::path deep = dir.Path() / L"a" / L"b" / L"c";
    CreateDirectoryOrThrow(deep.wstring());
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    CreateDirectoryOrThrow(deep.wstring());
    CreateDirectoryOrThrow(L"C:\\");
}

TEST(FileFunctionsTest, FailsWhereNoFolderCanBe)
{
    fvt_test::CTempDir dir;
    MakeFile(dir.Path() / L"file");
    const std::wstring cases[] = {
        (dir.Path() / L"file").wstring(),  // a file of that name is no folder
        L"Q:\\",                           // a drive that does not exist
    };
    for (const std::wstring& path : cases) {
        SCOPED_TRACE(testing::Message() << path);
        try {
            CreateDirectoryOrThrow(path);
            FAIL() << "no exception";
        } catch (const my::CException& e) {
            EXPECT_EQ(53908u, e.m_id);
            EXPECT_NE(std::wstring::npos, e.m_text.find(path));
        }
    }
}

}  // namespace

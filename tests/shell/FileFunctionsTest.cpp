/*
 * Runs the file helpers against a temporary directory and checks the disk afterwards. Creating and
 * deleting report failure by an exception with a message ID, and in the cases that look at its
 * text it also names the path. RemoveFileSpec works on the string alone and reports by its return
 * value.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"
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
    // A folder that exists already is accepted, and so is a drive root, which has no parent to
    // create.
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
        // Caught by hand because the message text is checked as well as the ID.
        try {
            CreateDirectoryOrThrow(path);
            FAIL() << "no exception";
        } catch (const my::CException& e) {
            EXPECT_EQ(IDS_FAILED_CREATE_FOLDER, e.m_id);
            EXPECT_NE(std::wstring::npos, e.m_text.find(path));
        }
    }
}

TEST(FileFunctionsTest, DeletesAndCreatesFiles)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"new.txt";
    CreateNewEmptyFile(path);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(0u, std::filesystem::file_size(path));
    HRESULT hr = S_OK;
    // An existing file is refused and not emptied or reused. The next call shows that a missing
    // parent folder is not created on the way, unlike with CreateDirectoryOrThrow.
    EXPECT_EQ(IDS_FAILED_CREATE_FILE, ThrownId([&] { CreateNewEmptyFile(path); }, &hr));
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(IDS_FAILED_CREATE_FILE, ThrownId([&] { CreateNewEmptyFile(dir / L"missing\\new.txt"); }));

    DeleteFileOrThrow(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    try {
        DeleteFileOrThrow(path);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FAILED_DELETE_FILE, e.m_id);
        EXPECT_TRUE(FAILED(e.m_hr));
        EXPECT_NE(std::wstring::npos, e.m_text.find(path));
    }
}

TEST(FileFunctionsTest, RemoveFileSpecKeepsTheSeparator)
{
    const struct
    {
        const wchar_t* path;
        const wchar_t* expected;
        bool result;
    } cases[] = {
        {L"C:\\dir\\file.jpg", L"C:\\dir\\", true},
        {L"C:/dir/file.jpg", L"C:/dir/", true},
        {L"C:\\dir\\", L"C:\\dir\\", true},
        {L"file.jpg", L"", true},
        {L"", L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path);
        std::wstring path = c.path;
        EXPECT_EQ(c.result, RemoveFileSpec(path));
        EXPECT_EQ(c.expected, path);
    }
}

}  // namespace

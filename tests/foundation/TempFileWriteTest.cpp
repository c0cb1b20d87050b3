#include "foundation/TempFileWrite.h"
#include "resources/strings/shell.h"

#include "support/HrText.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using fvt_test::CFullDiskScope;

namespace {

bool Exists(const std::wstring& path)
{
    return std::filesystem::exists(std::filesystem::path(path));
}

}  // namespace

TEST(TempFileWrite, WritesTheBytesAndReplacesAHalfWrittenTemporaryFile)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"file.dat", "old");
    dir.WriteFile(L"file.dat.tmp", "half of a killed save");
    const std::string bytes(3 * 1024 * 1024 + 5, 'n');
    ASSERT_EQ(WriteThroughTempFile(path, bytes.data(), bytes.size()), S_OK);
    EXPECT_EQ(fvt_test::ReadFileBytes(path), bytes);
    EXPECT_FALSE(Exists(path + L".tmp"));
}

// Whether the disk fails the write or takes fewer bytes than it was given,
// the old file stays whole, no temporary file is left and the error says
// the disk is full with the system's words, naming the file.
TEST(TempFileWrite, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    const struct
    {
        const char* name;
        CFullDiskScope::Answer answer;
        DWORD room;
    } cases[] = {
        {"no room, fails", CFullDiskScope::Answer::DiskFull, 0},
        {"no room, short", CFullDiskScope::Answer::ShortWrite, 0},
        {"some room, fails", CFullDiskScope::Answer::DiskFull, 8192},
        {"some room, short", CFullDiskScope::Answer::ShortWrite, 8192},
        {"one block short", CFullDiskScope::Answer::ShortWrite, 1024 * 1024 + 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fvt_test::CTempDir dir;
        const std::string old = "the whole old file";
        const std::wstring path = dir.WriteFile(L"Fotiva64.config", old);
        const std::string bytes(2 * 1024 * 1024, 'n');
        CFullDiskScope full(c.answer, c.room);
        EXPECT_EQ(WriteThroughTempFile(path, bytes.data(), bytes.size()), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
        EXPECT_EQ(fvt_test::ReadFileBytes(path), old);
        EXPECT_FALSE(Exists(path + L".tmp"));
        try {
            WriteThroughTempFileOrThrow(path, bytes.data(), bytes.size());
            ADD_FAILURE() << "no error";
        } catch (const my::CException& e) {
            EXPECT_EQ(e.m_id, IDS_FAILED_WRITE_FILE);
            EXPECT_NE(e.m_text.find(fvt_test::HrText(HRESULT_FROM_WIN32(ERROR_DISK_FULL))), std::wstring::npos)
                << std::string(e.m_text.begin(), e.m_text.end());
            EXPECT_NE(e.m_text.find(path), std::wstring::npos);
        }
        EXPECT_EQ(fvt_test::ReadFileBytes(path), old);
    }
}

// An empty file (what a full disk left of an older save) is not moved over a
// kept copy that holds something.
TEST(TempFileWrite, AnEmptyFileIsNotKeptOverAKeptCopy)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"FolderCache64.config", "");
    dir.WriteFile(L"FolderCache64.config.kept", "kept before");
    EXPECT_FALSE(FileHoldsBytes(path));
    EXPECT_EQ(KeepFileAside(path), S_FALSE);
    EXPECT_EQ(fvt_test::ReadFileBytes(GetKeptFileName(path)), "kept before");
    dir.WriteFile(L"FolderCache64.config", "damaged");
    EXPECT_TRUE(FileHoldsBytes(path));
    EXPECT_EQ(KeepFileAside(path), S_OK);
    EXPECT_EQ(fvt_test::ReadFileBytes(GetKeptFileName(path)), "damaged");
}

/*
 * Exercises the ATL file wrapper against real files in a temporary directory, and the critical
 * section classes against real threads. The file tests check position, size and error results, and
 * that the handle is closed with its object. The section tests follow the order Init, Lock and
 * Unlock, then Term, and check that an auto-delete section accepts a Term with nothing to delete.
 */
#include "atl/AtlFile.h"
#include "atl/AtlSync.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using ATL::CAtlFile;

TEST(AtlFileTest, ReadsSeeksAndSizesARealFile)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"data.bin", "0123456789");

    CAtlFile file;
    ASSERT_EQ(S_OK, file.Create(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    ULONGLONG size = 0;
    EXPECT_EQ(S_OK, file.GetSize(size));
    EXPECT_EQ(10u, size);

    char buffer[4] = {};
    EXPECT_EQ(S_OK, file.Seek(3, FILE_BEGIN));
    EXPECT_EQ(S_OK, file.Read(buffer, 4));
    EXPECT_EQ("3456", std::string(buffer, 4));
    // Seeking to 3 and reading 4 bytes leaves the position at 7, so 3 of the 10 bytes remain and
    // the next read of 4 cannot be filled.
    ULONGLONG position = 0;
    EXPECT_EQ(S_OK, file.GetPosition(position));
    EXPECT_EQ(7u, position);

    // Fewer bytes than asked: an exact read fails, a counted one reports them.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), file.Read(buffer, 4));
    // Two bytes before the end, a counted read of 4 succeeds and reports 2.
    EXPECT_EQ(S_OK, file.Seek(-2, FILE_END));
    DWORD got = 0;
    EXPECT_EQ(S_OK, file.Read(buffer, 4, got));
    EXPECT_EQ(2u, got);
}

TEST(AtlFileTest, WritesAndClosesTheHandleWhenItGoes)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"out.bin";
    {
        CAtlFile file;
        ASSERT_EQ(S_OK, file.Create(path.c_str(), GENERIC_WRITE, 0, CREATE_NEW));
        DWORD written = 0;
        EXPECT_EQ(S_OK, file.Write("abc", 3, &written));
        EXPECT_EQ(3u, written);
    }
    // No share mode above: this open fails if the handle were still open.
    CAtlFile again;
    ASSERT_EQ(S_OK, again.Create(path.c_str(), GENERIC_READ, 0, OPEN_EXISTING));
    ULONGLONG size = 0;
    EXPECT_EQ(S_OK, again.GetSize(size));
    EXPECT_EQ(3u, size);
}

TEST(AtlFileTest, AMissingFileGivesItsWin32ErrorAndNoHandle)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"missing.bin";
    CAtlFile file;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
              file.Create(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    // CreateFileW reports failure as INVALID_HANDLE_VALUE; the wrapper has to keep null instead,
    // its mark for having no file.
    EXPECT_EQ(nullptr, file.m_h);
}

TEST(CriticalSectionTest, SerialisesThreads)
{
    ATL::CComCriticalSection section;
    ASSERT_EQ(S_OK, section.Init());
    // A plain int on purpose: without the lock, increments from the four threads could get lost
    // and the sum would miss 4 * 10000 = 40000.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&section, &counter] {
            for (int i = 0; i < 10000; ++i) {
                section.Lock();
                ++counter;
                section.Unlock();
            }
        });
    }
    // Joining first makes the final read of the counter race-free and leaves no thread using the
    // section when Term deletes it.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(40000, counter);
    EXPECT_EQ(S_OK, section.Term());
}

TEST(CriticalSectionTest, AnAutoDeleteSectionTermsOnlyOnce)
{
    ATL::CComAutoDeleteCriticalSection section;
    EXPECT_EQ(S_OK, section.Term());  // never initialised: nothing to delete
    ASSERT_EQ(S_OK, section.Init());
    EXPECT_EQ(S_OK, section.Lock());
    EXPECT_EQ(S_OK, section.Unlock());
    EXPECT_EQ(S_OK, section.Term());
    EXPECT_EQ(S_OK, section.Term());
}

}  // namespace

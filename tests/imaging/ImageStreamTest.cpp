#include "imaging/ImageStream.h"
#include "resources/strings/foundation.h"

#include "atl/AtlFile.h"

#include "ImagingTestUtil.h"
#include "imaging/GlobalMemory.h"
#include "support/StreamKind.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using ATL::CComPtr;
using fvt_test::IsMemoryStream;
using fvt_test::ThrownId;

TEST(ImageStream, MemoryLimitDecidesBetweenMemoryAndFile)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"ten.bin", "0123456789");
    struct Case
    {
        ULONGLONG limit;
        bool inMemory;
    };
    const Case cases[] = {{0, false}, {9, false}, {10, true}, {11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit);
        CComPtr<IStream> stream;
        OpenFileStream(stream, path, c.limit);
        EXPECT_EQ(IsMemoryStream(stream), c.inMemory);
        EXPECT_EQ(GetStreamSize(stream), 10u);
        char bytes[10] = {};
        ReadStreamExact(stream, bytes, 10);
        EXPECT_EQ(std::string(bytes, 10), "0123456789");
        // Either way the open file does not stop the user's rename.
        const std::wstring moved = dir / L"moved.bin";
        EXPECT_TRUE(::MoveFileW(path.c_str(), moved.c_str()));
        EXPECT_TRUE(::MoveFileW(moved.c_str(), path.c_str()));
    }
}

// An empty file is an empty stream in memory, not a stream on the file.
TEST(ImageStream, EmptyFileIsAnEmptyMemoryStream)
{
    fvt_test::CTempDir dir;
    CComPtr<IStream> stream;
    OpenFileStream(stream, dir.WriteFile(L"empty.jpg", ""), 100);
    EXPECT_TRUE(IsMemoryStream(stream));
    EXPECT_EQ(GetStreamSize(stream), 0u);
}

// A file in memory is read only as far as the stream's reads reach, for the
// stream and its clones alike: bytes past a point the file has since shrunk
// from fail instead of reading as zeros. Meanwhile the file can be deleted.
TEST(ImageStream, AFileInMemoryIsReadAsFarAsItsReadsReach)
{
    fvt_test::CTempDir dir;
    std::string content(1024 * 1024, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 / 5);
    const std::wstring path = dir.WriteFile(L"large.jpg", content);
    CComPtr<IStream> stream;
    OpenFileStream(stream, path, content.size());
    ASSERT_TRUE(IsMemoryStream(stream));
    char bytes[100] = {};
    ReadStreamExact(stream, bytes, sizeof(bytes));
    EXPECT_EQ(std::string(bytes, sizeof(bytes)), content.substr(0, sizeof(bytes)));
    {
        ATL::CAtlFile writer;
        ASSERT_HRESULT_SUCCEEDED(writer.Create(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                               FILE_SHARE_DELETE, OPEN_EXISTING));
        LARGE_INTEGER half = {};
        half.QuadPart = static_cast<LONGLONG>(content.size() / 2);
        ASSERT_TRUE(::SetFilePointerEx(writer, half, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(writer));
    }
    CComPtr<IStream> clone;
    ASSERT_HRESULT_SUCCEEDED(stream->Clone(&clone));
    SeekStream(clone, 400 * 1024, STREAM_SEEK_SET);
    ReadStreamExact(clone, bytes, sizeof(bytes));
    EXPECT_EQ(std::string(bytes, sizeof(bytes)), content.substr(400 * 1024, sizeof(bytes)));
    SeekStream(stream, 900 * 1024, STREAM_SEEK_SET);
    ULONG read = 1;
    EXPECT_EQ(stream->Read(bytes, sizeof(bytes), &read), HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(::DeleteFileW(path.c_str()));
}

// A read far past what is there starts an island of its own (a decoder
// skipping megabytes of metadata), which grows as reads go on from it and
// joins the start when that reaches it; every byte reads as the file's,
// across the joint too.
TEST(ImageStream, AReadFarAheadStartsAnIslandThatJoinsTheStart)
{
    fvt_test::CTempDir dir;
    std::string content(8 * 1024 * 1024, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 / 5 + i / 4096);
    const std::wstring path = dir.WriteFile(L"metadata.jpg", content);
    CComPtr<IStream> stream;
    OpenFileStream(stream, path, content.size());
    const struct
    {
        size_t offset;
        size_t count;
    } reads[] = {
        {0, 100},                              // the start
        {6 * 1024 * 1024, 4096},               // an island
        {6 * 1024 * 1024 + 300 * 1024, 8192},  // it grows
        {7 * 1024 * 1024 + 4000, 100000},      // and again, past a gap
        {3 * 1024 * 1024, 4096},               // the start grows
        {6 * 1024 * 1024 - 100, 200000},       // across the joint
        {content.size() - 50, 50},             // the end
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.offset);
        std::string bytes(read.count, '\0');
        SeekStream(stream, static_cast<LONGLONG>(read.offset), STREAM_SEEK_SET);
        ReadStreamExact(stream, bytes.data(), static_cast<ULONG>(read.count));
        EXPECT_TRUE(bytes == content.substr(read.offset, read.count));
    }
}

// A decoder stepping over metadata segments reads their headers, not them:
// a skipped span is never read, so a later read of it finds the file as it
// is then.
TEST(ImageStream, SkippedSegmentsAreLeftUnread)
{
    fvt_test::CTempDir dir;
    constexpr size_t kSegment = 65536;
    std::string content(40 * kSegment, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 / 5 + i / 4096);
    const std::wstring path = dir.WriteFile(L"xmp.jpg", content);
    CComPtr<IStream> stream;
    OpenFileStream(stream, path, content.size());
    const auto readAt = [&](size_t offset, size_t count) {
        std::string bytes(count, '\0');
        SeekStream(stream, static_cast<LONGLONG>(offset), STREAM_SEEK_SET);
        ReadStreamExact(stream, bytes.data(), static_cast<ULONG>(count));
        return bytes;
    };
    EXPECT_EQ(readAt(0, 100), content.substr(0, 100));
    for (size_t k = 3; k < 36; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(readAt(k * kSegment + 1000, 4), content.substr(k * kSegment + 1000, 4));
    }
    const size_t skipped = 20 * kSegment + 30000;
    const std::string changed(100, 'x');
    {
        ATL::CAtlFile writer;
        ASSERT_HRESULT_SUCCEEDED(writer.Create(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                               FILE_SHARE_DELETE, OPEN_EXISTING));
        LARGE_INTEGER at = {};
        at.QuadPart = static_cast<LONGLONG>(skipped);
        ASSERT_TRUE(::SetFilePointerEx(writer, at, nullptr, FILE_BEGIN));
        ASSERT_HRESULT_SUCCEEDED(writer.Write(changed.data(), static_cast<DWORD>(changed.size())));
    }
    EXPECT_EQ(readAt(skipped, changed.size()), changed) << "the skipped span was read";
    EXPECT_EQ(readAt(36 * kSegment, 2 * kSegment), content.substr(36 * kSegment, 2 * kSegment));
}

TEST(ImageStream, MissingFileIsOpenError)
{
    fvt_test::CTempDir dir;
    const std::wstring missing = dir / L"missing.png";
    CComPtr<IStream> stream;
    EXPECT_EQ(ReadFileToMemoryStream(stream, missing, 0), E_OUTOFMEMORY);
    HRESULT hr = S_OK;
    EXPECT_EQ(ThrownId([&] { OpenFileStream(stream, missing, 0); }, &hr), IDS_FAILED_OPEN_FILE);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(ThrownId([&] { OpenFileStream(stream, missing, 100); }), IDS_FAILED_OPEN_FILE);
    EXPECT_EQ(ThrownId([&] { CreateFileReadStream(stream, missing); }), IDS_FAILED_OPEN_FILE);
    EXPECT_EQ(ThrownId([&] { CreateFileWriteStream(stream, dir / L"no\\such\\folder.bin"); }), IDS_FAILED_CREATE_FILE);
}

TEST(ImageStream, ExactReadsAndWritesRefuseShortCounts)
{
    fvt_test::CTempDir dir;
    CComPtr<IStream> stream;
    CreateFileWriteStream(stream, dir / L"out.bin");
    EXPECT_EQ(WriteStreamExact(stream, "hello", 5), 5u);
    SeekStream(stream, 0, STREAM_SEEK_SET);
    char bytes[8] = {};
    EXPECT_EQ(ThrownId([&] { ReadStreamExact(stream, bytes, 8); }), IDS_FAILED_READ_STREAM);
    SeekStream(stream, 1, STREAM_SEEK_SET);
    EXPECT_EQ(ReadStreamExact(stream, bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "ello");
    EXPECT_EQ(GetStreamPosition(stream), 5u);
}

TEST(ImageStream, NullStreamsAreErrors)
{
    HRESULT hr = S_OK;
    EXPECT_EQ(ThrownId([&] { SeekStream(nullptr, 0, STREAM_SEEK_SET); }, &hr), IDS_FAILED_SEEK_STREAM);
    EXPECT_EQ(hr, E_POINTER);
    EXPECT_EQ(ThrownId([&] { GetStreamPosition(nullptr); }), IDS_FAILED_SEEK_STREAM);
    EXPECT_EQ(ThrownId([&] { GetStreamSize(nullptr); }), IDS_FAILED_GET_STREAM_SIZE);
    ULONGLONG size = 0;
    EXPECT_EQ(TryGetStreamSize(nullptr, size), E_POINTER);
}

TEST(ImageStream, MemoryStreamBlockOutlivesTheStream)
{
    CGlobalMemory holder;
    {
        CComPtr<IStream> stream;
        CreateMemoryStream(stream, holder);
        WriteStreamExact(stream, "abc", 3);
    }
    ASSERT_NE(holder.Get(), nullptr);
    CGlobalLocker locker;
    const char* bytes = static_cast<const char*>(locker.Lock(holder.Get()));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, 3), "abc");
}

TEST(ImageStream, PositionGuardRestoresUnlessKept)
{
    auto stream = fvt_test::MemoryStream("0123456789");
    SeekStream(stream, 3, STREAM_SEEK_SET);
    {
        StreamPositionGuard guard(stream);
        SeekStream(stream, 8, STREAM_SEEK_SET);
    }
    EXPECT_EQ(GetStreamPosition(stream), 3u);
    {
        StreamPositionGuard guard(stream);
        SeekStream(stream, 8, STREAM_SEEK_SET);
        guard.Keep();
    }
    EXPECT_EQ(GetStreamPosition(stream), 8u);
}

TEST(ImageStream, MissingResourceIsEfail)
{
    CComPtr<IStream> stream;
    EXPECT_EQ(CreateResourceStream(stream, L"NO_SUCH_PICTURE", L"IMAGE"), E_FAIL);
    EXPECT_FALSE(stream);
    // The manifest is a resource of every program of ours.
    EXPECT_EQ(CreateResourceStream(stream, MAKEINTRESOURCEW(1), RT_MANIFEST), S_OK);
    EXPECT_GT(GetStreamSize(stream), 0u);
}

}  // namespace

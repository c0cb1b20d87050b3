#include "imaging/TempFileStream.h"

#include "ImagingTestUtil.h"
#include "imaging/ImageStream.h"
#include "support/TempDir.h"


#include <gtest/gtest.h>

#include <string>

namespace {

using fvt_test::CCopied;
using fvt_test::CopyToMemory;
using fvt_test::ReadBytes;

TEST(TempFileStream, WritesReadsAndClonesWithPositionsOfTheirOwn)
{
    fvt_test::CTempFolderScope folder;
    ATL::CComPtr<IStream> stream;
    CreateTempFileStream(stream);
    WriteStreamExact(stream, "0123456789", 10);
    EXPECT_EQ(GetStreamSize(stream), 10u);
    EXPECT_EQ(ReadBytes(stream, 4), "");  // written up to the end
    SeekStream(stream, -3, STREAM_SEEK_END);
    EXPECT_EQ(ReadBytes(stream, 8), "789");  // a read past the end is short, not an error
    LARGE_INTEGER back;
    back.QuadPart = -11;
    EXPECT_EQ(stream->Seek(back, STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION);

    SeekStream(stream, 2, STREAM_SEEK_SET);
    ATL::CComPtr<IStream> clone;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    EXPECT_EQ(ReadBytes(clone, 3), "234");
    EXPECT_EQ(ReadBytes(stream, 1), "2");

    const CCopied copied = CopyToMemory(clone);
    EXPECT_EQ(copied.read, 5u);
    EXPECT_EQ(copied.written, 5u);
    EXPECT_EQ(copied.bytes, "56789");

    ULARGE_INTEGER size;
    size.QuadPart = 4;
    ASSERT_EQ(stream->SetSize(size), S_OK);
    EXPECT_EQ(GetStreamSize(clone), 4u);
}

// The file is gone once the last stream over it is, and nothing else is left
// in the folder.
TEST(TempFileStream, TheFileGoesWithItsLastStream)
{
    fvt_test::CTempFolderScope folder;
    ATL::CComPtr<IStream> stream;
    CreateTempFileStream(stream);
    WriteStreamExact(stream, "bytes", 5);
    ATL::CComPtr<IStream> clone;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    EXPECT_EQ(folder.EntryCount(), 1u);
    stream.Release();
    EXPECT_EQ(folder.EntryCount(), 1u);
    clone.Release();
    EXPECT_EQ(folder.EntryCount(), 0u);
}

}  // namespace

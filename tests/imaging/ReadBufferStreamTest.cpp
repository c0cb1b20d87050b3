#include "imaging/ReadBufferStream.h"

#include "ImagingTestUtil.h"
#include "imaging/ImageStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using fvt_test::CCopied;
using fvt_test::CopyToMemory;
using fvt_test::ReadBytes;

std::shared_ptr<CReadBuffer> BufferOf(const std::string& bytes)
{
    std::shared_ptr<CReadBuffer> buffer = TakeReadBuffer(bytes.size());
    std::memcpy(buffer->bytes.get(), bytes.data(), bytes.size());
    return buffer;
}

TEST(ReadBufferStream, ReadsSeeksAndClonesLikeAMemoryStream)
{
    ATL::CComPtr<IStream> stream;
    CreateReadBufferStream(stream, BufferOf("0123456789"));
    EXPECT_EQ(GetStreamSize(stream), 10u);
    EXPECT_EQ(ReadBytes(stream, 4), "0123");
    SeekStream(stream, -3, STREAM_SEEK_END);
    EXPECT_EQ(ReadBytes(stream, 8), "789");  // a read past the end is short, not an error
    EXPECT_EQ(ReadBytes(stream, 8), "");
    SeekStream(stream, 20, STREAM_SEEK_SET);
    EXPECT_EQ(ReadBytes(stream, 2), "");
    // Before the start is refused, and the position stays.
    LARGE_INTEGER back;
    back.QuadPart = -21;
    EXPECT_EQ(stream->Seek(back, STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(GetStreamPosition(stream), 20u);

    SeekStream(stream, 5, STREAM_SEEK_SET);
    ATL::CComPtr<IStream> clone;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    EXPECT_EQ(ReadBytes(clone, 2), "56");
    EXPECT_EQ(ReadBytes(stream, 1), "5");  // each keeps its own position

    ULONG written = 1;
    EXPECT_EQ(stream->Write("x", 1, &written), STG_E_ACCESSDENIED);
    EXPECT_EQ(written, 0u);
    ULARGE_INTEGER size;
    size.QuadPart = 2;
    EXPECT_EQ(stream->SetSize(size), STG_E_ACCESSDENIED);
}

TEST(ReadBufferStream, CopyToHandsOverTheRest)
{
    ATL::CComPtr<IStream> source;
    CreateReadBufferStream(source, BufferOf("abcdef"));
    SeekStream(source, 2, STREAM_SEEK_SET);
    const CCopied copied = CopyToMemory(source);
    EXPECT_EQ(copied.read, 4u);
    EXPECT_EQ(copied.written, 4u);
    EXPECT_EQ(copied.bytes, "cdef");
}

// A thread reuses its buffer only once no stream holds it, and keeps none
// above the limit.
TEST(ReadBufferStream, TheThreadsBufferIsReusedOnceFree)
{
    CReadBuffer* first = TakeReadBuffer(1000).get();
    EXPECT_EQ(TakeReadBuffer(500).get(), first);
    std::shared_ptr<CReadBuffer> held = TakeReadBuffer(800);
    EXPECT_EQ(held.get(), first);
    EXPECT_EQ(held->size, 800u);
    ATL::CComPtr<IStream> stream;
    CreateReadBufferStream(stream, held);
    held.reset();
    // The stream still reads it: another buffer is given meanwhile.
    EXPECT_NE(TakeReadBuffer(100).get(), first);
    // Larger than the spare: a new one.
    CReadBuffer* larger = TakeReadBuffer(5000).get();
    EXPECT_EQ(TakeReadBuffer(5000).get(), larger);
    CReadBuffer* huge = TakeReadBuffer(kSpareReadBufferLimit + 1).get();
    EXPECT_NE(TakeReadBuffer(10).get(), huge);
    EXPECT_EQ(TakeReadBuffer(10).get(), larger);
}

}  // namespace

/*
 * Checks the binary stream format that serializers share: a magic text and version, then values in
 * a fixed order without type tags. A minimal serializer writes known values, whose bytes are
 * compared with a literal image and then read back in the same order. Other tests use a memory
 * block, damaged input, counts larger than the data, and enough values to refill the buffer many
 * times. Errors are told apart by the string ID in the exception.
 */
#include "document/Serializer.h"
#include "resources/strings/document.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"

#include "foundation/Exception.h"
#include "imaging/GlobalMemory.h"
#include "support/TempDir.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Supplies the magic text and leaves Load and Save empty, because the tests call the Read and
// Write functions directly.
class CTestSerializer : public CSerializerBase
{
public:
    std::string GetMagic() const override { return "abc"; }
    void Load(const std::wstring&) override {}
    void Save(const std::wstring&) override {}
};

void FillBlock(CGlobalMemory& block, const std::string& bytes)
{
    // The assertion leaves only this helper when it fails, and it needs a function that returns
    // void. Moveable memory has no fixed address, so it must be locked before the copy.
    ASSERT_TRUE(block.Alloc(bytes.size(), GMEM_MOVEABLE));
    CGlobalLocker locker;
    std::memcpy(locker.Lock(block.Get()), bytes.data(), bytes.size());
}

std::string BlockBytes(const CGlobalMemory& block)
{
    CGlobalLocker locker;
    const char* bytes = static_cast<const char*>(locker.Lock(block.Get()));
    // GlobalSize may report more than the size asked for, so the string can be longer than what
    // was stored.
    return std::string(bytes, ::GlobalSize(block.Get()));
}

// Every encoding, in the order written and with its bytes.
void WriteAll(CSerializerBase& s, const CGlobalMemory& block)
{
    s.WriteHeader();
    s.Write(WORD{0xABCD});
    s.Write(BYTE{0x7F});
    s.Write(true);
    s.Write(INT32{-2});
    s.Write(UINT32{0x01020304});
    s.Write(INT64{-1});
    s.Write(UINT64{0x0102030405060708});
    s.Write(FILETIME{0x11223344, 0x55667788});
    s.Write(1.5);
    s.Write(std::pair<INT32, double>(7, 0.0));
    s.Write(std::string("ab"));
    s.Write(std::string());
    s.Write(std::wstring(L"h\u00E9"));
    s.Write(std::vector<BYTE>{1, 2, 3});
    s.Write(block);
    s.Write(CGlobalMemory());
}

// The explicit length keeps the literal's terminating zero out of the block.
const std::string kBlock("\x09\x08\x07\x06\x05\x04\x03\x02", 8);

// Lengths are given because the literals contain zero bytes. Numbers are little-endian; BYTE and
// bool each take four bytes, WORD only two. Strings, vectors and blocks start with a four-byte
// length in bytes and have no terminator, so the two UTF-16 units of the wide string store 4. The
// literal before ab is split, or a and b would be read as hex digits of the escape. The sum is 110
// bytes.
const std::string kAllBytes = std::string("abc\x00\x00\x00\x01", 7) + std::string("\xCD\xAB", 2) +
                              std::string("\x7F\x00\x00\x00", 4) + std::string("\x01\x00\x00\x00", 4) +
                              std::string("\xFE\xFF\xFF\xFF", 4) + std::string("\x04\x03\x02\x01", 4) +
                              std::string(8, '\xFF') + std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) +
                              std::string("\x44\x33\x22\x11\x88\x77\x66\x55", 8) +
                              std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8) +
                              std::string("\x07\x00\x00\x00", 4) + std::string(8, '\0') +
                              std::string("\x02\x00\x00\x00" "ab", 6) + std::string(4, '\0') +
                              std::string("\x04\x00\x00\x00h\x00\xE9\x00", 8) +
                              std::string("\x03\x00\x00\x00\x01\x02\x03", 7) + std::string("\x08\x00\x00\x00", 4) +
                              kBlock + std::string(4, '\0');

TEST(SerializerTest, EncodingsByteForByteAndBack)
{
    CGlobalMemory block;
    FillBlock(block, kBlock);
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"all.bin";
    {
        // The inner scope destroys the serializer before the file is read, so the buffered bytes
        // must have reached the disk by then.
        CTestSerializer s;
        s.OpenWrite(path);
        WriteAll(s, block);
    }
    ASSERT_EQ(kAllBytes, fvt_test::ReadFileBytes(path));

    CTestSerializer s;
    // Cleared so that the version checked after ReadHeader can only have come from the file.
    s.m_version = 0;
    s.OpenRead(path);
    EXPECT_EQ(kAllBytes.size(), s.m_length);
    s.ReadHeader();
    EXPECT_EQ(0x01000000u, s.m_version);
    WORD tag = 0;
    BYTE byte = 0;
    bool flag = false;
    INT32 i32 = 0;
    UINT32 u32 = 0;
    INT64 i64 = 0;
    UINT64 u64 = 0;
    FILETIME halves = {};
    double real = 0;
    std::pair<INT32, double> pair;
    // These strings start with content to show that reading replaces it, even when the stored
    // string is empty.
    std::string narrow = "x";
    std::string empty = "x";
    std::wstring wide;
    std::vector<BYTE> vector;
    CGlobalMemory readBlock;
    CGlobalMemory noBlock;
    // The block starts filled, because a stored length of zero has to reset it to a null handle
    // and not leave the old memory in place.
    FillBlock(noBlock, "stale");
    // The reads must repeat the order and types of WriteAll. Nothing in the stream names a type,
    // so one wrong read would shift all that follow.
    s.Read(tag);
    s.Read(byte);
    s.Read(flag);
    s.Read(i32);
    s.Read(u32);
    s.Read(i64);
    s.Read(u64);
    s.Read(halves);
    s.Read(real);
    s.Read(pair);
    s.Read(narrow);
    s.Read(empty);
    s.Read(wide);
    s.Read(vector);
    s.Read(readBlock);
    // The four length bytes of the empty block are still unread here, so the end is reached only
    // after the next call.
    EXPECT_FALSE(s.IsAtEnd());
    s.Read(noBlock);
    EXPECT_TRUE(s.IsAtEnd());

    EXPECT_EQ(0xABCD, tag);
    EXPECT_EQ(0x7F, byte);
    EXPECT_TRUE(flag);
    EXPECT_EQ(-2, i32);
    EXPECT_EQ(0x01020304u, u32);
    EXPECT_EQ(-1, i64);
    EXPECT_EQ(0x0102030405060708u, u64);
    EXPECT_EQ(0x11223344u, halves.dwLowDateTime);
    EXPECT_EQ(0x55667788u, halves.dwHighDateTime);
    EXPECT_EQ(1.5, real);
    EXPECT_EQ(7, pair.first);
    EXPECT_EQ("ab", narrow);
    EXPECT_EQ("", empty);
    EXPECT_EQ(L"h\u00E9", wide);
    EXPECT_EQ((std::vector<BYTE>{1, 2, 3}), vector);
    EXPECT_EQ(kBlock, BlockBytes(readBlock));
    EXPECT_EQ(nullptr, noBlock.Get());
}

TEST(SerializerTest, MemoryStreamRoundTrip)
{
    CTestSerializer writer;
    writer.OpenMemoryWrite(false);
    writer.WriteHeader();
    writer.Write(std::wstring(L"memory"));
    CGlobalMemory block;
    // The handle is taken before Close, while the stream can still supply it. The block is
    // declared before the reader and so outlives it.
    block.Attach(writer.GetHGlobal());
    writer.Close();

    CTestSerializer reader;
    reader.OpenMemoryRead(block.Get(), false);
    reader.ReadHeader();
    std::wstring text;
    reader.Read(text);
    EXPECT_EQ(L"memory", text);
}

TEST(SerializerTest, ReadErrors)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        UINT id;
    };
    // Each row passes through ReadHeader and then a wide string read. A length is checked against
    // the bytes left before any data is read, so 4 with only xy remaining reports too many objects
    // and not a failed read. In the last row all 3 bytes are there, but an odd length cannot hold
    // whole UTF-16 units.
    const Case cases[] = {
        {"wrong magic", std::string("abd\x00\x00\x00\x01", 7), IDS_UNKNOWN_FILE_FORMAT},
        {"shorter than the magic", "ab", IDS_FAILED_READ_STREAM},
        {"version cut short", "abc\x01", IDS_FAILED_READ_STREAM},
        {"length above the stream", std::string("abc\x00\x00\x00\x01\x20\x00\x00\x00", 11), IDS_TOO_MANY_OBJECTS},
        {"data cut short", std::string("abc\x00\x00\x00\x01\x04\x00\x00\x00xy", 13), IDS_TOO_MANY_OBJECTS},
        {"half a UTF-16 unit", std::string("abc\x00\x00\x00\x01\x03\x00\x00\x00xyz", 14), IDS_UNKNOWN_FILE_FORMAT},
    };
    fvt_test::CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in each pass, so the previous row's file is closed before bad.bin is
        // written again.
        CTestSerializer s;
        s.OpenRead(dir.WriteFile(L"bad.bin", c.bytes));
        try {
            s.ReadHeader();
            std::wstring text;
            s.Read(text);
            ADD_FAILURE() << "no error";
        } catch (const my::CException& e) {
            EXPECT_EQ(c.id, e.m_id);
        }
    }
}

TEST(SerializerTest, CountsAreCheckedAgainstTheBytesLeftAtAnySize)
{
    fvt_test::CTempDir dir;
    CTestSerializer s;
    s.OpenRead(dir.WriteFile(L"count.bin", std::string("\xF0\xFF\xFF\xFF", 4) + std::string(8, 'x')));
    // A length that would allocate 4 GiB.
    EXPECT_EQ(IDS_TOO_MANY_OBJECTS, fvt_test::ThrownId([&] { s.ReadCount(); }));

    // As measured on a file above 4 GiB, where the stream's own size wraps.
    s.Rewind();
    // With this length, 0x10000000C bytes remain after the count, so 0xFFFFFFF0 one-byte elements
    // fit. A length cut to 32 bits would be 0x10 and refuse them.
    s.m_length = 0x100000010ull;
    EXPECT_EQ(0xFFFFFFF0u, s.ReadCount());
    s.Rewind();
    // At two bytes each the elements need 0x1FFFFFFE0 bytes, more than remain. The product needs
    // 64 bits: cut to 32 it would be 0xFFFFFFE0 and seem to fit.
    EXPECT_EQ(IDS_TOO_MANY_OBJECTS, fvt_test::ThrownId([&] { s.ReadCount(2); }));
}

TEST(SerializerTest, AShortReadSaysUnexpectedEndOfFile)
{
    fvt_test::CTempDir dir;
    CTestSerializer s;
    // Two bytes cannot hold the three of the magic text, so the read comes up short inside
    // ReadHeader.
    s.OpenRead(dir.WriteFile(L"short.bin", "ab"));
    try {
        s.ReadHeader();
        ADD_FAILURE() << "no error";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FAILED_READ_STREAM, e.m_id);
        EXPECT_EQ(L"Failed to read from stream - unexpected end of file", e.m_text);
    }
}

TEST(SerializerTest, ReadsAndWritesThroughItsBufferAcrossManyFills)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"many.bin";
    constexpr UINT32 kCount = 100000;
    {
        CTestSerializer s;
        s.OpenWrite(path);
        s.WriteHeader();
        for (UINT32 i = 0; i < kCount; ++i) {
            s.Write(i);
            // Lengths run from 0 to 6, so each record takes 8 to 14 bytes and values meet the
            // buffer's edge at changing offsets. The file grows to about 1.1 MB.
            s.Write(std::string(i % 7, 'k'));
        }
        s.Close();
    }
    CTestSerializer s;
    s.OpenRead(path);
    s.ReadHeader();
    for (UINT32 i = 0; i < kCount; ++i) {
        UINT32 value = 0;
        std::string text;
        s.Read(value);
        s.Read(text);
        // Stops at the first mismatch, since one misplaced read would make the following values
        // fail as well.
        ASSERT_EQ(i, value);
        ASSERT_EQ(std::string(i % 7, 'k'), text);
    }
    EXPECT_TRUE(s.IsAtEnd());
}

TEST(SerializerTest, OpenErrorsNameThePath)
{
    fvt_test::CTempDir dir;
    CTestSerializer s;
    const std::wstring missing = dir / L"missing.bin";
    try {
        s.OpenRead(missing);
        ADD_FAILURE() << "no error";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_FAILED_OPEN_FILE, e.m_id);
        // Looks for the path inside the message, leaving the rest of the wording free to change.
        EXPECT_NE(std::wstring::npos, e.m_text.find(missing));
    }
}

}  // namespace

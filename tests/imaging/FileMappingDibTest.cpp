/*
 * Tests bitmaps that live in a shared file mapping, where an 8-byte size field comes first and the
 * header follows at offset 8. One group attaches to mappings built by hand and feeds headers from
 * elsewhere to MeasureForeignDib, which must reject impossible ones. The other creates its own
 * mappings and follows them as header and rows are released or grow. The expected sizes are sums
 * of size field, header, table and rows.
 */
#include "foundation/FileMapping.h"
#include "imaging/FileMappingDib.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// A sized mapping holding a packed DIB (header at offset 8) of rows bytes
// plus extra, with the size field written.
HANDLE MakePictureMapping(const BITMAPINFOHEADER& header, UINT64 tableBytes, UINT64 rows, INT64 extra)
{
    // An extra of -1 wraps in the unsigned sum and yields one byte less: 8 + 40 + 48 - 1 = 95. The
    // table bytes are reserved but not filled in.
    const UINT64 size = 8 + sizeof(header) + tableBytes + rows + extra;
    HANDLE mapping = nullptr;
    CreateSharedMapping(mapping, size);
    CMappedView view(mapping);
    std::memcpy(view.Get(), &size, 8);
    std::memcpy(view.Get() + 8, &header, sizeof(header));
    return mapping;
}

BITMAPINFOHEADER Header(int width, int height, WORD bits, DWORD compression = BI_RGB)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biCompression = compression;
    return header;
}

TEST(FileMappingDib, AttachNeedsRoomForTheHeaderBlockAndTheRows)
{
    // 5 x -3 at 24 bits: rows of 16 bytes, top-down.
    const BITMAPINFOHEADER header = Header(5, -3, 24);
    HANDLE exact = MakePictureMapping(header, 0, 48, 0);
    CFileMappingDib dib;
    ASSERT_TRUE(dib.Attach(exact, 8 + 40 + 48, 8));
    EXPECT_EQ(dib.GetBits(), reinterpret_cast<BYTE*>(dib.GetHeader()) + 40);

    HANDLE shorter = MakePictureMapping(header, 0, 48, -1);
    CFileMappingDib refused;
    EXPECT_FALSE(refused.Attach(shorter, 8 + 40 + 47, 8));
    // A refused Attach leaves the object empty, so it can be tried again, as happens below.
    EXPECT_EQ(refused.GetHeader(), nullptr);
    // The handle still belongs to the caller.
    EXPECT_TRUE(::CloseHandle(shorter));

    // A compressed header counts its biSizeImage when that is larger.
    BITMAPINFOHEADER fields = Header(2, 2, 32, BI_BITFIELDS);
    // Two rows of 8 bytes need only 16, but the header claims 64. Attach then needs 8 + 40 + 12 +
    // 64 = 124 bytes and finds 76.
    fields.biSizeImage = 64;
    HANDLE small = MakePictureMapping(fields, 12, 16, 0);
    EXPECT_FALSE(refused.Attach(small, 8 + 40 + 12 + 16, 8));
    EXPECT_TRUE(::CloseHandle(small));
}

TEST(FileMappingDib, ForeignHeadersAreCheckedBeforeTheirSizesAreUsed)
{
    struct Case
    {
        const char* name;
        BITMAPINFOHEADER header;
        bool readable;
    };
    BITMAPINFOHEADER tooManyColors = Header(4, 4, 4);
    // Four bits can index 16 colours, so 17 is the first count to refuse.
    tooManyColors.biClrUsed = 17;
    BITMAPINFOHEADER wrapping = Header(4, 4, 8);
    // At 4 bytes each these entries take 2^32 bytes, which becomes 0 in 32-bit arithmetic and
    // would pass for an empty table.
    wrapping.biClrUsed = 0x40000000;
    BITMAPINFOHEADER smallHeader = Header(4, 4, 8);
    smallHeader.biSize = 12;
    // INT_MIN needs its own case because a negative height means top-down rows and this one has no
    // positive counterpart: negating it overflows an int.
    const Case cases[] = {
        {"plain", Header(4, 4, 8), true},
        {"top-down", Header(4, -4, 1), true},
        {"fields", Header(4, 4, 32, BI_BITFIELDS), true},
        {"no width", Header(0, 4, 24), false},
        {"negative width", Header(-4, 4, 24), false},
        {"no height", Header(4, 0, 24), false},
        {"lowest height", Header(4, INT_MIN, 24), false},
        {"odd bit count", Header(4, 4, 7), false},
        {"jpeg", Header(4, 4, 24, BI_JPEG), false},
        {"8-bit fields", Header(4, 4, 8, BI_BITFIELDS), false},
        {"too many colours", tooManyColors, false},
        {"wrapping table", wrapping, false},
        {"small header", smallHeader, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UINT64 info = 0;
        UINT64 bits = 0;
        EXPECT_EQ(MeasureForeignDib(c.header, info, bits), c.readable);
    }
    UINT64 info = 0;
    UINT64 bits = 0;
    // The largest dimensions are still measurable because the size is formed in 64 bits: 4 * (2^31
    // - 1)^2 is 2^64 - 2^34 + 4, just below the limit.
    ASSERT_TRUE(MeasureForeignDib(Header(0x7FFFFFFF, 0x7FFFFFFF, 32), info, bits));
    EXPECT_EQ(bits, UINT64{0x7FFFFFFF} * 4 * 0x7FFFFFFF);
}

TEST(FileMappingDib, TheMappingGoesWithTheLastPointer)
{
    CFileMappingDib dib;
    ASSERT_TRUE(dib.Create(sizeof(BITMAPINFOHEADER), 7, 5, 8, 0, BI_RGB, 0));
    const HANDLE mapping = dib.GetMapping();
    ASSERT_NE(mapping, nullptr);
    // Room for the header block and the rows was made at once.
    ASSERT_TRUE(dib.CreateBits());
    EXPECT_EQ(dib.GetMapping(), mapping);
    // Seven 8-bit pixels are padded to 8 bytes, so the total is 8 + 40 + 1024 + 40 = 1112.
    EXPECT_EQ(dib.GetMappingSize(), 8u + 40 + 256 * 4 + 8 * 5);
    // After Free the bits still point into the mapping, so it has to stay until FreeBits drops
    // them as well.
    dib.Free();
    EXPECT_EQ(dib.GetMapping(), mapping);
    EXPECT_NE(dib.GetBits(), nullptr);
    dib.FreeBits();
    EXPECT_EQ(dib.GetMapping(), nullptr);
}

TEST(FileMappingDib, GrowingForTheRowsKeepsTheHeaderBlock)
{
    CFileMappingDib dib;
    ASSERT_TRUE(dib.Create(sizeof(BITMAPINFOHEADER), 2, 2, 8, 2, BI_RGB, 0));
    // RGBQUAD stores blue, green, red, so the 2 checked after growing is the green value.
    const_cast<RGBQUAD*>(dib.GetColorTable())[1] = RGBQUAD{1, 2, 3, 0};
    // A larger picture in the same header: the rows no longer fit.
    dib.GetHeader()->biWidth = 300;
    const UINT64 before = dib.GetMappingSize();
    // The rows now take 300 * 2 = 600 bytes instead of 8. The mapping has to be enlarged, and both
    // the changed width and the table entry must survive that.
    ASSERT_TRUE(dib.CreateBits());
    EXPECT_GT(dib.GetMappingSize(), before);
    EXPECT_EQ(dib.GetWidth(), 300);
    EXPECT_EQ(dib.GetColorTable()[1].rgbGreen, 2);
    // The table has only the two entries asked for, 8 bytes, so the rows begin 48 bytes behind the
    // header.
    EXPECT_EQ(dib.GetBits(), reinterpret_cast<BYTE*>(dib.GetHeader()) + 40 + 8);
    std::memset(dib.GetBits(), 0x5A, dib.GetImageSize());
}

}  // namespace

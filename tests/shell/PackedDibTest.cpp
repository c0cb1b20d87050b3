/*
 * Checks packed DIBs, global memory blocks that hold the header, colour table and pixel rows in
 * one piece. BuildPackedDib makes such a block from an image, and BuildBlock copies its bytes out
 * so that they can be compared at offsets worked out by hand. CreateStreamFromDib goes the other
 * way and puts a BMP file header in front, so that a decoder can read the block. The offsets 40
 * and 124 in the tests are the two header sizes that can be built.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"
#include "shell/PackedDib.h"

#include "DibTestSupport.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace shell_test;

namespace {

// Copies the whole block, so the tests can still read the bytes once the global memory is gone.
std::vector<BYTE> BuildBlock(const CImg& image, DWORD headerSize, bool embedProfile = false, bool keepAlpha = true,
                             COLORREF background = RGB(255, 255, 255))
{
    CGlobalMemory block;
    BuildPackedDib(block, image, headerSize, embedProfile, keepAlpha, background);
    CGlobalLocker locker;
    const auto* data = static_cast<const BYTE*>(locker.Lock(block.Get()));
    return std::vector<BYTE>(data, data + ::GlobalSize(block.Get()));
}

// Also used for blocks with the 40-byte header. The two headers agree in their first 40 bytes, up
// to bV5ClrImportant, and only those fields may be read then. The reference points into the
// vector, which must outlive it.
const BITMAPV5HEADER& HeaderOf(const std::vector<BYTE>& block)
{
    return *reinterpret_cast<const BITMAPV5HEADER*>(block.data());
}

TEST(PackedDibTest, HeadersDescribeTheRows)
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and give 12, 5
    // grey pixels give 8, and 10 pixels of one bit take 2 bytes and give 4. The formats with a
    // colour table have 256 and 2 entries.
    struct Case
    {
        ImgFormat format;
        int width;
        WORD bitCount;
        DWORD stride;
        DWORD colors;
    } cases[] = {
        {ImgFormat::RGB24, 3, 24, 12, 0},
        {ImgFormat::RGBA32, 3, 32, 12, 0},
        {ImgFormat::MONOCHROME, 5, 8, 8, 256},
        {ImgFormat::BINARY, 10, 1, 4, 2},
    };
    for (const Case& c : cases) {
        for (const DWORD headerSize : {kDibInfoHeaderSize, kDibV5HeaderSize}) {
            SCOPED_TRACE(testing::Message() << ImgFormatToString(c.format) << " header " << headerSize);
            auto image = std::make_shared<CImg>(c.format, c.width, 2);
            image->AllocBits();
            // Makes the RGBA32 image fully opaque, so it too is written as BI_RGB; translucent
            // pixels under the long header would give BI_BITFIELDS and masks.
            std::fill(image->m_bits.begin(), image->m_bits.end(), BYTE(0xFF));
            image->m_dpiX = 96;
            image->m_dpiY = 300;
            const std::vector<BYTE> block = BuildBlock(*image, headerSize);
            const BITMAPV5HEADER& header = HeaderOf(block);
            EXPECT_EQ(headerSize, header.bV5Size);
            EXPECT_EQ(c.width, header.bV5Width);
            EXPECT_EQ(2, header.bV5Height);
            EXPECT_EQ(1, header.bV5Planes);
            EXPECT_EQ(c.bitCount, header.bV5BitCount);
            EXPECT_EQ(static_cast<DWORD>(BI_RGB), header.bV5Compression);
            EXPECT_EQ(2 * c.stride, header.bV5SizeImage);
            // Dots per inch become pixels per metre, cut to an integer: 96 / 0.0254 = 3779.5 gives
            // 3779, and 300 / 0.0254 = 11811.02 gives 11811.
            EXPECT_EQ(3779, header.bV5XPelsPerMeter);
            EXPECT_EQ(11811, header.bV5YPelsPerMeter);
            EXPECT_EQ(c.colors, header.bV5ClrUsed);
            EXPECT_EQ(c.colors, header.bV5ClrImportant);
            // The grey image with the short header takes 40 + 4 x 256 + 2 x 8 = 1080 bytes.
            EXPECT_EQ(headerSize + 4 * c.colors + 2 * c.stride, block.size());
            // Only the long header has these fields; at their offsets a 40-byte block holds
            // colours or pixels. Joined with "or", they are 0 only if all four are.
            if (headerSize == kDibV5HeaderSize) {
                EXPECT_EQ(0u, header.bV5RedMask | header.bV5AlphaMask | header.bV5CSType | header.bV5ProfileSize);
            }
        }
    }
}

TEST(PackedDibTest, RowsGoBottomUpAfterTheColourTable)
{
    // 2 x 2 grey image: top row 10 20, bottom row 30 40.
    const auto grey = MakeImg(ImgFormat::MONOCHROME, 2, 2, {10, 20, 30, 40});
    const std::vector<BYTE> block = BuildBlock(*grey, kDibInfoHeaderSize);
    const BYTE* table = block.data() + 40;
    // Grey value i has the entry i, i, i, 0. The last one, 255, starts at 255 x 4 = 1020, and the
    // rows follow at 1024.
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0, 0, 1, 1, 1, 0}), std::vector<BYTE>(table, table + 8));
    EXPECT_EQ((std::vector<BYTE>{255, 255, 255, 0}), std::vector<BYTE>(table + 1020, table + 1024));
    const BYTE* rows = table + 1024;
    // A positive height means that the bottom row comes first. Each row of 2 bytes is filled up
    // with two zeros.
    EXPECT_EQ((std::vector<BYTE>{30, 40, 0, 0, 10, 20, 0, 0}), std::vector<BYTE>(rows, rows + 8));

    // Ten one-bit pixels take 2 bytes, which are copied as they are. Before them stand black and
    // white, 8 bytes of colour table, and behind them 2 bytes of padding.
    const auto binary = MakeImg(ImgFormat::BINARY, 10, 1, {0xA5, 0xC0});
    const std::vector<BYTE> bits = BuildBlock(*binary, kDibV5HeaderSize);
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0, 0, 255, 255, 255, 0, 0xA5, 0xC0, 0, 0}),
              std::vector<BYTE>(bits.begin() + 124, bits.end()));
}

TEST(PackedDibTest, TranslucentImagesKeepAlphaOnlyWithMasks)
{
    // One opaque and one half-transparent pixel (B, G, R, A).
    const auto image = MakeImg(ImgFormat::RGBA32, 2, 1, {10, 20, 30, 255, 200, 100, 0, 128});
    // The long header can describe the alpha channel by a mask, so the pixels are stored untouched
    // and the background plays no part.
    const std::vector<BYTE> v5 = BuildBlock(*image, kDibV5HeaderSize, false, true, RGB(255, 255, 255));
    const BITMAPV5HEADER& header = HeaderOf(v5);
    EXPECT_EQ(static_cast<DWORD>(BI_BITFIELDS), header.bV5Compression);
    EXPECT_EQ(0x00FF0000u, header.bV5RedMask);
    EXPECT_EQ(0x0000FF00u, header.bV5GreenMask);
    EXPECT_EQ(0x000000FFu, header.bV5BlueMask);
    EXPECT_EQ(0xFF000000u, header.bV5AlphaMask);
    EXPECT_EQ((std::vector<BYTE>{10, 20, 30, 255, 200, 100, 0, 128}), std::vector<BYTE>(v5.begin() + 124, v5.end()));

    // a x c / 255 + (255 - a) x b / 255 over the background (blue 0x40, green 0x80, red 0xFF).
    const std::vector<BYTE> dib = BuildBlock(*image, kDibInfoHeaderSize, false, true, RGB(0xFF, 0x80, 0x40));
    EXPECT_EQ(static_cast<DWORD>(BI_RGB), HeaderOf(dib).bV5Compression);
    // Each product is divided and cut before the sum: blue is 100 + 31 = 131, green 50 + 63 = 113
    // and red 0 + 127 = 127. One division at the end would give 132 for blue. The opaque pixel
    // keeps its colour.
    const BYTE flat[] = {static_cast<BYTE>(128 * 200 / 255 + 127 * 0x40 / 255),
                         static_cast<BYTE>(128 * 100 / 255 + 127 * 0x80 / 255),
                         static_cast<BYTE>(0 + 127 * 0xFF / 255), 255};
    EXPECT_EQ((std::vector<BYTE>{10, 20, 30, 255, flat[0], flat[1], flat[2], flat[3]}),
              std::vector<BYTE>(dib.begin() + 40, dib.end()));

    // With keepAlpha off the long header gets flattened pixels too: the last byte, the alpha of
    // the second pixel, is 255 and no longer 128.
    const std::vector<BYTE> flattenedV5 = BuildBlock(*image, kDibV5HeaderSize, false, false, RGB(0xFF, 0x80, 0x40));
    EXPECT_EQ(255, flattenedV5.back());
}

TEST(PackedDibTest, AProfileIsEmbeddedBehindTheRowsOnRequest)
{
    const auto image = MakeImg(ImgFormat::RGB24, 1, 1, {1, 2, 3});
    image->m_cc = std::make_shared<CColorContext>();
    const BYTE profile[] = {'i', 'c', 'c', '!', 0x7F};
    image->m_cc->SetProfileBytes(profile, sizeof(profile));

    const std::vector<BYTE> embedded = BuildBlock(*image, kDibV5HeaderSize, true);
    const BITMAPV5HEADER& header = HeaderOf(embedded);
    EXPECT_EQ(0x4D424544u, header.bV5CSType);
    // The offset counts from the start of the header. The single row has 3 bytes and one of
    // padding, so the profile starts at 124 + 4 = 128.
    EXPECT_EQ(124u + 4, header.bV5ProfileData);
    EXPECT_EQ(5u, header.bV5ProfileSize);
    EXPECT_EQ(std::vector<BYTE>(profile, profile + 5), std::vector<BYTE>(embedded.begin() + 128, embedded.end()));

    // Without the request no profile is added. The 40-byte header has no fields to point to one,
    // so there the request changes nothing.
    EXPECT_EQ(124u + 4, BuildBlock(*image, kDibV5HeaderSize, false).size());
    EXPECT_EQ(40u + 4, BuildBlock(*image, kDibInfoHeaderSize, true).size());
}

TEST(PackedDibTest, UnsupportedImagesAndHeadersAreRefused)
{
    // Four causes end in the same message: a format that is not supported, a width of 0, an image
    // whose bits were not allocated, and a header size other than 40 or 124. The last case uses a
    // good image, so the header size alone can be the cause.
    const auto cmyk = std::make_shared<CImg>(ImgFormat::CMYK32, 2, 2);
    cmyk->AllocBits();
    const auto empty = std::make_shared<CImg>(ImgFormat::RGB24, 0, 2);
    const auto noPixels = std::make_shared<CImg>(ImgFormat::RGB24, 2, 2);
    const auto rgb = MakeImg(ImgFormat::RGB24, 1, 1, {1, 2, 3});
    CGlobalMemory block;
    EXPECT_EQ(IDS_UNSUPPORTED_IMAGE_FORMAT,
              ThrownId([&] { BuildPackedDib(block, *cmyk, kDibV5HeaderSize, false, true, 0); }));
    EXPECT_EQ(IDS_UNSUPPORTED_IMAGE_FORMAT,
              ThrownId([&] { BuildPackedDib(block, *empty, kDibV5HeaderSize, false, true, 0); }));
    EXPECT_EQ(IDS_UNSUPPORTED_IMAGE_FORMAT,
              ThrownId([&] { BuildPackedDib(block, *noPixels, kDibV5HeaderSize, false, true, 0); }));
    EXPECT_EQ(IDS_UNSUPPORTED_IMAGE_FORMAT, ThrownId([&] { BuildPackedDib(block, *rgb, 108, false, true, 0); }));
}

TEST(PackedDibTest, BlocksBecomeBmpStreamsThatDecode)
{
    // Top row red, blue; bottom row green, white (B, G, R, A).
    const auto image = MakeImg(ImgFormat::RGBA32, 2, 2,
                               {0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 255, 255});
    // The decoded image must have the rows in their original order, although the block stores them
    // bottom up. All alpha values are 255, so the short header loses nothing either.
    for (const DWORD headerSize : {kDibInfoHeaderSize, kDibV5HeaderSize}) {
        SCOPED_TRACE(testing::Message() << "header " << headerSize);
        CGlobalMemory block;
        BuildPackedDib(block, *image, headerSize, false, true, 0);
        ATL::CComPtr<IStream> stream;
        CreateStreamFromDib(stream, block.Get());
        const DecodedImage decoded = DecodeBgra(stream);
        EXPECT_EQ(2u, decoded.width);
        EXPECT_EQ(2u, decoded.height);
        const std::vector<BYTE> expected(image->m_bits.begin(), image->m_bits.end());
        EXPECT_EQ(expected, decoded.bgra);
    }
}

// The CF_DIB Windows makes of a 32-bit CF_DIBV5 with masks (and screen
// captures): a 40-byte header followed by its three masks, which Wine never
// makes. The rows start behind the masks.
TEST(PackedDibTest, AFortyByteHeaderWithMasksDecodes)
{
    const DWORD masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    // Red, then blue (B, G, R, unused).
    const BYTE pixels[] = {0, 0, 255, 0, 255, 0, 0, 0};
    // 40 bytes of header, 12 of masks and 8 of pixels. The header's size field stays 40 and does
    // not count the masks.
    std::vector<BYTE> bytes(kDibInfoHeaderSize + sizeof(masks) + sizeof(pixels));
    const BITMAPINFOHEADER header{kDibInfoHeaderSize, 2, 1, 1, 32, BI_BITFIELDS, sizeof(pixels), 0, 0, 0, 0};
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + kDibInfoHeaderSize, masks, sizeof(masks));
    std::memcpy(bytes.data() + kDibInfoHeaderSize + sizeof(masks), pixels, sizeof(pixels));
    CGlobalMemory block;
    ASSERT_TRUE(block.Alloc(bytes.size(), GMEM_MOVEABLE));
    // A movable block is known by a handle, so it must be locked to get at its memory.
    std::memcpy(::GlobalLock(block.Get()), bytes.data(), bytes.size());
    ::GlobalUnlock(block.Get());

    ATL::CComPtr<IStream> stream;
    CreateStreamFromDib(stream, block.Get());
    const DecodedImage decoded = DecodeBgra(stream);
    ASSERT_EQ(2u, decoded.width);
    ASSERT_EQ(1u, decoded.height);
    // The fourth byte of each pixel is 0 in the block but decodes as 255, because no mask declares
    // it as alpha. Rows read from right behind the header would show the masks as pixels.
    EXPECT_EQ((std::vector<BYTE>{0, 0, 255, 255, 255, 0, 0, 255}), decoded.bgra);
}

TEST(PackedDibTest, StreamsAcceptOtherHeaderSizesAndRefuseShortBlocks)
{
    // A 52-byte header with its three masks, one 32-bit pixel.
    std::vector<BYTE> bytes(56);
    // Here the size field does cover the masks: they fill bytes 40 to 51 inside the header, and
    // the pixel follows at 52.
    auto& header = *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
    header = BITMAPINFOHEADER{52, 1, 1, 1, 32, BI_BITFIELDS, 4, 0, 0, 0, 0};
    const DWORD masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    std::memcpy(bytes.data() + 40, masks, sizeof(masks));
    const BYTE pixel[] = {0x11, 0x22, 0x33, 0};
    std::memcpy(bytes.data() + 52, pixel, 4);
    CGlobalMemory block;
    block.Alloc(bytes.size(), GMEM_MOVEABLE);
    std::memcpy(::GlobalLock(block.Get()), bytes.data(), bytes.size());
    ::GlobalUnlock(block.Get());

    ATL::CComPtr<IStream> stream;
    CreateStreamFromDib(stream, block.Get());
    BITMAPFILEHEADER file{};
    ULONG read = 0;
    ASSERT_EQ(S_OK, stream->Read(&file, sizeof(file), &read));
    EXPECT_EQ(0x4D42, file.bfType);
    EXPECT_EQ(14u + 56, file.bfSize);
    // The 14 bytes of the file header and the 52 of the DIB header lead straight to the pixel.
    // Counting the masks once more would point 12 bytes too far, past the end of the data.
    EXPECT_EQ(14u + 52, file.bfOffBits);

    // A block of 39 bytes cannot hold even the 40-byte header. One of 51 bytes can, but not the 52
    // that its size field claims.
    for (const size_t size : {size_t(39), size_t(51)}) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        CGlobalMemory shortBlock;
        shortBlock.Alloc(size, GMEM_MOVEABLE | GMEM_ZEROINIT);
        // At most 40 bytes are copied, so the 51-byte block keeps the claimed size of 52 while the
        // bytes behind it stay zero.
        std::memcpy(::GlobalLock(shortBlock.Get()), bytes.data(), std::min<size_t>(size, 40));
        ::GlobalUnlock(shortBlock.Get());
        EXPECT_EQ(IDS_BAD_CLIPBOARD_DATA_SIZE, ThrownId([&] { CreateStreamFromDib(stream, shortBlock.Get()); }));
    }
}

}  // namespace

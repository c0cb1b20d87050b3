#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"

#include "imaging/DecodeArena.h"
#include "imaging/IjgSource.h"
#include "imaging/ReadBufferStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fvt_test::CJpegOptions;
using fvt_test::MemoryStream;
using fvt_test::WriteJpeg;

constexpr size_t kMiB = 1024 * 1024;

BYTE CoefficientNoise(int x, int y, int c)
{
    return static_cast<BYTE>((x * 73 + y * 151 + c * 29) * 2654435761u >> 24);
}

TEST(DecodeArena, ABlockGivenBackServesTheNextImage)
{
    CDecodeArenas arenas;
    const CDecodeArenaScope scope(&arenas);
    void* first = TakeArenaBlock(kMiB);
    ASSERT_NE(first, nullptr);
    GiveArenaBlock(first);
    EXPECT_GE(arenas.GetKeptBytes(), kMiB);
    void* again = TakeArenaBlock(kMiB - 100);
    EXPECT_EQ(again, first);
    GiveArenaBlock(again);
    arenas.Clear();
    EXPECT_EQ(arenas.GetKeptBytes(), 0u);
}

// A progressive image's coefficient blocks, then a small image's request:
// the small one takes none of them, and what stays kept beside it never
// exceeds what the large image needed at once; the largest block stays for
// the next large image.
TEST(DecodeArena, KeptBlocksNeverLiftTheSetAboveTheMostItsTasksNeeded)
{
    CDecodeArenas arenas;
    const CDecodeArenaScope scope(&arenas);
    void* luma = TakeArenaBlock(4 * kMiB);
    void* blue = TakeArenaBlock(2 * kMiB);
    void* red = TakeArenaBlock(2 * kMiB);
    ASSERT_TRUE(luma && blue && red);
    for (void* block : {luma, blue, red})
        GiveArenaBlock(block);
    const size_t need = arenas.GetKeptBytes();
    EXPECT_GE(need, 8 * kMiB);

    void* small = TakeArenaBlock(256 * 1024);
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, luma);
    EXPECT_LE(arenas.GetKeptBytes() + 256 * 1024, need);
    GiveArenaBlock(small);
    EXPECT_LE(arenas.GetKeptBytes(), need);

    void* next = TakeArenaBlock(4 * kMiB);
    EXPECT_EQ(next, luma);
    GiveArenaBlock(next);
}

TEST(DecodeArena, ALargerImageReplacesTheBlockItOutgrew)
{
    CDecodeArenas arenas;
    const CDecodeArenaScope scope(&arenas);
    GiveArenaBlock(TakeArenaBlock(kMiB));
    void* larger = TakeArenaBlock(2 * kMiB);
    GiveArenaBlock(larger);
    const size_t kept = arenas.GetKeptBytes();
    EXPECT_GE(kept, 2 * kMiB);
    EXPECT_LT(kept, 3 * kMiB);
    // The grown block now serves the smaller size too.
    EXPECT_EQ(TakeArenaBlock(kMiB), larger);
}

TEST(DecodeArena, WithoutASetNothingIsKept)
{
    CDecodeArenas arenas;
    void* block = TakeArenaBlock(kMiB);
    {
        const CDecodeArenaScope scope(&arenas);
        EXPECT_EQ(GetThreadArenas(), &arenas);
        {
            const CDecodeArenaScope none(nullptr);
            EXPECT_EQ(GetThreadArenas(), nullptr);
            GiveArenaBlock(block);
        }
        EXPECT_EQ(GetThreadArenas(), &arenas);
    }
    EXPECT_EQ(arenas.GetKeptBytes(), 0u);
}

// libjpeg takes a progressive JPEG's coefficients from the set, and a
// decode over blocks an earlier one left behind gives the same pixels as one
// over new memory.
TEST(DecodeArena, AProgressiveJpegDecodesAlikeOverKeptBlocks)
{
    CJpegOptions options;
    options.width = 320;
    options.height = 240;
    options.progressive = true;
    const std::string jpeg = WriteJpeg(options, &CoefficientNoise);
    const std::string other = WriteJpeg(options, [](int x, int y, int c) { return CoefficientNoise(y, x, 2 - c); });
    const auto decode = [](const std::string& bytes) {
        ATL::CComPtr<IWICBitmapSource> source;
        wic::CreateIjgSource(MemoryStream(bytes), 0, source);
        std::vector<BYTE> pixels(320 * 240 * 4);
        EXPECT_HRESULT_SUCCEEDED(source->CopyPixels(nullptr, 320 * 4, static_cast<UINT>(pixels.size()), pixels.data()));
        return pixels;
    };
    const std::vector<BYTE> fresh = decode(jpeg);
    CDecodeArenas arenas;
    const CDecodeArenaScope scope(&arenas);
    EXPECT_TRUE(decode(jpeg) == fresh);
    EXPECT_GT(arenas.GetKeptBytes(), 0u);
    // Another picture in between leaves its coefficients in the blocks.
    decode(other);
    EXPECT_TRUE(decode(jpeg) == fresh);
}

TEST(DecodeArena, AReadBufferNoStreamHoldsServesTheNextFile)
{
    CDecodeArenas arenas;
    const CDecodeArenaScope scope(&arenas);
    std::shared_ptr<CReadBuffer> first = TakeReadBuffer(kMiB);
    const BYTE* bytes = first->bytes.get();
    // Still held: the next file gets a buffer of its own.
    const std::shared_ptr<CReadBuffer> other = TakeReadBuffer(kMiB / 2);
    EXPECT_NE(other->bytes.get(), bytes);
    first.reset();
    const std::shared_ptr<CReadBuffer> again = TakeReadBuffer(kMiB / 2);
    EXPECT_EQ(again->bytes.get(), bytes);
    EXPECT_EQ(again->size, kMiB / 2);
}

// A larger file than the kept buffer holds: the kept one is freed before the
// larger is made, not beside it.
TEST(DecodeArena, AnOutgrownReadBufferGoesBeforeTheLargerOneIsMade)
{
    CDecodeArenas arenas;
    const CDecodeArenaScope scope(&arenas);
    TakeReadBuffer(kMiB).reset();
    ASSERT_GE(arenas.GetKeptBytes(), kMiB);
    EXPECT_EQ(arenas.FindReadBuffer(2 * kMiB), nullptr);
    EXPECT_EQ(arenas.GetKeptBytes(), 0u);
    TakeReadBuffer(2 * kMiB).reset();
    EXPECT_GE(arenas.GetKeptBytes(), 2 * kMiB);
    EXPECT_LT(arenas.GetKeptBytes(), 3 * kMiB);
}

}  // namespace

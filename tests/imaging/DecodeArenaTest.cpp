#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"

#include "imaging/DecodeArena.h"
#include "imaging/IjgSource.h"
#include "imaging/ReadBufferStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <thread>
#include <vector>

namespace {

using fvt_test::CJpegOptions;
using fvt_test::MemoryStream;
using fvt_test::ProgressiveOptions;
using fvt_test::WriteJpeg;

constexpr size_t kMiB = 1024 * 1024;

BYTE CoefficientNoise(int x, int y, int c)
{
    return static_cast<BYTE>((x * 73 + y * 151 + c * 29) * 2654435761u >> 24);
}

// One task's blocks, taken and given back inside its scope, as a decode does.
std::vector<void*> RunTask(CDecodeArenas& arenas, std::initializer_list<size_t> sizes)
{
    const CDecodeArenaScope scope(&arenas);
    std::vector<void*> blocks;
    for (size_t size : sizes)
        blocks.push_back(TakeArenaBlock(size));
    for (void* block : blocks)
        GiveArenaBlock(block);
    return blocks;
}

// The bytes from the lowest block to the end of the highest one.
size_t Extent(const std::vector<void*>& blocks, std::initializer_list<size_t> sizes)
{
    const auto* low = static_cast<const unsigned char*>(blocks.front());
    const unsigned char* high = low;
    auto size = sizes.begin();
    for (void* block : blocks) {
        const auto* bytes = static_cast<const unsigned char*>(block);
        low = std::min(low, bytes);
        high = std::max(high, bytes + *size++);
    }
    return static_cast<size_t>(high - low);
}

// Images of other shapes than the first, in any order, all fit in what the
// largest left behind: the set neither grows nor gives anything up, and each
// image's blocks lie side by side in it.
TEST(DecodeArena, ImagesOfEveryShapeFitWhatTheLargestLeft)
{
    CDecodeArenas arenas;
    RunTask(arenas, {8 * kMiB, 2 * kMiB, 2 * kMiB});
    const size_t kept = arenas.GetKeptBytes();
    EXPECT_GE(kept, 12 * kMiB);
    EXPECT_LT(kept, 14 * kMiB);
    const struct
    {
        std::initializer_list<size_t> sizes;
    } images[] = {
        {{1 * kMiB, 3 * kMiB, 3 * kMiB, 3 * kMiB}},
        {{256 * 1024, 11 * kMiB}},
        {{65591, 65591, 65591, 6 * kMiB, 5 * kMiB}},
        {{8 * kMiB, 2 * kMiB, 2 * kMiB}},
    };
    for (const auto& image : images) {
        const std::vector<void*> blocks = RunTask(arenas, image.sizes);
        for (void* block : blocks)
            ASSERT_NE(block, nullptr);
        EXPECT_LE(Extent(blocks, image.sizes), kept);
        EXPECT_EQ(arenas.GetKeptBytes(), kept);
    }
    arenas.Clear();
    EXPECT_EQ(arenas.GetKeptBytes(), 0u);
}

// A larger image than any before grows the task's slab to its own need, not
// to the sum of both.
TEST(DecodeArena, ALargerImageGrowsTheSlabToItsNeed)
{
    CDecodeArenas arenas;
    RunTask(arenas, {2 * kMiB});
    RunTask(arenas, {6 * kMiB, kMiB});
    EXPECT_GE(arenas.GetKeptBytes(), 7 * kMiB);
    EXPECT_LT(arenas.GetKeptBytes(), 8 * kMiB);
    // Within one task too: once every block is back, the slab starts over.
    const CDecodeArenaScope scope(&arenas);
    for (int image = 0; image < 3; ++image) {
        void* block = TakeArenaBlock(7 * kMiB);
        ASSERT_NE(block, nullptr);
        static_cast<unsigned char*>(block)[7 * kMiB - 1] = 1;
        GiveArenaBlock(block);
    }
    EXPECT_EQ(arenas.GetKeptBytes(), 0u);
}

// Tasks at once each have a slab; a block that outlives its task is freed
// when given back, and its slab with it, rather than kept.
TEST(DecodeArena, ConcurrentTasksKeepASlabEachAndLateBlocksAreFreed)
{
    CDecodeArenas arenas;
    void* late = nullptr;
    {
        const CDecodeArenaScope first(&arenas);
        GiveArenaBlock(TakeArenaBlock(2 * kMiB));
        std::thread([&] { RunTask(arenas, {3 * kMiB}); }).join();
        EXPECT_GE(arenas.GetKeptBytes(), 3 * kMiB);
        late = TakeArenaBlock(kMiB);
        ASSERT_NE(late, nullptr);
    }
    EXPECT_LT(arenas.GetKeptBytes(), 4 * kMiB);
    std::thread([&] { GiveArenaBlock(late); }).join();
    EXPECT_LT(arenas.GetKeptBytes(), 4 * kMiB);
    const std::vector<void*> next = RunTask(arenas, {3 * kMiB});
    EXPECT_LT(arenas.GetKeptBytes(), 4 * kMiB);
}

// A task that says what it needs takes the slab that fits: a small image
// leaves the large slab kept for a large one, which then needs no new pages.
TEST(DecodeArena, APlannedTaskTakesTheSlabThatFitsIt)
{
    CDecodeArenas arenas;
    {
        const CDecodeArenaScope large(&arenas);
        GiveArenaBlock(TakeArenaBlock(8 * kMiB));
        RunTask(arenas, {kMiB});
    }
    const size_t kept = arenas.GetKeptBytes();
    ASSERT_GE(kept, 9 * kMiB);
    {
        const CDecodeArenaScope small(&arenas);
        PlanArenaBlocks(0);
        GiveArenaBlock(TakeArenaBlock(kMiB));
        EXPECT_GE(arenas.GetKeptBytes(), 8 * kMiB);
        const CDecodeArenaScope big(&arenas);
        PlanArenaBlocks(6 * kMiB);
        void* block = TakeArenaBlock(6 * kMiB);
        ASSERT_NE(block, nullptr);
        GiveArenaBlock(block);
    }
    EXPECT_EQ(arenas.GetKeptBytes(), kept);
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
    const CJpegOptions options = ProgressiveOptions(320, 240);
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
    const auto decodeInTask = [&](const std::string& bytes) {
        const CDecodeArenaScope scope(&arenas);
        return decode(bytes);
    };
    EXPECT_TRUE(decodeInTask(jpeg) == fresh);
    EXPECT_GT(arenas.GetKeptBytes(), 0u);
    // Another picture in between leaves its coefficients in the slab.
    decodeInTask(other);
    EXPECT_TRUE(decodeInTask(jpeg) == fresh);
    const CDecodeArenaScope scope(&arenas);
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

// A frame larger than every kept buffer: the largest of those below it is
// freed, as the new one will be kept in its place; the smaller stay.
TEST(DecodeArena, AnOutgrownFrameBufferGoesBeforeTheLargerOneIsMade)
{
    CDecodeArenas arenas;
    for (const size_t size : {kMiB / 4, kMiB}) {
        std::vector<unsigned char> bits(size);
        arenas.KeepFrameBuffer(bits);
    }
    std::vector<unsigned char> taken;
    EXPECT_FALSE(arenas.TakeFrameBuffer(2 * kMiB, taken));
    EXPECT_EQ(arenas.GetKeptBytes(), kMiB / 4);
    EXPECT_TRUE(arenas.TakeFrameBuffer(kMiB / 8, taken));
    EXPECT_EQ(taken.capacity(), kMiB / 4);
}

}  // namespace

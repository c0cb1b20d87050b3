/*
 * Tests the owner of a global memory block and the lock holder used with it.
 */
#include "imaging/GlobalMemory.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalMemory, DetachHandsTheBlockOver)
{
    CGlobalMemory memory;
    ASSERT_TRUE(memory.Alloc(16, GMEM_MOVEABLE));
    // Detach empties the owner, so the caller has to free the block.
    HGLOBAL block = memory.Detach();
    EXPECT_EQ(memory.Get(), nullptr);
    EXPECT_EQ(::GlobalSize(block), 16u);
    EXPECT_EQ(::GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FailedAllocationStillFreesTheOldBlock)
{
    CGlobalMemory memory;
    ASSERT_TRUE(memory.Alloc(16, GMEM_MOVEABLE));
    // Nearly the whole address range is requested, which can't be granted. The old block is given
    // up even so.
    EXPECT_FALSE(memory.Alloc(~SIZE_T{0} - 4096, GMEM_MOVEABLE));
    EXPECT_EQ(memory.Get(), nullptr);
}

TEST(GlobalMemory, LockerHoldsOnlyWhatItLocked)
{
    CGlobalMemory memory;
    ASSERT_TRUE(memory.Alloc(8, GMEM_MOVEABLE));
    {
        CGlobalLocker locker;
        void* pointer = nullptr;
        ASSERT_TRUE(locker.Lock(memory.Get(), &pointer));
        EXPECT_NE(pointer, nullptr);
        EXPECT_EQ(locker.Get(), memory.Get());
        // Locking null releases the earlier lock and forgets its block, leaving the destructor
        // nothing to unlock.
        EXPECT_EQ(locker.Lock(nullptr), nullptr);
        EXPECT_EQ(locker.Get(), nullptr);
    }
    // Every lock was released: the block's lock count is 0 again.
    EXPECT_EQ(::GlobalFlags(memory.Get()) & GMEM_LOCKCOUNT, 0u);
}

}  // namespace

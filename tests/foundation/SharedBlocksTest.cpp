/*
 * Checks an allocator that hands out shared pointers to objects built together in blocks. Static
 * counters in the element type record construction and destruction, and counting distinct owners
 * shows how many blocks stand behind the pointers. Each test resets the counter it reads, because
 * the counters are shared by the whole program.
 */
#include "foundation/SharedBlocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Counts the objects made and gone.
struct CCounted
{
    CCounted() { ++made; }
    CCounted(const CCounted&) = delete;
    CCounted& operator=(const CCounted&) = delete;
    ~CCounted() { ++gone; }

    static inline int made = 0;
    static inline int gone = 0;
};

// owner_less compares control blocks instead of addresses, so pointers into one block count as one
// owner however many objects they name.
size_t OwnersOf(const std::vector<std::shared_ptr<CCounted>>& objects)
{
    return std::set<std::shared_ptr<CCounted>, std::owner_less<>>(objects.begin(), objects.end()).size();
}

}  // namespace

TEST(SharedBlocksTest, BlocksHoldWhatWasExpectedAndNoMore)
{
    struct CCase
    {
        const char* name;
        size_t expected;
        int asked;
        int made;
        size_t owners;
    } const cases[] = {
        {"a short list takes a block of its own length", 3, 3, 3, 1},
        {"a long one blocks of 1024 and the rest", 2500, 2500, 2500, 3},
        {"beyond the count expected, blocks of one", 2, 4, 4, 3},
        {"nothing expected", 0, 2, 2, 2},
    };
    // For 2500 expected, the blocks are 1024 + 1024 + 452, hence three owners. With 2 expected and
    // 4 asked for, one block of 2 is followed by two single blocks, again three.
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCounted::made = 0;
        std::vector<std::shared_ptr<CCounted>> objects;
        CSharedBlocks<CCounted> blocks(c.expected);
        for (int i = 0; i < c.asked; ++i)
            objects.push_back(blocks.Make());

        EXPECT_EQ(CCounted::made, c.made);
        EXPECT_EQ(OwnersOf(objects), c.owners);
        // The plain set compares addresses, so equal sizes mean that no object was handed out
        // twice.
        EXPECT_EQ(std::set<std::shared_ptr<CCounted>>(objects.begin(), objects.end()).size(), objects.size());
    }
}

TEST(SharedBlocksTest, ABlockLastsAsLongAsAnyOfItsObjects)
{
    CCounted::gone = 0;
    std::shared_ptr<CCounted> kept;
    {
        CSharedBlocks<CCounted> blocks(3);
        const std::shared_ptr<CCounted> first = blocks.Make();
        kept = blocks.Make();
        blocks.Make();
    }
    // The first and third pointers are gone, yet nothing is destroyed: the one kept holds the
    // whole block of three.
    EXPECT_EQ(CCounted::gone, 0);
    kept.reset();
    EXPECT_EQ(CCounted::gone, 3);
}

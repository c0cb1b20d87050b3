/*
 * Tests the list class on synthetic items, so no shell folder is involved. An item is a 2-byte
 * count, which includes itself, followed by its payload; a zero count ends the list. MakeList lays
 * out such blocks and Bytes reads them back for whole-block comparison. Much of the checking
 * concerns the difference between a null list, which has no block, and an empty one, which has a
 * block with just the terminator. Pointer comparisons show where a block is copied, handed over or
 * changed in place.
 */
#include "shell/ItemIDList.h"

#include "foundation/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

using Items = std::vector<std::vector<BYTE>>;

// A list of synthetic items, each with the given payload after its count.
CItemIDList MakeList(const Items& items)
{
    // Starts with the terminator's 2 bytes: payloads {1} and {2, 3} give 2 + 3 + 4 = 9.
    size_t size = sizeof(USHORT);
    for (const auto& payload : items)
        size += sizeof(USHORT) + payload.size();
    CItemIDList list;
    list.Allocate(size);
    BYTE* at = reinterpret_cast<BYTE*>(list.Get());
    for (const auto& payload : items) {
        const USHORT count = static_cast<USHORT>(sizeof(USHORT) + payload.size());
        std::memcpy(at, &count, sizeof(count));
        std::memcpy(at + sizeof(count), payload.data(), payload.size());
        at += count;
    }
    // The loop stops at the terminator without writing it, so the block must come with zeros
    // there.
    return list;
}

// Includes the terminator, so comparing two results also compares how the lists end. A null list
// has size 0 and gives an empty vector.
std::vector<BYTE> Bytes(const CItemIDListHandle& list)
{
    const BYTE* at = reinterpret_cast<const BYTE*>(list.Get());
    return std::vector<BYTE>(at, at + list.GetSize());
}

// One row of expected measurements. The parent size is the offset of the last item and leaves out
// a terminator, so it is 0 both for a single item and for no items.
struct ShapeCase
{
    const char* name;
    bool null;
    Items items;
    UINT count;
    size_t size;
    size_t parentSize;
    bool singleItem;
};

TEST(ItemIDListTest, ReadsTheShapeOfNullEmptyAndLongerLists)
{
    const ShapeCase cases[] = {
        {"null", true, {}, 0, 0, 0, false},
        {"empty", false, {}, 0, 2, 0, false},
        {"one item", false, {{1, 2, 3}}, 1, 7, 0, true},
        {"two items", false, {{1}, {2, 3}}, 2, 9, 3, false},
        {"three items", false, {{1}, {2}, {3, 4, 5, 6}}, 3, 14, 6, false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CItemIDList list = c.null ? CItemIDList() : MakeList(c.items);
        EXPECT_EQ(c.null, list.IsNull());
        EXPECT_EQ(!c.null && c.items.empty(), list.IsEmpty());
        EXPECT_EQ(c.count, list.GetItemCount());
        EXPECT_EQ(c.size, list.GetSize());
        EXPECT_EQ(c.parentSize, list.GetParentSize());
        EXPECT_EQ(c.singleItem, list.IsSingleItem());
        // Null and empty lists both land here, as neither has an item to point to.
        if (c.items.empty()) {
            EXPECT_EQ(nullptr, list.GetLastItem());
            EXPECT_EQ(nullptr, list.NextItem());
        } else {
            const BYTE* last = reinterpret_cast<const BYTE*>(list.GetLastItem());
            EXPECT_EQ(reinterpret_cast<const BYTE*>(list.Get()) + c.parentSize, last);
            EXPECT_EQ(0, std::memcmp(last + 2, c.items.back().data(), c.items.back().size()));
        }
    }
}

TEST(ItemIDListTest, CopiesAreDeepAndMovesTakeTheBlock)
{
    const CItemIDList original = MakeList({{1, 2}, {3}});
    CItemIDList copy = original;
    // Different addresses with equal bytes prove a deep copy; otherwise both lists would free one
    // block.
    EXPECT_NE(original.Get(), copy.Get());
    EXPECT_EQ(Bytes(original), Bytes(copy));

    LPITEMIDLIST block = copy.Get();
    CItemIDList moved = std::move(copy);
    EXPECT_EQ(block, moved.Get());
    EXPECT_TRUE(copy.IsNull());

    CItemIDList assigned;
    // Assigning a raw pointer copies too and does not take ownership.
    assigned = original.Get();
    EXPECT_NE(original.Get(), assigned.Get());
    EXPECT_EQ(Bytes(original), Bytes(assigned));
}

TEST(ItemIDListTest, AssigningItsOwnBlockLeavesItUntouched)
{
    CItemIDList list = MakeList({{7}, {8}});
    LPITEMIDLIST block = list.Get();
    // The handle shares the list's pointer, so Assign is given the very block it would free. It
    // must notice this and keep the block.
    const CItemIDListHandle view = list;
    list.Assign(view);
    EXPECT_EQ(block, list.Get());
    EXPECT_EQ(2u, list.GetItemCount());
}

TEST(ItemIDListTest, AssigningAPartOfItsOwnBlockCopiesBeforeFreeing)
{
    CItemIDList list = MakeList({{7}, {8, 9}});
    // The source points into the list's own block, at the second item. Freeing the old block first
    // would leave nothing valid to copy.
    list.Assign(list.NextItem());
    EXPECT_EQ(Bytes(MakeList({{8, 9}})), Bytes(list));
}

TEST(ItemIDListTest, AssignBytesKeepsAPrefixAndTerminatesIt)
{
    const CItemIDList source = MakeList({{1}, {2}, {3}});
    CItemIDList prefix;
    // Six bytes cover the first two items of 3 bytes each. The prefix has no terminator of its own
    // in the source, so AssignBytes has to add one, giving 8 bytes.
    prefix.AssignBytes(source, 6);
    EXPECT_EQ(Bytes(MakeList({{1}, {2}})), Bytes(prefix));
}

TEST(ItemIDListTest, AttachDetachFreeAndSetEmpty)
{
    CItemIDList list;
    list.SetEmpty();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(2u, list.GetSize());
    // Detach gives up the block without freeing it, and Attach takes the same block back without a
    // copy. Between the two calls the local pointer is its sole owner.
    LPITEMIDLIST block = list.Detach();
    EXPECT_TRUE(list.IsNull());
    list.Attach(block);
    EXPECT_EQ(block, list.Get());
    list.Free();
    EXPECT_TRUE(list.IsNull());
}

// The null flags are separate because an empty item vector alone could mean either a null list or
// an empty one.
struct CombineCase
{
    const char* name;
    bool firstNull;
    Items first;
    bool secondNull;
    Items second;
    bool resultNull;
    Items result;
};

TEST(ItemIDListTest, CombineJoinsWithOneTerminator)
{
    const CombineCase cases[] = {
        {"null + null", true, {}, true, {}, true, {}},
        {"null + empty", true, {}, false, {}, false, {}},
        {"empty + empty", false, {}, false, {}, false, {}},
        {"list + null", false, {{1}}, true, {}, false, {{1}}},
        {"null + list", true, {}, false, {{1}}, false, {{1}}},
        {"empty + list", false, {}, false, {{1}}, false, {{1}}},
        {"one + two", false, {{1}}, false, {{2, 2}, {3, 3, 3}}, false, {{1}, {2, 2}, {3, 3, 3}}},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CItemIDList first = c.firstNull ? CItemIDList() : MakeList(c.first);
        const CItemIDList second = c.secondNull ? CItemIDList() : MakeList(c.second);
        const CItemIDList result = first.Combine(second);
        ASSERT_EQ(c.resultNull, result.IsNull());
        if (!c.resultNull) {
            EXPECT_EQ(Bytes(MakeList(c.result)), Bytes(result));
        }
    }
    CItemIDList appended = MakeList({{1}});
    appended.Append(MakeList({{2}}));
    EXPECT_EQ(Bytes(MakeList({{1}, {2}})), Bytes(appended));
}

TEST(ItemIDListTest, ClonesTheFirstItemAndCopiesTheParent)
{
    const CItemIDList list = MakeList({{1, 1}, {2}, {3}});
    EXPECT_EQ(Bytes(MakeList({{1, 1}})), Bytes(list.CloneFirstItem()));
    EXPECT_EQ(Bytes(MakeList({{1, 1}, {2}})), Bytes(list.CopyParent()));
    // Removing the only item gives null and not an empty list, the same answer as for lists that
    // have no parent at all. CloneFirstItem differs: for an empty list it gives an empty list.
    EXPECT_TRUE(MakeList({{1}}).CopyParent().IsNull());
    EXPECT_TRUE(MakeList({}).CopyParent().IsNull());
    EXPECT_TRUE(CItemIDList().CopyParent().IsNull());
    const CItemIDList firstOfEmpty = MakeList({}).CloneFirstItem();
    EXPECT_TRUE(firstOfEmpty.IsEmpty());
}

TEST(ItemIDListTest, PopLastItemShortensInPlace)
{
    CItemIDList list = MakeList({{1}, {2, 2}});
    LPITEMIDLIST block = list.Get();
    // The popped item is returned as a list of its own, and the old block is ended where that item
    // began.
    const CItemIDList last = list.PopLastItem();
    EXPECT_EQ(block, list.Get());
    EXPECT_EQ(Bytes(MakeList({{2, 2}})), Bytes(last));
    EXPECT_EQ(Bytes(MakeList({{1}})), Bytes(list));

    const CItemIDList first = list.PopLastItem();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(Bytes(MakeList({{1}})), Bytes(first));

    // Popping an empty list hands its block over to the result and leaves the list null. The next
    // pop finds no block and gives null, so repeated pops go from items to empty to null.
    LPITEMIDLIST emptyBlock = list.Get();
    const CItemIDList former = list.PopLastItem();
    EXPECT_TRUE(list.IsNull());
    EXPECT_EQ(emptyBlock, former.Get());

    EXPECT_TRUE(list.PopLastItem().IsNull());
}

TEST(ItemIDListTest, ComparesFirstItemsPrefixesAndRelativeParts)
{
    const CItemIDList abc = MakeList({{1}, {2}, {3}});
    const CItemIDList ab = MakeList({{1}, {2}});
    const CItemIDList ax = MakeList({{1}, {9}});
    const CItemIDList empty = MakeList({});

    EXPECT_TRUE(IsSameItem(empty, MakeList({})));
    // IsSameItem looks at the first item alone, so lists that differ in the second item still
    // match. The next line compares counts of 3 and 4, which differ although the first payload
    // byte is equal.
    EXPECT_TRUE(IsSameItem(abc, ax));
    EXPECT_FALSE(IsSameItem(MakeList({{1}}), MakeList({{1, 0}})));
    EXPECT_FALSE(IsSameItem(empty, ab));

    EXPECT_TRUE(ab.IsPrefixOf(abc));
    EXPECT_TRUE(abc.IsPrefixOf(abc));
    // An empty list is a prefix of any other here, but a null list is not. A list is also its own
    // prefix.
    EXPECT_TRUE(empty.IsPrefixOf(abc));
    EXPECT_FALSE(abc.IsPrefixOf(ab));
    EXPECT_FALSE(ax.IsPrefixOf(abc));
    EXPECT_FALSE(CItemIDList().IsPrefixOf(abc));

    EXPECT_EQ(Bytes(MakeList({{3}})), Bytes(abc.GetRelative(ab)));
    // The two results without items mean different things: empty says that both lists are the
    // same, null says that the given list is not a prefix.
    const CItemIDList self = abc.GetRelative(abc);
    ASSERT_FALSE(self.IsNull());
    EXPECT_TRUE(self.IsEmpty());
    EXPECT_EQ(Bytes(abc), Bytes(abc.GetRelative(empty)));
    EXPECT_TRUE(ab.GetRelative(abc).IsNull());
    EXPECT_TRUE(abc.GetRelative(ax).IsNull());
    EXPECT_TRUE(abc.GetRelative(CItemIDList()).IsNull());
}

TEST(ItemIDListTest, FormatsCountsAndBytes)
{
    const CItemIDList list = MakeList({{0xAB}, {0x01, 0xF0}});
    // The counts include their own 2 bytes, so payloads of 1 and 2 bytes show as 3 and 4, and the
    // terminator shows as 0.
    EXPECT_EQ(L"(3)(4)(0)", list.FormatCounts());
    EXPECT_EQ(L"(0)", MakeList({}).FormatCounts());
    // Each count appears in memory order, low byte first: 3 becomes 0300. The terminator is left
    // out here, unlike in FormatCounts.
    EXPECT_EQ(L"0300AB/040001F0", list.FormatHex());
    EXPECT_EQ(L"NULL", CItemIDList().FormatHex());

    std::wostringstream out;
    out << CItemIDListHandle();
    EXPECT_EQ(L"NULL", out.str());
}

}  // namespace

/*
 * Checks a queue of memory moves that share one direction and are carried out together on a single
 * buffer. Push takes destination, source and size, and Execute then runs the queue in an order
 * where no move overwrites bytes another has yet to read.
 */
#include "resources/strings/foundation.h"
#include "uikit/dialog_templates/MoveMemory.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numeric>

namespace {

// Each byte holds its own index, so a misplaced byte shows where it came from.
std::array<unsigned char, 48> Numbered()
{
    std::array<unsigned char, 48> buffer{};
    std::iota(buffer.begin(), buffer.end(), static_cast<unsigned char>(0));
    return buffer;
}

}  // namespace

TEST(CMoveMemory, PushKeepsOneDirectionAndIgnoresEmptyMoves)
{
    CMoveMemory moves;
    // A size of zero, or a destination equal to the source, moves nothing and must not fix the
    // direction either.
    moves.Push(8, 4, 0);
    moves.Push(6, 6, 10);
    EXPECT_EQ(moves.GetCount(), 0u);
    EXPECT_EQ(moves.GetDirection(), 0);

    moves.Push(12, 8, 16);
    EXPECT_EQ(moves.GetDirection(), 1);
    moves.Push(40, 36, 4);
    EXPECT_EQ(moves.GetCount(), 2u);

    // The queue already moves upward, so a move from 4 down to 0 is refused and the count stays at
    // 2.
    my::CException err{0};
    InvokeCapturingError(err, [&] { moves.Push(0, 4, 4); });
    EXPECT_EQ(err.m_id, IDS_INTERNAL_ERROR);
    EXPECT_NE(err.m_text.find(L"CMoveMomory::Push inconsistent direction"), std::wstring::npos);
    EXPECT_EQ(moves.GetCount(), 2u);
}

TEST(CMoveMemory, ExecuteOrdersMovesSoNoneOverwritesAnother)
{
    struct Case
    {
        const char* name;
        std::array<size_t, 3> first;
        std::array<size_t, 3> second;
    };
    // The expectation runs the second move and then the first by hand; in the
    // last two cases running them as pushed would corrupt the bytes.
    const Case cases[] = {
        {"up", {14, 12, 8}, {26, 22, 8}},
        {"up into a source", {14, 12, 6}, {22, 18, 8}},
        {"down into a source", {10, 16, 8}, {1, 4, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto buffer = Numbered();
        CMoveMemory moves;
        moves.Push(c.first[0], c.first[1], c.first[2]);
        moves.Push(c.second[0], c.second[1], c.second[2]);
        moves.Execute(buffer.data());

        auto expected = Numbered();
        std::memmove(&expected[c.second[0]], &expected[c.second[1]], c.second[2]);
        std::memmove(&expected[c.first[0]], &expected[c.first[1]], c.first[2]);
        EXPECT_EQ(buffer, expected);
    }
}

TEST(CMoveMemory, ExecuteOnAnEmptyQueueChangesNothing)
{
    auto buffer = Numbered();
    CMoveMemory().Execute(buffer.data());
    EXPECT_EQ(buffer, Numbered());
}

/*
 * Checks how CNinePatch measures its border pieces and draws them around a rectangle. Pieces are
 * assigned through GetPiece, Measure derives the four border widths and rejects pieces that
 * disagree, and Draw then paints the frame. The drawing tests read the target back and probe
 * pixels on both sides of each expected edge, where the clear colour means that nothing was drawn.
 */
#include "GpuFixture.h"
#include "render/textures/NinePatch.h"
#include "resources/strings/render.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::CGpu;
using fvt_test::CGpuTarget;

constexpr uint32_t kMark = 0xFFFF0000, kRest = 0xFF00FF00;

// A piece of w x h whose texel (0, 0), or first column or first row, is the
// mark, so every flip shows where it went.
dx::CTexture Piece(int w, int h, bool column, bool row)
{
    return fvt_test::MakeTexture(w, h, [=](int x, int y) {
        // With both flags set only texel (0, 0) is marked, which is what a corner piece needs to
        // show flips in both directions.
        const bool marked = (column && x == 0 && (!row || y == 0)) || (row && !column && y == 0);
        return marked ? kMark : kRest;
    });
}

TEST(NinePatch, PiecesThatDisagreeRaise)
{
    dx::CNinePatch patch;
    patch.GetPiece(dx::CNinePatch::LEFT) = Piece(10, 4, false, false);
    patch.GetPiece(dx::CNinePatch::TOP_LEFT) = Piece(12, 6, false, false);
    // The left edge is 10 wide and the corner above it 12, and the two share one border column.
    EXPECT_EQ(fvt_test::ThrownId([&] { patch.Measure(); }), IDS_D3D_FRAME_TEXTURE_SIZES_DIFFER);

    patch.GetPiece(dx::CNinePatch::TOP_LEFT) = Piece(10, 6, false, false);
    // Left and right may differ from each other; only pieces on the same side have to agree.
    patch.GetPiece(dx::CNinePatch::RIGHT) = Piece(12, 4, false, false);
    EXPECT_NO_THROW(patch.Measure());
    EXPECT_EQ(patch.GetLeft(), 10);
    EXPECT_EQ(patch.GetRight(), 12);
    // Bottom had nothing and took the top's height.
    EXPECT_EQ(patch.GetTop(), 6);
    EXPECT_EQ(patch.GetBottom(), 6);

    patch.SetMirror(false);
    // The border sizes are results of Measure, so it has to run again after the mirror setting
    // changes.
    patch.Measure();
    EXPECT_EQ(patch.GetBottom(), 0);
}

TEST(NinePatch, CentredModeMovesTheEdgeByHalfTruncated)
{
    dx::CNinePatch patch;
    patch.SetMode(dx::CNinePatch::MODE_STRADDLE);
    patch.GetPiece(dx::CNinePatch::LEFT) = Piece(9, 2, false, false);
    patch.Measure();
    CGpuTarget target;
    // The left border covers 20 - 4 = 16 up to 24 and the right one 35 up to 43, nine pixels each.
    patch.Draw(target.Device(), RECT{20, 20, 40, 40}, 1.0f);
    const auto pixels = target.ReadBack();
    // L = 9: the outer edge is 4 pixels out, not 4.5; the right edge is the
    // mirrored left one.
    EXPECT_PIXEL(pixels, 15, 30, dx::kFrameClearColor);
    EXPECT_PIXEL(pixels, 16, 30, kRest);
    EXPECT_PIXEL(pixels, 24, 30, kRest);
    EXPECT_PIXEL(pixels, 25, 30, dx::kFrameClearColor);
    EXPECT_PIXEL(pixels, 35, 30, kRest);
    EXPECT_PIXEL(pixels, 43, 30, kRest);
    EXPECT_PIXEL(pixels, 44, 30, dx::kFrameClearColor);
}

TEST(NinePatch, ThreePiecesDrawAllEightMirrored)
{
    dx::CNinePatch patch;
    patch.GetPiece(dx::CNinePatch::LEFT) = Piece(4, 2, true, false);
    patch.GetPiece(dx::CNinePatch::TOP_LEFT) = Piece(4, 4, true, true);
    patch.GetPiece(dx::CNinePatch::TOP) = Piece(2, 4, false, true);
    patch.Measure();
    CGpuTarget target;
    // Outside mode: the frame is (16, 16) to (44, 44).
    patch.Draw(target.Device(), RECT{20, 20, 40, 40}, 1.0f);
    const auto pixels = target.ReadBack();
    // The frame's right and bottom limits are exclusive, so 43 is the last pixel inside. A
    // mirrored piece has its mark on the outer side: the left piece marks column 16 and its mirror
    // image column 43.
    const struct
    {
        const char* piece;
        int x, y;
        uint32_t rgb;
    } points[] = {
        {"top-left", 16, 16, kMark},      {"top-left", 17, 17, kRest},
        {"top-right (across)", 43, 16, kMark}, {"top-right", 40, 16, kRest},
        {"bottom-right (both)", 43, 43, kMark}, {"bottom-right", 42, 42, kRest},
        {"bottom-left (down)", 16, 43, kMark}, {"bottom-left", 17, 40, kRest},
        {"left", 16, 30, kMark},          {"left", 19, 30, kRest},
        {"right (across)", 43, 30, kMark}, {"right", 40, 30, kRest},
        {"top", 30, 16, kMark},           {"top", 30, 19, kRest},
        {"bottom (down)", 30, 43, kMark}, {"bottom", 30, 40, kRest},
        {"no centre", 30, 30, dx::kFrameClearColor},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.piece);
        EXPECT_PIXEL(pixels, p.x, p.y, p.rgb);
    }
}

TEST(NinePatch, WithoutMirroringMissingPiecesStayOut)
{
    dx::CNinePatch patch;
    patch.SetMirror(false);
    patch.GetPiece(dx::CNinePatch::TOP_LEFT) = Piece(4, 4, false, false);
    patch.Measure();
    CGpuTarget target;
    // The 4-texel corner becomes 8 pixels and ends where the rectangle begins: 20 - 8 = 12, so it
    // covers 12 to 19 on both axes.
    patch.Draw(target.Device(), RECT{20, 20, 40, 40}, 2.0f);
    const auto pixels = target.ReadBack();
    // Scaled by 2: the corner is 8 x 8 from (12, 12); nothing stands in for
    // the others.
    EXPECT_PIXEL(pixels, 12, 12, kRest);
    EXPECT_PIXEL(pixels, 19, 19, kRest);
    EXPECT_PIXEL(pixels, 20, 20, dx::kFrameClearColor);
    EXPECT_PIXEL(pixels, 11, 11, dx::kFrameClearColor);
    EXPECT_PIXEL(pixels, 30, 12, dx::kFrameClearColor);
}

}  // namespace

/*
 * Loads the pieces of a frame, derives one thickness for each of its four sides from them, and
 * draws them around a rectangle. Load fills the slots and calls Measure; Draw scales the measured
 * sizes, finds the outer rectangle for the mode and hands each corner and edge to DrawPiece. A
 * slot without a piece goes through Substitute, which looks for an opposite piece to flip.
 */
#include "render/textures/NinePatch.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/render.h"

namespace dx {

namespace {

// The edges each slot touches: left, top, right, bottom.
constexpr bool kTouches[CNinePatch::SLOT_COUNT][4] = {
    {false, false, false, false}, {true, false, false, false}, {true, true, false, false},
    {false, true, false, false},  {false, true, true, false},  {false, false, true, false},
    {false, false, true, true},   {false, false, false, true}, {true, false, false, true},
};

// Zero stands for a side not measured yet, so the first piece sets the size and later ones must
// match it: 12 then 12 passes, 12 then 10 throws.
void Agree(int& size, int piece)
{
    if (size == 0)
        size = piece;
    else if (size != piece)
        ThrowError(IDS_D3D_FRAME_TEXTURE_SIZES_DIFFER);
}

// Gives a side without pieces the size of its opposite: 8 and 0 become 8 and 8. Substitute mirrors
// only between equal sizes, so this is what lets a frame with left pieces alone get its right
// side.
void MirrorPair(int& first, int& second)
{
    if (first == 0 && second > 0)
        first = second;
    else if (second == 0 && first > 0)
        second = first;
}

// The cast cuts the fraction off: 5 at scale 1.5 gives 7.
int Scaled(int size, float scale)
{
    return scale == 1.0f ? size : static_cast<int>(static_cast<float>(size) * scale);
}

}  // namespace

void CNinePatch::Load(const DeviceHandle& device, int firstSlot, UINT firstId, int count, const wchar_t* type,
                      int levels)
{
    Release();
    // at() throws for a slot outside the nine, and since Release has cleared m_loaded, a failure
    // at any piece leaves the patch not loaded.
    for (int i = 0; i < count; ++i)
        m_pieces.at(static_cast<size_t>(firstSlot + i)).CreateFromResource(device, firstId + i, type, levels);
    Measure();
    m_loaded = true;
}

void CNinePatch::Measure()
{
    m_left = m_top = m_right = m_bottom = 0;
    int* sizes[4] = {&m_left, &m_top, &m_right, &m_bottom};
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const CTexture& piece = m_pieces[slot];
        if (piece.IsEmpty())
            continue;
        for (int edge = 0; edge < 4; ++edge) {
            // Even edges (left, right) take the piece's width, odd ones (top, bottom) its height.
            // An 8 x 6 top left corner thus sets left to 8 and top to 6, while the centre touches
            // no edge and may have any size.
            if (kTouches[slot][edge])
                Agree(*sizes[edge], edge % 2 == 0 ? piece.GetWidth() : piece.GetHeight());
        }
    }
    // Runs after every piece is measured, as a zero before that may only mean a piece not reached
    // yet. SetMirror does not measure again, so set it before Load or call Measure after it.
    if (m_mirror) {
        MirrorPair(m_left, m_right);
        MirrorPair(m_top, m_bottom);
    }
}

// The four measured sizes stay as they were until the next Measure.
void CNinePatch::Release()
{
    m_loaded = false;
    for (CTexture& piece : m_pieces)
        piece.Release();
}

void CNinePatch::Draw(const DeviceHandle& device, const RECT& rect, float scale) const
{
    const CSizes s = {Scaled(m_left, scale), Scaled(m_top, scale), Scaled(m_right, scale), Scaled(m_bottom, scale)};
    RECT o = rect;
    if (m_mode == MODE_STRADDLE) {
        // Half of each size goes outside, rounded down: a left side of 7 reaches 3 pixels out and
        // 4 in.
        o = {rect.left - s.left / 2, rect.top - s.top / 2, rect.right + s.right / 2, rect.bottom + s.bottom / 2};
    } else if (m_mode == MODE_OUTSIDE) {
        // With left and right at 8, a rectangle from 100 to 200 gives a frame from 92 to 208, and
        // the centre fills exactly 100 to 200.
        o = {rect.left - s.left, rect.top - s.top, rect.right + s.right, rect.bottom + s.bottom};
    }
    const int l = o.left, t = o.top, r = o.right, b = o.bottom;
    DrawPiece(device, TOP_LEFT, {l, t, l + s.left, t + s.top}, s);
    DrawPiece(device, TOP_RIGHT, {r - s.right, t, r, t + s.top}, s);
    DrawPiece(device, BOTTOM_RIGHT, {r - s.right, b - s.bottom, r, b}, s);
    DrawPiece(device, BOTTOM_LEFT, {l, b - s.bottom, l + s.left, b}, s);
    DrawPiece(device, LEFT, {l, t + s.top, l + s.left, b - s.bottom}, s);
    DrawPiece(device, TOP, {l + s.left, t, r - s.right, t + s.top}, s);
    DrawPiece(device, RIGHT, {r - s.right, t + s.top, r, b - s.bottom}, s);
    DrawPiece(device, BOTTOM, {l + s.left, b - s.bottom, r - s.right, b}, s);
    if (!m_pieces[CENTER].IsEmpty())
        m_pieces[CENTER].Draw(device, {l + s.left, t + s.top, r - s.right, b - s.bottom}, FLIP_NONE);
}

void CNinePatch::DrawPiece(const DeviceHandle& device, int slot, const RECT& rect, const CSizes& sizes) const
{
    int flip = FLIP_NONE;
    const CTexture* piece = m_pieces[slot].IsEmpty() ? Substitute(slot, sizes, flip) : &m_pieces[slot];
    if (piece)
        piece->Draw(device, rect, flip);
}

// Writes flip only when it returns a piece. The sizes must match because the piece is drawn into
// the missing slot's rectangle and would otherwise be stretched out of proportion to its original.
const CTexture* CNinePatch::Substitute(int slot, const CSizes& s, int& flip) const
{
    if (!m_mirror)
        return nullptr;
    const bool sameWidth = s.left == s.right;
    const bool sameHeight = s.top == s.bottom;
    auto take = [&](int other, int otherFlip, bool allowed) -> const CTexture* {
        if (!allowed || m_pieces[other].IsEmpty())
            return nullptr;
        flip = otherFlip;
        return &m_pieces[other];
    };
    // Corners around the frame: the horizontal, vertical and diagonal opposites.
    struct CCorner
    {
        int slot, across, upDown, diagonal;
    };
    static constexpr CCorner kCorners[] = {
        {TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT},
        {TOP_RIGHT, TOP_LEFT, BOTTOM_RIGHT, BOTTOM_LEFT},
        {BOTTOM_RIGHT, BOTTOM_LEFT, TOP_RIGHT, TOP_LEFT},
        {BOTTOM_LEFT, BOTTOM_RIGHT, TOP_LEFT, TOP_RIGHT},
    };
    // The across piece is tried first, then the one above or below, then the diagonal, which needs
    // both flips and both sizes equal. With left and right at 8, a missing top right corner
    // becomes the top left one flipped horizontally.
    for (const CCorner& corner : kCorners) {
        if (corner.slot != slot)
            continue;
        if (const CTexture* piece = take(corner.across, FLIP_HORIZONTAL, sameWidth))
            return piece;
        if (const CTexture* piece = take(corner.upDown, FLIP_VERTICAL, sameHeight))
            return piece;
        return take(corner.diagonal, FLIP_HORIZONTAL | FLIP_VERTICAL, sameWidth && sameHeight);
    }
    // An edge is stretched along its length anyway, so only its thickness has to match.
    switch (slot) {
    case LEFT:
        return take(RIGHT, FLIP_HORIZONTAL, sameWidth);
    case RIGHT:
        return take(LEFT, FLIP_HORIZONTAL, sameWidth);
    case TOP:
        return take(BOTTOM, FLIP_VERTICAL, sameHeight);
    case BOTTOM:
        return take(TOP, FLIP_VERTICAL, sameHeight);
    default:
        return nullptr;
    }
}

}  // namespace dx

/*
 * Works out where the loupe lies on the view, how wide its edge is and which parts of which images
 * it shows, without drawing anything. The margin from CalcLoupeEdge goes into CalcLoupeRect, whose
 * rectangle then goes into CalcLoupePieces. There AddPiece places the cell under the cursor first
 * and fits the side neighbours into the room it leaves. Rectangles on the view and source
 * rectangles in image pixels are separate coordinate systems, linked by the rate.
 */
#include "render/renderers/LoupeGeometry.h"

#include "imaging/ImgInfo.h"
#include "render/layout/CellRange.h"
#include "render/layout/Layout.h"

#include <algorithm>
#include <cmath>

namespace fvt {
namespace {

// The soft edge's search stops here: a "Power" far below the settings'
// range would otherwise search for ever (or make a gigantic picture).
constexpr int kMaxEdgeMargin = 2048;

bool Has(const CLoupeSetting& setting, DWORD flag)
{
    return (setting.Flags & flag) != 0;
}

// Moves [low, high) by d along one axis for "Pos"; with "InvertPos" a loupe
// that would leave the view on the cursor's side goes the other way.
void MoveAlong(LONG& low, LONG& high, int d, bool forward, bool invert, LONG cursor, LONG viewLow, LONG viewHigh)
{
    // In a view of 0 to 1000, a loupe at 0 to 200 around cursor 100 with d = 110 and forward false
    // would start at -110, so with invert it moves to 110 to 310 instead. A cursor exactly in the
    // middle does not turn it.
    const LONG middle = (viewLow + viewHigh) / 2;
    if (!forward) {
        const bool turn = invert && cursor < middle && low - d < viewLow;
        d = turn ? d : -d;
    } else {
        const bool turn = invert && cursor > middle && high + d > viewHigh;
        d = turn ? -d : d;
    }
    low += d;
    high += d;
}

void KeepInside(LONG& low, LONG& high, LONG viewLow, LONG viewHigh)
{
    // A loupe at least as large as the view cannot fit, so it stays where it is.
    if (high - low >= viewHigh - viewLow)
        return;
    LONG shift = 0;
    if (low < viewLow)
        shift = viewLow - low;
    else if (high > viewHigh)
        shift = viewHigh - high;
    low += shift;
    high += shift;
}

// One axis of the source: the near end for a neighbour after the home
// cell, the far end for one before it, around the cursor for the home one.
void PlaceSource(LONG& low, LONG& high, int direction, int extent, int cursor, int size)
{
    // The result may reach past the image at either end; ClipAxis cuts it afterwards.
    if (direction > 0)
        low = 0;
    else if (direction < 0)
        low = extent - size;
    else
        low = cursor - size / 2;
    high = low + size;
}

// Clipping the source shrinks the destination in proportion.
void ClipAxis(LONG& srcLow, LONG& srcHigh, LONG& dstLow, LONG& dstHigh, int extent)
{
    // Example: source -50 to 150 of an image 1000 wide, shown at 0 to 400, becomes source 0 to 150
    // shown at 100 to 400. A source wholly outside the image ends up empty, and so does its
    // destination.
    const LONG clipLow = std::max<LONG>(srcLow, 0);
    const LONG clipHigh = std::min<LONG>(srcHigh, extent);
    if (clipLow == srcLow && clipHigh == srcHigh)
        return;
    // Both sizes are taken before anything changes, as dstHigh below builds on the already moved
    // dstLow. The source must not be empty here, because its size is the divisor.
    const long long srcSize = static_cast<long long>(srcHigh) - srcLow;
    const long long dstSize = static_cast<long long>(dstHigh) - dstLow;
    const long long clipSize = std::max<long long>(static_cast<long long>(clipHigh) - clipLow, 0);
    dstLow = static_cast<LONG>(dstLow + (static_cast<long long>(clipLow) - srcLow) * dstSize / srcSize);
    dstHigh = static_cast<LONG>(dstLow + clipSize * dstSize / srcSize);
    srcLow = clipLow;
    srcHigh = std::max(clipLow, clipHigh);
}

void AddPiece(std::vector<CLoupePiece>& pieces, const CLayout& layout, POINT cursor, const RECT& loupe, double rate,
              int column, int row, int dx, int dy)
{
    const int c = column + dx;
    const int r = row + dy;
    if (c < 0 || c >= layout.m_cols || r < 0 || r >= layout.m_rows)
        return;
    const CFramePtr cell = layout.GetCellItem(c, r);
    if (!cell || !cell->m_target)
        return;
    const std::shared_ptr<CImgInfo>& info = cell->m_target->m_imgCache.m_info;
    if (!info || info->m_width <= 0 || info->m_height <= 0)
        return;
    // Neighbours only join the cell under the cursor.
    if ((dx != 0 || dy != 0) && pieces.empty())
        return;
    const RECT& image = cell->m_imageRect;
    RECT dest = loupe;
    // In a layout from right to left the next column lies on the left of the screen, so the side
    // to fill is the opposite one.
    const int hx = layout.m_fromRight ? -dx : dx;
    if (!pieces.empty()) {
        const CFramePtr home = layout.GetCellItem(column, row);
        // The first piece is the home cell's, already clipped to its image. If that ends at 300
        // inside a loupe reaching to 500, and the images are 10 pixels apart, the right neighbour
        // gets 310 to 500. If the home image fills the loupe up to that side, no width is left and
        // the neighbour is dropped below.
        const RECT& first = pieces.front().dest;
        if (hx > 0)
            dest.left = first.right + (image.left - home->m_imageRect.right);
        else if (hx < 0)
            dest.right = first.left - (home->m_imageRect.left - image.right);
        if (dy > 0)
            dest.top = first.bottom + (image.top - home->m_imageRect.bottom);
        else if (dy < 0)
            dest.bottom = first.top - (home->m_imageRect.top - image.bottom);
    }
    if (Width64(dest) <= 0 || Height64(dest) <= 0 || Width64(image) <= 0 || Height64(image) <= 0)
        return;
    const int iw = info->m_width;
    const int ih = info->m_height;
    // The cursor in image pixels: 50 pixels into an image shown 200 wide, whose information width
    // is 4000, gives 1000.
    const int px = ::MulDiv(cursor.x - image.left, iw, static_cast<int>(Width64(image)));
    const int py = ::MulDiv(cursor.y - image.top, ih, static_cast<int>(Height64(image)));
    // The rate is loupe pixels per image pixel: a destination of 400 at rate 2 takes 200 image
    // pixels.
    const int sw = static_cast<int>(Width64(dest) / rate);
    const int sh = static_cast<int>(Height64(dest) / rate);
    // A source narrower than a pixel adds nothing; clipping would divide by it.
    if (sw <= 0 || sh <= 0)
        return;
    // column and row stay those of the home cell; the piece's own cell is found by adding dx and
    // dy.
    CLoupePiece piece{column, row, dx, dy, dest, {}};
    PlaceSource(piece.source.left, piece.source.right, hx, iw, px, sw);
    PlaceSource(piece.source.top, piece.source.bottom, dy, ih, py, sh);
    ClipAxis(piece.source.left, piece.source.right, piece.dest.left, piece.dest.right, iw);
    ClipAxis(piece.source.top, piece.source.bottom, piece.dest.top, piece.dest.bottom, ih);
    pieces.push_back(piece);
}

}  // namespace

CLoupeEdge CalcLoupeEdge(const CLoupeSetting& setting, int dpiX, int dpiY)
{
    CLoupeEdge edge;
    if (setting.LineWidth > 0) {
        // A LineWidth of 15 at 192 DPI gives 3 pixels. The line is centred on the shape's border,
        // so half of it, rounded up to 2, has to fit outside.
        const float width = std::max(dpiX, dpiY) * static_cast<float>(setting.LineWidth) / 96 / 10;
        if (width > 0) {
            edge.slope = 100.0f;
            edge.margin = static_cast<int>(std::ceil(width * 0.5f));
            edge.lineWidth = width;
            return edge;
        }
    }
    edge.slope = std::pow(2.0f, static_cast<float>(setting.Power));
    // With Power 0 the slope is 1: the alpha is still 1 at distance 6 and 0 at 7, so the margin is
    // 6. A larger Power makes the edge steeper and the margin smaller.
    int n = 0;
    while (n < kMaxEdgeMargin && static_cast<int>(255 / (std::exp((n + 1) * edge.slope) + 1) + 0.5f) != 0)
        ++n;
    edge.margin = n;
    return edge;
}

CLoupeRect CalcLoupeRect(const CLoupeSetting& setting, POINT cursor, const RECT& view, int dpiX, int dpiY,
                         int margin)
{
    const int w = ::MulDiv(setting.Size.cx, dpiX, 96);
    // Without UseHeight the height repeats the width, which makes the loupe a square or a circle.
    const int h = Has(setting, LoupeFlags::UseHeight) ? ::MulDiv(setting.Size.cy, dpiY, 96) : w;
    CLoupeRect loupe;
    loupe.size = {w, h};
    RECT& r = loupe.rect;
    r.left = cursor.x - w / 2;
    r.top = cursor.y - h / 2;
    r.right = r.left + w;
    r.bottom = r.top + h;
    const bool invert = Has(setting, LoupeFlags::InvertPos);
    // Half the size plus PosMargin moves the loupe clear of the cursor, leaving PosMargin between
    // the cursor and the near side.
    const int dx = w / 2 + setting.PosMargin;
    const int dy = h / 2 + setting.PosMargin;
    switch (setting.Pos) {
    case LoupePos::Up:
        MoveAlong(r.top, r.bottom, dy, false, invert, cursor.y, view.top, view.bottom);
        break;
    case LoupePos::Down:
        MoveAlong(r.top, r.bottom, dy, true, invert, cursor.y, view.top, view.bottom);
        break;
    case LoupePos::Left:
        MoveAlong(r.left, r.right, dx, false, invert, cursor.x, view.left, view.right);
        break;
    case LoupePos::Right:
        MoveAlong(r.left, r.right, dx, true, invert, cursor.x, view.left, view.right);
        break;
    default:
        break;
    }
    // This runs before the margin is added, so the edge itself may still reach outside the view.
    if (Has(setting, LoupeFlags::ForceInside)) {
        KeepInside(r.left, r.right, view.left, view.right);
        KeepInside(r.top, r.bottom, view.top, view.bottom);
    }
    ::InflateRect(&r, margin, margin);
    return loupe;
}

std::vector<CLoupePiece> CalcLoupePieces(const CLayout& layout, POINT cursor, const RECT& loupe, double rate)
{
    std::vector<CLoupePiece> pieces;
    CCellPos pos;
    // AddPiece divides by the rate, so it has to be positive.
    if (!layout.GetCellPos(cursor, pos) || rate <= 0)
        return pieces;
    // The home cell must come first, since the neighbours are placed against its piece. Cells
    // above and below are not asked for.
    for (const int dx : {0, +1, -1})
        AddPiece(pieces, layout, cursor, loupe, rate, pos.column, pos.row, dx, 0);
    return pieces;
}

}  // namespace fvt

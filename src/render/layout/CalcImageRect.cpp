/*
 * Computes the pixel rectangle of each cell's image and how far that image can be scrolled.
 * CCalcImageRectFit aligns a fitted size inside the cell; the anchored variants take a size from
 * ScaleImage and place each axis separately with PlaceOnAxis, while ScrollRangeOnAxis applies the
 * same formula to find the room left to move. Cells whose image size is unknown keep the rectangle
 * they had. Placing can also rewrite the layout's rate, so that it tells the zoom actually shown.
 */
#include "render/layout/CalcImageRect.h"

#include "document/SizeRule.h"
#include "imaging/ImgInfo.h"
#include "render/layout/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace fvt {

namespace {

// The image size of the cell's target; false when there is no target or
// its size is not known.
bool ImageSizeOf(const CFrame& cell, SIZE& image)
{
    const CImgInfo* info = cell.m_target ? cell.m_target->m_imgCache.m_info.get() : nullptr;
    // Sizes of 0 or less count as unknown, which keeps ShownRate from dividing by an image side of
    // 0.
    if (!info || info->m_width <= 0 || info->m_height <= 0)
        return false;
    image = {info->m_width, info->m_height};
    return true;
}

SIZE SizeOf(const RECT& rect)
{
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Truncated toward zero and kept inside int, whatever a stored image
// position or rate makes of it.
int64_t Trunc(double value)
{
    // Clamped before the cast, because converting a double outside the integer's range is
    // undefined.
    return static_cast<int64_t>(std::clamp(std::trunc(value), double{INT_MIN}, double{INT_MAX}));
}

int ToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// The stored anchor, or the centre of the cell.
POINT AnchorOf(const CLayout& layout, const RECT& cell)
{
    if (layout.m_anchor)
        return *layout.m_anchor;
    return {cell.left + (cell.right - cell.left) / 2, cell.top + (cell.bottom - cell.top) / 2};
}

// The zoom factor shown: the side the image fills decides.
double ShownRate(SIZE box, SIZE image)
{
    // A box of 800 x 600 (1.33) and an image of 1600 x 900 (1.78) take the width: 800 / 1600 =
    // 0.5.
    const double boxRatio = static_cast<double>(box.cx) / box.cy;
    const double imageRatio = static_cast<double>(image.cx) / image.cy;
    return boxRatio > imageRatio ? static_cast<double>(box.cy) / image.cy : static_cast<double>(box.cx) / image.cx;
}

CAxisPlacement Horizontal(const CLayout& layout, const RECT& cell, POINT anchor, int size)
{
    return {size, cell.left, cell.right - cell.left, layout.m_imagePos.x, anchor.x};
}

CAxisPlacement Vertical(const CLayout& layout, const RECT& cell, POINT anchor, int size)
{
    return {size, cell.top, cell.bottom - cell.top, layout.m_imagePos.y, anchor.y};
}

}  // namespace

// An image that fits is centred and its anchor ignored. A larger one puts the point at the given
// fraction of its length on the anchor, then is moved so that it leaves no gap at either end. With
// size 1000, a cell from 100 to 500 and anchor 300, fraction 0.5 gives -200, fraction 0 gives 300
// and is pulled back to 100, and fraction 1 gives -700 and is pushed up to -500.
int PlaceOnAxis(const CAxisPlacement& axis)
{
    // Widened to 64 bits so that the sums below cannot overflow int.
    const int64_t s = axis.size;
    const int64_t b = axis.cellStart;
    const int64_t c = axis.cellSize;
    if (s <= c)
        return ToInt(b + (c - s) / 2);
    int64_t p = std::min(Trunc(axis.anchor - s * axis.fraction), b);
    if (p + s < b + c)
        p = b + c - s;
    return ToInt(p);
}

// The correction moves the unclamped position to where PlaceOnAxis puts it; minimum and maximum
// are the moves still possible from there. With size 1000, a cell from 100 to 500 and anchor 300,
// fraction 0.5 needs no correction and allows -300 to 300, while fraction 0 gives a correction of
// -200 and a range of -600 to 0. The range always spans size minus cell size.
CAxisScroll ScrollRangeOnAxis(const CAxisPlacement& axis)
{
    const int64_t s = axis.size;
    const int64_t b = axis.cellStart;
    const int64_t c = axis.cellSize;
    if (s <= c)
        return {};
    const int64_t p = Trunc(axis.anchor - s * axis.fraction);
    if (p > b)
        return {ToInt(b - p), ToInt(c - s), 0};
    if (p + s < b + c)
        return {ToInt(b + c - p - s), 0, ToInt(s - c)};
    return {0, ToInt(b + c - p - s), ToInt(b - p)};
}

void CCalcImageRect::GetScrollRange(POINT& correction, POINT& minimum, POINT& maximum, const CLayout&) const
{
    correction = minimum = maximum = {0, 0};
}

// Vertically the image is always centred; m_align picks right (1), centre (2) or left (anything
// else). A layout rate of 0 stays 0.
void CCalcImageRectFit::PlaceAll(CLayout& layout) const
{
    for (const CFramePtr& cell : layout.m_cells) {
        SIZE image;
        if (!ImageSizeOf(*cell, image))
            continue;
        const RECT& rect = cell->m_cellRect;
        const SIZE box = SizeOf(rect);
        const SIZE fitted = FitSize(box, image);
        const LONG top = rect.top + (box.cy - fitted.cy) / 2;
        LONG left = rect.left;
        if (cell->m_align == 1)
            left = rect.right - fitted.cx;
        else if (cell->m_align == 2)
            left = rect.left + (box.cx - fitted.cx) / 2;
        cell->m_imageRect = {left, top, left + fitted.cx, top + fitted.cy};
        // The layout's cell size decides, not the fitted one; the last cell
        // placed wins.
        if (layout.m_rate != 0)
            layout.m_rate = ShownRate(layout.m_cellSize, image);
    }
}

void CCalcImageRectAnchored::PlaceAll(CLayout& layout) const
{
    for (const CFramePtr& cell : layout.m_cells) {
        SIZE image;
        if (!ImageSizeOf(*cell, image))
            continue;
        const RECT& rect = cell->m_cellRect;
        // ScaleImage may read the layout's rate, and OnPlaced may write it, so the size is taken
        // first.
        const SIZE size = ScaleImage(layout, SizeOf(rect), image);
        const POINT anchor = AnchorOf(layout, rect);
        const int x = PlaceOnAxis(Horizontal(layout, rect, anchor, size.cx));
        const int y = PlaceOnAxis(Vertical(layout, rect, anchor, size.cy));
        // The far edges are added in 64 bits and then limited, since a huge rate can push the size
        // to the end of int.
        cell->m_imageRect = {x, y, ToInt(int64_t{x} + size.cx), ToInt(int64_t{y} + size.cy)};
        OnPlaced(layout, size, image);
    }
}

void CCalcImageRectAnchored::GetScrollRange(POINT& correction, POINT& minimum, POINT& maximum,
                                            const CLayout& layout) const
{
    // Zeroes all three results, so the early return below means no scrolling.
    CCalcImageRect::GetScrollRange(correction, minimum, maximum, layout);
    SIZE image;
    if (layout.m_cells.empty() || !ImageSizeOf(*layout.m_cells.front(), image))
        return;
    // The first cell alone decides the range, whatever the others hold.
    const RECT& rect = layout.m_cells.front()->m_cellRect;
    const SIZE size = ScaleImage(layout, SizeOf(rect), image);
    const POINT anchor = AnchorOf(layout, rect);
    const CAxisScroll x = ScrollRangeOnAxis(Horizontal(layout, rect, anchor, size.cx));
    const CAxisScroll y = ScrollRangeOnAxis(Vertical(layout, rect, anchor, size.cy));
    correction = {x.correction, y.correction};
    minimum = {x.minimum, y.minimum};
    maximum = {x.maximum, y.maximum};
}

void CCalcImageRectAnchored::OnPlaced(CLayout&, SIZE, SIZE) const {}

SIZE CCalcImageRectFull::ScaleImage(const CLayout&, SIZE cell, SIZE image) const
{
    return FillBox(cell, image);
}

void CCalcImageRectFull::OnPlaced(CLayout& layout, SIZE shown, SIZE image) const
{
    // Runs once per placed cell, so with several cells the last one's zoom remains.
    layout.m_rate = ShownRate(shown, image);
}

SIZE CCalcImageRectCustom::ScaleImage(const CLayout& layout, SIZE, SIZE image) const
{
    // Rounds to the nearest pixel: 333 at a rate of 0.5 is 166.5 and becomes 167. The cell size
    // plays no part.
    return {ToInt(Trunc(image.cx * layout.m_rate + 0.5)), ToInt(Trunc(image.cy * layout.m_rate + 0.5))};
}

}  // namespace fvt

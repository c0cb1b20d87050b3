/*
 * Chooses the margins for a zoom rate and row count, and carries the view position between the
 * setting and the live layout. Cell margins set by the user win; otherwise they are derived from
 * the outer margin and limited by its gaps.
 */
#include "settings/LayoutSetting.h"

#include <algorithm>

CMargin ClampCellMargin(const CMargin& margin, int rows)
{
    CMargin clamped = margin;
    // The uneven halves keep neighbouring cells apart. With cx and cy of 16 and sides of 16, left
    // and right become 7, top 8 and bottom 7, leaving 2 pixels across and 1 down.
    clamped.left = std::min(margin.left, (margin.cx - 1) / 2);
    clamped.right = std::min(margin.right, (margin.cx - 2) / 2);
    if (rows > 1) {
        clamped.top = std::min(margin.top, margin.cy / 2);
        clamped.bottom = std::min(margin.bottom, (margin.cy - 1) / 2);
    }
    return clamped;
}

namespace {

// The point of the image at the centre of the cell, or the centre of the
// image when the image has no area to measure against.
fvt::CImagePos ImagePosAtCellCentre(const fvt::CLayoutCellRects& rects)
{
    const RECT& cell = rects.cell;
    const RECT& image = rects.image;
    const LONG width = image.right - image.left;
    const LONG height = image.bottom - image.top;
    if (width <= 0 || height <= 0)
        return {};
    const LONG centreX = cell.left + (cell.right - cell.left) / 2;
    const LONG centreY = cell.top + (cell.bottom - cell.top) / 2;
    // The cast comes before the division to keep the fraction: a cell from 0 to 200 over an image
    // from -100 to 700 gives (100 + 100) / 800 = 0.25.
    return {static_cast<double>(centreX - image.left) / width, static_cast<double>(centreY - image.top) / height};
}

}  // namespace

namespace fvt {

// Returns a reference to a member, so it follows later changes and must not outlive the setting.
const CMargin& CLayoutSetting::GetMarginPtr(double rate, int rows) const
{
    if (rate != 0)
        return Margin0;
    return UseMargin1 && rows == 1 ? Margin1 : Margin;
}

CMargin CLayoutSetting::GetMarginForZoom(double rate, int rows) const
{
    return rate != 0 ? Margin0 : GetMargin(rows);
}

CMargin CLayoutSetting::GetMargin(int rows) const
{
    if (rows == 1 && UseCellMargin1)
        return CellMargin1;
    if (rows >= 2 && UseCellMargin)
        return CellMargin;
    return ClampCellMargin(GetMarginPtr(0, rows), rows);
}

void CLayoutSetting::ApplyToLayout(ILayoutAccess& layout) const
{
    // Filled by position, so the values must follow the member order of CLayoutPosition; swapping
    // the two flags would still compile.
    layout.SetPosition({Ratio, Rows, IsOpen, FromRight, RateType, Rate, ImagePos});
}

void CLayoutSetting::StoreFromLayout(const ILayoutAccess& layout, bool keepImagePos)
{
    const CLayoutPosition position = layout.GetPosition();
    Ratio = position.Ratio;
    Rows = position.Rows;
    IsOpen = position.IsOpen;
    FromRight = position.FromRight;
    RateType = position.RateType;
    Rate = position.Rate;
    ImagePos = {};
    // Rate is already the layout's new value here, so the test concerns the current zoom, not the
    // previously stored one.
    if (keepImagePos && Rate > 0 && layout.GetCellCount() == 1) {
        const CLayoutCellRects rects = layout.GetCell(0);
        if (rects.hasEntry)
            ImagePos = ImagePosAtCellCentre(rects);
    }
}

}  // namespace fvt

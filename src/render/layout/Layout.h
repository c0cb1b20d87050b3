#pragma once

#include "document/Target.h"
#include "render/layout/LayoutParam.h"
#include "settings/LayoutAccess.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace fvt {

// One cell of a layout: filled by a layout engine, its image rectangle set
// by an image-rect calculator.
class CFrame
{
public:
    RECT m_cellRect = {};
    // The cell grown by the cell margins; the whole view at the page's
    // place in a zoomed layout.
    RECT m_frameRect = {};
    // Where the image is drawn; larger than the cell when zoomed.
    RECT m_imageRect = {};
    CTargetPtr m_target;
    int m_align = 2;  // a fitted image's place: 0 left, 1 right, 2 centre
};

using CFramePtr = std::shared_ptr<CFrame>;

// What a hit test found under a point.
enum HitPart
{
    HIT_NONE = 0,
    HIT_FRAME = 1,
    HIT_CELL = 2,
    HIT_IMAGE = 3,
    HIT_INFO_TAG = 4,
    HIT_FOLDER_TAG = 5,
};

// Scroll position in units of `step` targets.
struct CScrollRange
{
    int maximum = 0;
    int page = 1;
    int position = 0;
};

// One computed arrangement of the main view: the parameters it was built
// from and a cell for every target of its range. Read-only once its images
// are placed, apart from the rate the calculators write back.
class CLayout : public CLayoutParam, public ILayoutAccess
{
public:
    // A target index and a cell index (a position in m_cells) convert into
    // each other by the range start; the results may lie outside the cells.
    int CellIndexFromTarget(int index) const;
    int TargetIndexFromCell(int index) const;
    int IndexFromCell(int base, int column, int row) const;

    // The cell in a slot and its index; (-1, empty) when the slot has none.
    int GetCellAt(int column, int row, CFramePtr* cell = nullptr) const;
    CFramePtr GetCellItem(int column, int row) const;

    // The target index under the point, or -1; the part of the cell it lies
    // in goes to part (a HitPart) when given.
    int HitTest(POINT point, int* part = nullptr) const;
    // Hands the time and the cursor to every tag of the cells; true when
    // any of them changed (all are updated).
    bool UpdateWidgets(DWORD time, POINT cursor) const;

    bool IsSameRange(const CLayout& other) const;
    bool IsSameCellSize(const CLayout& other) const;
    // Same cell count and equal image rectangles, cell by cell.
    bool EqualCellRects(const CLayout& other) const;

    // Scroll units of `step` targets over `count` targets; one target per
    // unit in spread mode.
    CScrollRange CalcScrollRange(int step, int count) const;
    // Rows as scroll units; returns the current row.
    int GetScrollInfo(SCROLLINFO& info, int count) const;
    // Pages as scroll units; returns the current page.
    int GetPageScroll(int& minimum, int& maximum, int count) const;
    // The first target index of a row of the scroll range.
    int RowToIndex(int row, int step) const;

    // ILayoutAccess: the Layout section's view of the layout.
    CLayoutPosition GetPosition() const override;
    void SetPosition(const CLayoutPosition& position) override;
    size_t GetCellCount() const override;
    CLayoutCellRects GetCell(size_t index) const override;

    std::vector<CFramePtr> m_cells;  // in target order
    int m_first = 0;  // target of the page's first slot; may be negative
    int m_last = 0;  // one past the page's last slot
    int m_indexOffset = 0;  // start of the covered range; may be negative
    int m_end = 0;  // one past the covered range

private:
    int ScrollOrigin(int step) const;
};

using CLayoutPtr = std::shared_ptr<CLayout>;

}  // namespace fvt

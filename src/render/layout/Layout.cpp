/*
 * Answers questions about a built layout: which target lies under a point, which cell belongs to a
 * target, whether two layouts match, and which position it stands at. A point becomes a column and
 * row, then a target index counted from m_first, then an entry of m_cells through
 * CellIndexFromTarget. That conversion rests on m_indexOffset, so lookups hold only while m_first,
 * m_indexOffset and m_cells come from the same build.
 */
#include "render/layout/Layout.h"

#include "render/tags/Widget.h"

#include <algorithm>

namespace fvt {

namespace {

bool Contains(const RECT& rect, POINT point)
{
    // PtInRect leaves out the right and bottom edges, so a point on the border of two touching
    // rectangles belongs to one only.
    return PtInRect(&rect, point) != FALSE;
}

// The part of the cell under the point: tags first, folder tag before
// information tag, then image, cell and frame.
int PartAt(const CFrame& cell, POINT point)
{
    const CTarget& target = *cell.m_target;
    if (const CWidget* tag = TagWidget(target.GetFolderTag()); tag && Contains(tag->m_rect, point))
        return HIT_FOLDER_TAG;
    if (const CWidget* tag = TagWidget(target.GetInfoTag()); tag && Contains(tag->m_rect, point))
        return HIT_INFO_TAG;
    // The image goes before the cell, so the part of a zoomed image that reaches past its cell
    // still reports HIT_IMAGE.
    if (Contains(cell.m_imageRect, point))
        return HIT_IMAGE;
    if (Contains(cell.m_cellRect, point))
        return HIT_CELL;
    if (Contains(cell.m_frameRect, point))
        return HIT_FRAME;
    return HIT_NONE;
}

// Every coordinate equal; empty rectangles at different places differ.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool UpdateTag(const std::shared_ptr<CTargetTag>& tag, DWORD time, POINT cursor)
{
    CWidget* widget = TagWidget(tag);
    return widget && widget->OnMouseMove(time, cursor);
}

}  // namespace

int CLayout::CellIndexFromTarget(int index) const
{
    if (index < 0)
        return -1;
    // A range that starts before 0 has no cells for its negative indexes, so cell 0 is then target
    // 0 and no shift applies. With offset 10, target 12 is cell 2 and target 7 gives -3.
    return m_indexOffset >= 0 ? index - m_indexOffset : index;
}

int CLayout::TargetIndexFromCell(int index) const
{
    if (index < 0)
        return -1;
    return m_indexOffset >= 0 ? index + m_indexOffset : index;
}

int CLayout::IndexFromCell(int base, int column, int row) const
{
    return base + column + row * m_cols;
}

int CLayout::GetCellAt(int column, int row, CFramePtr* cell) const
{
    // The slot's target index, turned into a cell index the same way every
    // other lookup does, so that a layout whose range starts before 0 finds
    // the right cell too.
    const int index = CellIndexFromTarget(IndexFromCell(m_first, column, row));
    const bool found = index >= 0 && static_cast<size_t>(index) < m_cells.size();
    if (cell)
        *cell = found ? m_cells[index] : nullptr;
    return found ? index : -1;
}

CFramePtr CLayout::GetCellItem(int column, int row) const
{
    CFramePtr cell;
    GetCellAt(column, row, &cell);
    return cell;
}

int CLayout::HitTest(POINT point, int* part) const
{
    if (part)
        *part = HIT_NONE;
    CCellPos pos;
    // CalcCellPos picks the nearest slot and fails only without columns, so a point outside every
    // rectangle can still return a target index, with HIT_NONE as its part.
    if (!CalcCellPos(point.x, point.y, pos))
        return -1;
    CFramePtr cell;
    const int index = GetCellAt(pos.column, pos.row, &cell);
    if (!cell || !cell->m_target)
        return -1;
    if (part)
        *part = PartAt(*cell, point);
    return index + std::max(m_indexOffset, 0);
}

bool CLayout::UpdateWidgets(DWORD time, POINT cursor) const
{
    bool changed = false;
    for (const CFramePtr& cell : m_cells) {
        if (!cell || !cell->m_target)
            continue;
        // Both tags of every cell, even after one reported a change.
        changed |= UpdateTag(cell->m_target->GetInfoTag(), time, cursor);
        changed |= UpdateTag(cell->m_target->GetFolderTag(), time, cursor);
    }
    return changed;
}

bool CLayout::IsSameRange(const CLayout& other) const
{
    return m_indexOffset == other.m_indexOffset && m_end == other.m_end;
}

bool CLayout::IsSameCellSize(const CLayout& other) const
{
    return m_cellSize.cx == other.m_cellSize.cx && m_cellSize.cy == other.m_cellSize.cy;
}

bool CLayout::EqualCellRects(const CLayout& other) const
{
    // Lists of different length compare unequal. Entries are dereferenced unchecked, so neither
    // list may hold a null cell.
    return std::equal(m_cells.begin(), m_cells.end(), other.m_cells.begin(), other.m_cells.end(),
                      [](const CFramePtr& a, const CFramePtr& b) { return SameRect(a->m_imageRect, b->m_imageRect); });
}

CLayoutPosition CLayout::GetPosition() const
{
    return {m_ratio, m_rows, m_isOpen, m_fromRight, m_rateType, m_rate, m_imagePos};
}

void CLayout::SetPosition(const CLayoutPosition& position)
{
    m_ratio = position.Ratio;
    m_rows = position.Rows;
    m_isOpen = position.IsOpen;
    m_fromRight = position.FromRight;
    m_rateType = position.RateType;
    m_rate = position.Rate;
    m_imagePos = position.ImagePos;
    // The position carries no anchor, and the old one went with the replaced image position. Cell
    // size, columns and cells stay as built.
    m_anchor.reset();
}

size_t CLayout::GetCellCount() const
{
    return m_cells.size();
}

CLayoutCellRects CLayout::GetCell(size_t index) const
{
    // An index past the end throws std::out_of_range.
    const CFrame& cell = *m_cells.at(index);
    return {cell.m_target != nullptr, cell.m_cellRect, cell.m_frameRect, cell.m_imageRect};
}

}  // namespace fvt

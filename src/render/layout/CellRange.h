#pragma once

#include "render/layout/Layout.h"

namespace fvt {

// Calls fn(index, cell) for the target indexes from, from + step, ... up to
// but excluding to, skipping indexes without a cell.
template <class TFn>
void ForEachCell(const CLayout& layout, int from, int to, int step, TFn fn)
{
    if (step == 0)
        return;
    for (int index = from; step > 0 ? index < to : index > to; index += step) {
        const int cell = layout.CellIndexFromTarget(index);
        if (cell < 0 || static_cast<size_t>(cell) >= layout.m_cells.size() || !layout.m_cells[cell])
            continue;
        fn(index, *layout.m_cells[cell]);
    }
}

// As ForEachCell, for the cells that have a target.
template <class TFn>
void ForEachTargetCell(const CLayout& layout, int from, int to, int step, TFn fn)
{
    ForEachCell(layout, from, to, step, [&](int index, const CFrame& cell) {
        if (cell.m_target)
            fn(index, cell, *cell.m_target);
    });
}

inline bool HasArea(const RECT& rect)
{
    return rect.right - rect.left >= 1 && rect.bottom - rect.top >= 1;
}

// In 64 bits: the rectangles of far zooms multiply beyond int.
inline long long Width64(const RECT& rect)
{
    return static_cast<long long>(rect.right) - rect.left;
}

inline long long Height64(const RECT& rect)
{
    return static_cast<long long>(rect.bottom) - rect.top;
}

}  // namespace fvt

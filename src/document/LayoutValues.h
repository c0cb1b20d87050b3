#pragma once

#include "settings/SettingEnums.h"

#include <windows.h>

namespace fvt {

// The length of one of n cells that share span, with gap between two cells
// and the margins before the first and after the last; truncated toward
// zero. Fewer than one cell counts as one.
int CalcCellLength(int span, int n, int gap, int marginBefore, int marginAfter);

// The layout values the loading code reads, copied from the view's layout
// parameters by the renderer; the document never reaches the renderer itself.
struct CLayoutValues
{
    // Width of one cell when n cells share the view's width.
    int CalcCellWidth(int n) const;

    RateType m_rateType = RateType::FIT;
    double m_rate = 0;  // 0: not zoomed
    SIZE m_cellSize = {};  // the image box of a cell: what Resized frames fit into
    int m_viewWidth = 0;
    int m_columns = 0;
    int m_rows = 0;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_gap = 0;  // between two cells of a row
    bool m_isOpen = false;  // spread (two-page) mode
};

}  // namespace fvt

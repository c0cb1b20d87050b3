#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <vector>

// The columns of a settings list: per column the mask, format, width and
// text of a list-view column. A text below 0x10000 is a string-table id; a
// width of 0 or less shares the free width.
struct CSimpleListColumn
{
    int count;
    const LVCOLUMNW* columns;
};

// The shared columns' width: what the list's width leaves after the
// scroll bar, the borders, 16 pixels and the fixed columns, split evenly
// (the first ones get the remainder's pixels), never below 10.
void ShareColumnWidths(LVCOLUMNW* columns, int count, int listWidth);

// Inserts the columns in order; descriptors longer than an LVCOLUMNW are
// cut to it. Throws when a string-table text is missing.
void InsertListColumns(HWND listView, const LVCOLUMNW* columns, size_t descriptorSize, int count);

// The selected rows, ascending.
void GetSelectedItems(HWND listView, std::vector<int>& indexes);
// Not empty, and without gaps.
bool IsContiguousSelection(const std::vector<int>& indexes);
void SetAllItemsState(HWND listView, UINT state, UINT mask);

// The border strips of a rectangle: top, bottom, left, right; the whole
// rectangle alone when two widths fill its width or height.
void GetBorderRects(const RECT& rect, int width, std::vector<RECT>& strips);

// The focus frame of a row: from its label to its right edge, a one-pixel
// border in the selection or window colour under the dotted focus frame.
void DrawItemFocusFrame(HWND listView, HDC dc, int item, bool selected);

// The column with a sort arrow and its direction; -1 when none has one.
int GetSortColumn(HWND header, bool& descending);
// Puts the arrow on the column alone; other columns lose theirs.
void SetSortColumn(HWND header, int column, bool descending);

// A notification's item number as int; from 0x80000000 on the cast error.
int ToIntChecked(UINT_PTR value);

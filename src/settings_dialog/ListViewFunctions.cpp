/*
 * Helpers for list views with columns: they lay out and insert columns, read and set the
 * selection, draw a row's focus frame and handle the header's sort arrow. InsertListColumns works
 * on a copy of the descriptors, in which ShareColumnWidths fills the open widths and string ids
 * are replaced by loaded texts before anything is inserted. No sort state is kept here: it lives
 * in the header items' format flags, which GetSortColumn reads and SetSortColumn writes.
 */
#include "settings_dialog/ListViewFunctions.h"

#include "atl/AtlListView.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kMinSharedWidth = 10;
constexpr int kReservedWidth = 16;

bool IsResourceId(const wchar_t* text)
{
    return reinterpret_cast<UINT_PTR>(text) < 0x10000;
}

}  // namespace

void ShareColumnWidths(LVCOLUMNW* columns, int count, int listWidth)
{
    int free = listWidth - ::GetSystemMetrics(SM_CXVSCROLL) - 2 * ::GetSystemMetrics(SM_CXEDGE) - kReservedWidth;
    int sharing = 0;
    for (int i = 0; i < count; ++i) {
        if (columns[i].cx > 0)
            free -= columns[i].cx;
        else
            ++sharing;
    }
    if (sharing == 0)
        return;
    // A negative free width leaves a negative rest: every share is the minimum.
    const int share = free / sharing;
    // With 100 pixels free and three sharing columns, the share is 33 and the rest 1, giving 34,
    // 33 and 33.
    int rest = free % sharing;
    for (int i = 0; i < count; ++i) {
        if (columns[i].cx > 0)
            continue;
        int width = share;
        if (rest > 0) {
            ++width;
            --rest;
        }
        // The minimum wins over the free width, so the columns together can become wider than the
        // list.
        columns[i].cx = std::max(width, kMinSharedWidth);
    }
}

void InsertListColumns(HWND listView, const LVCOLUMNW* columns, size_t descriptorSize, int count)
{
    if (count <= 0)
        return;
    // The source advances by descriptorSize while at most one LVCOLUMNW is copied; fields beyond a
    // shorter descriptor stay zero.
    const size_t copied = std::min(descriptorSize, sizeof(LVCOLUMNW));
    std::vector<LVCOLUMNW> work(static_cast<size_t>(count));
    const auto* source = reinterpret_cast<const BYTE*>(columns);
    for (int i = 0; i < count; ++i)
        std::memcpy(&work[i], source + i * descriptorSize, copied);
    RECT rect{};
    ::GetWindowRect(listView, &rect);
    ShareColumnWidths(work.data(), count, rect.right - rect.left);
    // Sized once and never resized, since the columns point into these strings until they are
    // inserted; moving a short string would move its characters too.
    std::vector<std::wstring> texts(work.size());
    for (int i = 0; i < count; ++i) {
        if (!IsResourceId(work[i].pszText))
            continue;
        LoadResourceString(texts[i], static_cast<UINT>(reinterpret_cast<UINT_PTR>(work[i].pszText)));
        work[i].pszText = texts[i].data();
    }
    WTL::CListViewCtrlW list(listView);
    for (int i = 0; i < count; ++i)
        list.InsertColumn(i, &work[i]);
}

void GetSelectedItems(HWND listView, std::vector<int>& indexes)
{
    indexes.clear();
    const WTL::CListViewCtrlW list(listView);
    // The search starts after the given index, so -1 includes row 0 and the result comes out
    // ascending.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        indexes.push_back(i);
}

bool IsContiguousSelection(const std::vector<int>& indexes)
{
    // Relies on ascending indexes without duplicates: 3, 4, 5 passes as 5 == 3 + 3 - 1, while 3, 5
    // fails as 5 != 4.
    return !indexes.empty() && indexes.back() == indexes.front() + static_cast<int>(indexes.size()) - 1;
}

void SetAllItemsState(HWND listView, UINT state, UINT mask)
{
    // The item index -1 applies the change to all rows in one call; state bits outside the mask
    // stay as they are.
    WTL::CListViewCtrlW(listView).SetItemState(-1, state, mask);
}

void GetBorderRects(const RECT& rect, int width, std::vector<RECT>& strips)
{
    strips.clear();
    // A rectangle 2 pixels high with width 1 has no interior left, so it becomes a single strip.
    if (2 * width >= rect.right - rect.left || 2 * width >= rect.bottom - rect.top) {
        strips.push_back(rect);
        return;
    }
    const LONG innerTop = rect.top + width;
    const LONG innerBottom = rect.bottom - width;
    strips.push_back({rect.left, rect.top, rect.right, innerTop});
    strips.push_back({rect.left, innerBottom, rect.right, rect.bottom});
    // The side strips run between the inner edges only, so no corner is covered twice.
    strips.push_back({rect.left, innerTop, rect.left + width, innerBottom});
    strips.push_back({rect.right - width, innerTop, rect.right, innerBottom});
}

void DrawItemFocusFrame(HWND listView, HDC dc, int item, bool selected)
{
    const WTL::CListViewCtrlW list(listView);
    RECT bounds{};
    RECT label{};
    if (!list.GetItemRect(item, &bounds, LVIR_BOUNDS) || !list.GetItemRect(item, &label, LVIR_LABEL))
        return;
    // The frame starts at the label, which leaves an icon in front of it outside.
    bounds.left = label.left;
    std::vector<RECT> strips;
    GetBorderRects(bounds, 1, strips);
    // A system colour brush belongs to the system and is not deleted. The solid border gives
    // DrawFocusRect, which inverts pixels, an even ground.
    const HBRUSH brush = ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    for (const RECT& strip : strips)
        ::FillRect(dc, &strip, brush);
    ::DrawFocusRect(dc, &bounds);
}

int GetSortColumn(HWND header, bool& descending)
{
    const WTL::CHeaderCtrlW control(header);
    const int count = control.GetItemCount();
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!control.GetItem(i, &item) || !(item.fmt & (HDF_SORTUP | HDF_SORTDOWN)))
            continue;
        // Written only when an arrow is found; with a result of -1 the caller's value is
        // unchanged. An item with both flags counts as ascending.
        descending = !(item.fmt & HDF_SORTUP);
        return i;
    }
    return -1;
}

void SetSortColumn(HWND header, int column, bool descending)
{
    WTL::CHeaderCtrlW control(header);
    const int count = control.GetItemCount();
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!control.GetItem(i, &item))
            continue;
        // Both arrows are removed first and one is put back on the chosen column, so a column of
        // -1 clears the header.
        int format = item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column)
            format |= descending ? HDF_SORTDOWN : HDF_SORTUP;
        if (format == item.fmt)
            continue;
        item.fmt = format;
        control.SetItem(i, &item);
    }
}

int ToIntChecked(UINT_PTR value)
{
    // 0x7FFFFFFF is the last value that passes; a larger one would not fit a positive int.
    if (value >= 0x80000000u)
        ThrowCastError(L"UINT_PTR", L"int", std::to_wstring(value));
    return static_cast<int>(value);
}

/*
 * Checks the helper functions behind the list view: the strips that make up a border, the test for
 * a selection without gaps, the checked conversion to int, and the columns with their sort arrow.
 * The first three are plain calculations fed with values at their limits. The last test needs a
 * real list view, because the arrow is kept in the format flags of its header items.
 */
#include "resources/strings/foundation.h"
#include "settings_dialog/ListViewFunctions.h"

#include "atl/AtlListView.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <vector>

namespace {

// RECT is a plain C structure without a comparison of its own.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(ListViewFunctions, BorderRectsAreFourStripsOrTheWholeRectangle)
{
    struct Case
    {
        RECT rect;
        int width;
        // The order counts: top, bottom, left, right. The side strips run only between the other
        // two, so no corner is covered twice; for the height 5 to 15 and width 3 they reach from 8
        // to 12.
        std::vector<RECT> strips;
    };
    const Case cases[] = {
        {{0, 0, 10, 8}, 1, {{0, 0, 10, 1}, {0, 7, 10, 8}, {0, 1, 1, 7}, {9, 1, 10, 7}}},
        {{5, 5, 25, 15}, 3, {{5, 5, 25, 8}, {5, 12, 25, 15}, {5, 8, 8, 12}, {22, 8, 25, 12}}},
        // Two widths fill the height or the width.
        {{0, 0, 10, 2}, 1, {{0, 0, 10, 2}}},
        {{0, 0, 6, 20}, 3, {{0, 0, 6, 20}}},
    };
    for (const Case& c : cases) {
        std::vector<RECT> strips;
        GetBorderRects(c.rect, c.width, strips);
        // Fatal, as the loop uses the same index for both vectors.
        ASSERT_EQ(strips.size(), c.strips.size());
        for (size_t i = 0; i < strips.size(); ++i)
            EXPECT_TRUE(strips[i] == c.strips[i]) << "strip " << i << " of width " << c.width;
    }
}

TEST(ListViewFunctions, ContiguousSelectionsAndCheckedItemNumbers)
{
    EXPECT_FALSE(IsContiguousSelection({}));
    EXPECT_TRUE(IsContiguousSelection({3}));
    EXPECT_TRUE(IsContiguousSelection({1, 2, 3}));
    // The step from 2 to 4 breaks the run. An empty selection does not count as contiguous, while
    // a single item does.
    EXPECT_FALSE(IsContiguousSelection({1, 2, 4}));

    EXPECT_EQ(ToIntChecked(0x7FFFFFFF), 0x7FFFFFFF);
    // One more than the largest int would turn negative in a plain cast; the function throws an
    // error with this string id.
    EXPECT_EQ(fvt_test::ThrownId([] { ToIntChecked(0x80000000u); }), IDS_CAST_ERROR);
}

TEST(ListViewFunctions, TheSortArrowIsOnOneColumnOnly)
{
    // The list view's window class has to be registered before CreateWindowExW can find it.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    const HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_REPORT, 0, 0, 300, 200, nullptr, nullptr,
                                        nullptr, nullptr);
    ASSERT_TRUE(list);
    const auto column = [](int width, const wchar_t* text) {
        LVCOLUMNW c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        c.cx = width;
        // The structure wants a writable pointer even where the text is only read, hence the cast.
        c.pszText = const_cast<wchar_t*>(text);
        return c;
    };
    // The last text is the string-table id of "Pattern".
    const LVCOLUMNW columns[] = {column(50, L"a"), column(50, L"b"),
                                 column(0, reinterpret_cast<const wchar_t*>(static_cast<UINT_PTR>(226)))};
    InsertListColumns(list, columns, sizeof(LVCOLUMNW), 3);
    const HWND header = WTL::CListViewCtrlW(list).GetHeader();
    ASSERT_EQ(WTL::CHeaderCtrlW(header).GetItemCount(), 3);
    wchar_t text[16] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 16;
    // Reads the third header back to show that the id was replaced by its text from the string
    // table.
    WTL::CHeaderCtrlW(header).GetItem(2, &item);
    EXPECT_STREQ(text, L"Pattern");

    bool descending = true;
    // No column has an arrow yet, which is reported as -1.
    EXPECT_EQ(GetSortColumn(header, descending), -1);
    SetSortColumn(header, 1, true);
    EXPECT_EQ(GetSortColumn(header, descending), 1);
    EXPECT_TRUE(descending);
    SetSortColumn(header, 2, false);
    EXPECT_EQ(GetSortColumn(header, descending), 2);
    EXPECT_FALSE(descending);
    // The same structure is used again, now asking for the format instead of the text.
    item.mask = HDI_FORMAT;
    WTL::CHeaderCtrlW(header).GetItem(1, &item);
    // Setting the arrow on column 2 has taken it off column 1.
    EXPECT_EQ(item.fmt & (HDF_SORTUP | HDF_SORTDOWN), 0);
    ::DestroyWindow(list);
}

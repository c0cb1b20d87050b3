/*
 * Replaces the list box's own prefix and exact searches with one case-sensitive comparison. Both
 * message handlers end in FindExact, which wraps around the list and asks ItemEquals about each
 * item.
 */
#include "uikit/bound_controls/ListBoxCb.h"

#include <algorithm>
#include <vector>

int CListBoxCb::FindExact(int start, const std::wstring& text)
{
    const int count = GetCount();
    const int first = std::max(start, 0);
    for (int i = first; i < count; ++i) {
        if (ItemEquals(i, text))
            return i;
    }
    // The wrapped part: with 5 items and start 3 the order is 3, 4, 0, 1, 2. The min keeps a start
    // past the end inside the list.
    for (int i = 0; i < std::min(first, count); ++i) {
        if (ItemEquals(i, text))
            return i;
    }
    return LB_ERR;
}

LRESULT CListBoxCb::OnFindString(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    return SendMessage(LB_FINDSTRINGEXACT, wParam, lParam);
}

LRESULT CListBoxCb::OnFindStringExact(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const auto* text = reinterpret_cast<const wchar_t*>(lParam);
    return text ? FindExact(static_cast<int>(wParam), text) : LB_ERR;
}

bool CListBoxCb::ItemEquals(int index, const std::wstring& text)
{
    // Comparing lengths first spares the copy for most mismatches.
    const int length = GetTextLen(index);
    if (length < 0 || static_cast<size_t>(length) != text.size())
        return false;
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    return GetText(index, buffer.data()) == length && text.compare(0, text.size(), buffer.data(), length) == 0;
}

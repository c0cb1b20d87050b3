/*
 * Reads, searches, selects, fills and sizes combo boxes through window messages sent to a bare
 * handle. GetComboItemText is the shared reader: the search, the text getter and the width
 * measuring go through it, and skip the item or fall back when it returns false. SetComboText
 * builds on the search, so it selects an item only on an exact match. Nothing is kept between
 * calls; the control itself holds the items and the selection.
 */
#include "uikit/bound_controls/ComboUtil.h"

#include "foundation/Exception.h"
#include "foundation/FixedPoint.h"
#include "uikit/windows/WindowUtil.h"

#include <algorithm>
#include <vector>

namespace {

// The list's extra width beside the longest text.
constexpr int kDroppedMargin = 6;

int TextWidth(HDC dc, const std::wstring& text)
{
    // A text that cannot be measured counts as 0 wide, so it never raises the maximum.
    SIZE size{};
    if (!::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size))
        return 0;
    return size.cx;
}

int DroppedMargin(HWND combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    const bool hasInfo = ::SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    if (hasInfo && info.hwndList && (::GetWindowLongPtrW(info.hwndList, GWL_STYLE) & WS_VSCROLL))
        return kDroppedMargin + ::GetSystemMetrics(SM_CXVSCROLL);
    return kDroppedMargin;
}

}  // namespace

bool GetComboItemText(HWND combo, int index, std::wstring& text)
{
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR)
        return false;
    // The reported length leaves out the terminating null, hence one more element.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    // A failed copy gives an empty text and still true: only the length query decides the result.
    text.assign(buffer.data(), copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return true;
}

int FindComboItemExact(HWND combo, int start, const std::wstring& text)
{
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    std::wstring item;
    for (int i = std::max(start, 0); i < count; ++i) {
        if (GetComboItemText(combo, i, item) && item == text)
            return i;
    }
    return -1;
}

bool SetComboText(HWND combo, const std::wstring& text)
{
    std::wstring shown;
    ReadWindowText(combo, shown);
    if (shown == text)
        return true;
    const int index = FindComboItemExact(combo, 0, text);
    if (index >= 0 && ::SendMessageW(combo, CB_SETCURSEL, index, 0) != CB_ERR)
        return true;
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return ::SetWindowTextW(combo, text.c_str()) != FALSE;
}

std::wstring GetComboText(HWND combo, bool trim)
{
    std::wstring text;
    // CB_ERR is -1, so a combo without a selection takes the window text below.
    const int selected = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (selected < 0 || !GetComboItemText(combo, selected, text))
        ReadWindowText(combo, text);
    if (trim)
        TrimIf(text, IsSpaceOrCr);
    return text;
}

void FitComboDroppedWidth(HWND combo)
{
    const HDC dc = ::GetDC(combo);
    if (!dc)
        return;
    // Measuring needs the combo's own font; the old one goes back before the DC is released.
    const HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(combo, WM_GETFONT, 0, 0)));
    int widest = 0;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    std::wstring item;
    for (int i = 0; i < count; ++i) {
        if (GetComboItemText(combo, i, item))
            widest = std::max(widest, TextWidth(dc, item));
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(combo, dc);
    RECT client{};
    ::GetClientRect(combo, &client);
    // With a widest text of 100 and no scroll bar, 106 competes with the client width: a 150 wide
    // combo keeps 150.
    const int width = std::max(widest + DroppedMargin(combo), static_cast<int>(client.right - client.left));
    ::SendMessageW(combo, CB_SETDROPPEDWIDTH, width, 0);
}

HWND GetComboEdit(HWND combo)
{
    for (HWND child = ::GetWindow(combo, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowClass(child, L"Edit"))
            return child;
    }
    return nullptr;
}

void FillComboRange(HWND combo, int start, int end, int step, int digits)
{
    if (step == 0 || (step > 0 && end < start) || (step < 0 && start < end))
        return;
    // The division drops the remainder, so end is added only when a step lands on it: 0 to 10 by 4
    // gives 10 / 4 + 1 = 3 items, 0, 4 and 8. 64 bits keep end - start from overflowing.
    const INT64 count = (static_cast<INT64>(end) - start) / step + 1;
    for (INT64 i = 0; i < count; ++i) {
        const std::wstring text = FormatFixedPoint64(start + i * step, digits);
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void AddComboNumbers(HWND combo, const DWORD* numbers, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(numbers[i]).c_str()));
}

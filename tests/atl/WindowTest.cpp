/*
 * Checks the CWindowW wrapper on real windows, comparing screen positions and style bits with
 * values worked out by hand. The windows are borderless STATIC controls, so window and client
 * areas coincide and the sums need no frame widths. Each test creates its own windows and destroys
 * them at its end.
 */
#include "atl/AtlWindow.h"

#include <gtest/gtest.h>

namespace {

using ATL::CWindowW;

// With WS_CHILD in the style, the owner argument becomes the parent and the rectangle counts from
// its client area.
HWND MakePopup(HWND owner, RECT rect, DWORD style = WS_POPUP | WS_VISIBLE)
{
    return ::CreateWindowExW(0, L"STATIC", L"", style, rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
}

POINT CentreOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST(WindowTest, CentresOnTheVisibleOwnerAndStaysOnTheWorkArea)
{
    const HWND owner = MakePopup(nullptr, {100, 100, 500, 400});
    CWindowW popup(MakePopup(owner, {0, 0, 100, 50}));
    ASSERT_TRUE(popup.CenterWindow());
    // The owner's centre is (100 + 500) / 2 = 300 across and (100 + 400) / 2 = 250 down.
    EXPECT_EQ(300, CentreOf(popup).x);
    EXPECT_EQ(250, CentreOf(popup).y);

    // An owner hanging off the top-left corner: the popup is kept on the work area.
    ::SetWindowPos(owner, nullptr, -380, -280, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    // The owner now spans -380 to 20 by -280 to 20, so plain centring would put the popup at -230,
    // -155.
    ASSERT_TRUE(popup.CenterWindow());
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromWindow(popup, MONITOR_DEFAULTTONEAREST), &info);
    RECT rect{};
    popup.GetWindowRect(&rect);
    EXPECT_EQ(info.rcWork.left, rect.left);
    EXPECT_EQ(info.rcWork.top, rect.top);

    popup.DestroyWindow();
    ::DestroyWindow(owner);
}

TEST(WindowTest, CentresAChildOnItsParent)
{
    const HWND parent = MakePopup(nullptr, {50, 60, 450, 360});
    CWindowW child(MakePopup(parent, {0, 0, 40, 20}, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(child.CenterWindow());
    EXPECT_EQ(250, CentreOf(child).x);
    EXPECT_EQ(210, CentreOf(child).y);
    ::DestroyWindow(parent);
}

TEST(WindowTest, ModifiesStyleBitsAndMapsRectangles)
{
    CWindowW window(MakePopup(nullptr, {10, 20, 110, 70}, WS_POPUP));
    EXPECT_TRUE(window.ModifyStyle(0, WS_DISABLED));
    EXPECT_TRUE(window.GetStyle() & WS_DISABLED);
    EXPECT_FALSE(window.ModifyStyle(0, WS_DISABLED));  // nothing changed
    EXPECT_TRUE(window.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(window.GetExStyle() & WS_EX_TOOLWINDOW);

    RECT rect{0, 0, 5, 5};
    ASSERT_TRUE(window.ClientToScreen(&rect));
    // The client origin lies at the window's corner, 10, 20, as there is no border.
    EXPECT_EQ(10, rect.left);
    EXPECT_EQ(20, rect.top);
    ASSERT_TRUE(window.ScreenToClient(&rect));
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(5, rect.bottom);
    window.DestroyWindow();
    EXPECT_EQ(nullptr, window.m_hWnd);
}

}  // namespace

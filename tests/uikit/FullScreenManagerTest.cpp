/*
 * Checks that a frame entering full screen covers its monitor exactly, without caption or sizing
 * border, and gets its old rectangle and styles back on leaving. The frame counts its switches and
 * records the rectangles announced for them, so the tests can also see when a call did nothing.
 * The last test checks monitor lookups, including ones that must fail, and the text written for
 * points, rectangles and monitor records.
 */
#include "CommandBarCtrlFixture.h"

#include "uikit/windows/MonitorInfo.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <sstream>

namespace {

using fvt_test::CTestFrame;

// RECT has no equality operator; comparing the text forms also makes a failed check print both
// sets of coordinates.
std::wstring RectWText(const RECT& rect)
{
    std::wostringstream out;
    WriteRect(out, rect);
    return out.str();
}

// WS_CAPTION is itself two bits, WS_BORDER and WS_DLGFRAME, so a test for presence must compare
// with the full mask and not just with nonzero.
constexpr DWORD kSizingStyles = WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

}  // namespace

TEST(FullScreenManagerTest, EnteringCoversTheMonitorAndLeavingRestoresTheWindow)
{
    CTestFrame frame;
    frame.ShowActive();
    RECT windowed{};
    frame.GetWindowRect(&windowed);
    const DWORD style = frame.GetStyle();
    const DWORD exStyle = frame.GetExStyle();
    ASSERT_EQ(style & kSizingStyles, kSizingStyles);

    frame.SetFullScreen(true);
    EXPECT_TRUE(frame.IsFullScreen());
    EXPECT_EQ(frame.m_fullScreenChanges, 1);
    EXPECT_EQ(frame.GetStyle() & kSizingStyles, 0u);
    // Putting the removed bits back must give the old style exactly, which works because the
    // assertion above made sure they were set before.
    EXPECT_EQ(frame.GetStyle() | kSizingStyles, style) << "no other bit changes";
    EXPECT_EQ(frame.GetExStyle() & WS_EX_WINDOWEDGE, 0u);
    RECT covered{};
    frame.GetWindowRect(&covered);
    MONITORINFOEXW monitor;
    ASSERT_TRUE(GetMonitorInfoFromWindow(frame.m_hWnd, MONITOR_DEFAULTTONEAREST, monitor));
    EXPECT_EQ(RectWText(covered), RectWText(monitor.rcMonitor)) << "the whole monitor, not its work area";

    frame.SetFullScreen(true);
    EXPECT_EQ(frame.m_fullScreenChanges, 1) << "a second entry does nothing";

    frame.SetFullScreen(false);
    EXPECT_FALSE(frame.IsFullScreen());
    EXPECT_EQ(frame.m_fullScreenChanges, 2);
    EXPECT_EQ(frame.GetStyle(), style);
    EXPECT_EQ(frame.GetExStyle(), exStyle);
    RECT restored{};
    frame.GetWindowRect(&restored);
    EXPECT_EQ(RectWText(restored), RectWText(windowed));

    frame.SetFullScreen(false);
    EXPECT_EQ(frame.m_fullScreenChanges, 2) << "leaving a windowed frame does nothing";

    // Each switch announced its rectangle while the window still had the old one.
    ASSERT_EQ(frame.m_comingRects.size(), 2u);
    EXPECT_EQ(RectWText(frame.m_comingRects[0].first), RectWText(windowed));
    EXPECT_EQ(RectWText(frame.m_comingRects[0].second), RectWText(covered));
    EXPECT_EQ(RectWText(frame.m_comingRects[1].first), RectWText(covered));
    EXPECT_EQ(RectWText(frame.m_comingRects[1].second), RectWText(windowed));
}

TEST(FullScreenManagerTest, AFrameWithoutWindowEdgeKeepsItsExtendedStyle)
{
    // The system adds the edge to any window with a caption or sizing border.
    CTestFrame frame;
    // WS_BORDER is part of WS_CAPTION, so it is removed and then added again. What remains is a
    // thin border without a title bar.
    frame.ModifyStyle(WS_CAPTION | WS_THICKFRAME, WS_BORDER, SWP_FRAMECHANGED);
    frame.ModifyStyleEx(WS_EX_WINDOWEDGE, WS_EX_TOOLWINDOW, SWP_FRAMECHANGED);
    const DWORD exStyle = frame.GetExStyle();
    // If the edge bit were still set, entering full screen would remove it and the comparison
    // below would test something else.
    ASSERT_EQ(exStyle & WS_EX_WINDOWEDGE, 0u);
    frame.SetFullScreen(true);
    EXPECT_EQ(frame.GetExStyle(), exStyle);
    frame.SetFullScreen(false);
}

TEST(MonitorInfoTest, LookupsFindTheOneMonitorAndWriteTheirTextForms)
{
    MONITORINFOEXW primary;
    ASSERT_TRUE(GetPrimaryMonitorInfo(primary));
    // The primary monitor's top-left corner is the origin of the virtual screen, so its size alone
    // gives the rectangle.
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_EQ(RectWText(primary.rcMonitor), RectWText(screen));
    EXPECT_NE(primary.szDevice[0], L'\0') << "the device name is filled";

    MONITORINFOEXW found;
    // Lies outside a single screen of less than 5000 pixels a side, so the same rectangle finds no
    // monitor with DEFAULTTONULL and the existing one with DEFAULTTONEAREST.
    const RECT distant{5000, 5000, 5100, 5100};
    EXPECT_FALSE(GetMonitorInfoFromRect(distant, MONITOR_DEFAULTTONULL, found));
    ASSERT_TRUE(GetMonitorInfoFromRect(distant, MONITOR_DEFAULTTONEAREST, found));
    EXPECT_EQ(RectWText(found.rcMonitor), RectWText(screen));
    EXPECT_TRUE(GetMonitorInfoFromPoint({10, 10}, MONITOR_DEFAULTTONULL, found));
    EXPECT_TRUE(GetMonitorInfoAtCursor(MONITOR_DEFAULTTONEAREST, found));
    EXPECT_FALSE(GetMonitorInfoFromHandle(nullptr, found));

    std::wostringstream point;
    WritePoint(point, {-3, 7});
    EXPECT_EQ(point.str(), L"(-3, 7)");
    EXPECT_EQ(RectWText({0, 0, 1920, 1080}), L"(0, 0)-(1920, 1080)");
    // The record is filled by hand, so the expected text does not depend on the machine.
    // MONITORINFOF_PRIMARY is the 1 after "Flags:".
    MONITORINFOEXW record{};
    wcscpy(record.szDevice, L"\\\\.\\DISPLAY1");
    record.dwFlags = MONITORINFOF_PRIMARY;
    record.rcMonitor = {0, 0, 1280, 1024};
    record.rcWork = {0, 0, 1280, 1000};
    std::wostringstream text;
    WriteMonitorInfo(text, record);
    EXPECT_EQ(text.str(), L"\\\\.\\DISPLAY1, Flags: 1, rcMonitor: (0, 0)-(1280, 1024), rcWork: (0, 0)-(1280, 1000)");
}

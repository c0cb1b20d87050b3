/*
 * Checks small helpers around input, messages, colours and rectangles, mostly by calling them with
 * fixed values and comparing the results. Some tests work on state shared by the thread or the
 * process: the key state, the message queue and the installed message log. Those put the state
 * back or empty it, so that later tests start from a known point.
 */
#include "uikit/windows/InputUtil.h"
#include "uikit/windows/ModalPump.h"

#include "atl/AtlApp.h"
#include "foundation/Exception.h"
#include "foundation/MessageLog.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "uikit/drawing/ColorUtil.h"
#include "uikit/windows/PointRect.h"
#include "uikit/windows/WindowMessageName.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Installs a message log over a string stream for one test.
class CCapturedLog
{
public:
    CCapturedLog()
    {
        // The log takes ownership of the stream, so a plain pointer is kept to read the text back.
        // It stays valid while the log is installed, which is the lifetime of this object.
        auto stream = std::make_unique<std::wostringstream>();
        m_stream = stream.get();
        SetMessageLog(std::make_shared<CLogFile>(std::move(stream)));
    }
    ~CCapturedLog() { SetMessageLog(nullptr); }
    CCapturedLog(const CCapturedLog&) = delete;
    CCapturedLog& operator=(const CCapturedLog&) = delete;

    std::wstring Text() const { return m_stream->str(); }

private:
    std::wostringstream* m_stream;
};

// Claims each message it is offered: TRUE tells the pump that the message is handled and must not
// be dispatched.
class CConsumeAll : public WTL::CMessageFilter
{
public:
    BOOL PreTranslateMessage(MSG*) override
    {
        ++m_count;
        return TRUE;
    }

    int m_count = 0;
};

}  // namespace

TEST(GetMouseKeyState, ReportsTheButtonsAndKeysDownInTheThreadState)
{
    // The key state belongs to the thread, so it is saved here and restored at the end.
    BYTE saved[256] = {};
    ASSERT_TRUE(::GetKeyboardState(saved));
    BYTE keys[256] = {};
    keys[VK_RBUTTON] = 0x80;
    keys[VK_SHIFT] = 0x80;
    ASSERT_TRUE(::SetKeyboardState(keys));
    EXPECT_EQ(GetMouseKeyState(), static_cast<WPARAM>(MK_RBUTTON | MK_SHIFT));
    // The high bit means down, the low bit toggled. 0x81 is both and counts as pressed; 0x01 for
    // Ctrl is toggled but up, so MK_CONTROL must not appear.
    keys[VK_XBUTTON2] = 0x81;
    keys[VK_CONTROL] = 0x01;
    ASSERT_TRUE(::SetKeyboardState(keys));
    EXPECT_EQ(GetMouseKeyState(), static_cast<WPARAM>(MK_RBUTTON | MK_SHIFT | MK_XBUTTON2));
    ::SetKeyboardState(saved);
}

TEST(IsBeyondDragDistance, ComparesWithTheSystemDragRectangle)
{
    const LONG cx = ::GetSystemMetrics(SM_CXDRAG);
    const LONG cy = ::GetSystemMetrics(SM_CYDRAG);
    // A move of exactly the system metric is still inside; one pixel more in either direction is
    // beyond it.
    EXPECT_FALSE(IsBeyondDragDistance({10, 10}, {10 + cx, 10}));
    EXPECT_TRUE(IsBeyondDragDistance({10, 10}, {10 + cx + 1, 10}));
    EXPECT_FALSE(IsBeyondDragDistance({10, 10}, {10 - cx, 10 - cy}));
    EXPECT_TRUE(IsBeyondDragDistance({10, 10}, {10, 10 - cy - 1}));
}

TEST(TraceMessage, WritesTheMessageOnlyWhileALogIsOpen)
{
    const MSG msg{reinterpret_cast<HWND>(0x1234), WM_USER + 5, 0xAB, 0xCD, 0, {}};
    // No log is open yet, so this call must leave nothing behind: the text below holds a single
    // line.
    TraceMessage(msg);
    CCapturedLog log;
    TraceMessage(msg);
    std::wostringstream expected;
    expected << L"OnDebug: WM_USER+5 hwnd: " << reinterpret_cast<void*>(0x1234) << L" sParam: "
             << reinterpret_cast<void*>(0xAB) << L" lParam: " << reinterpret_cast<void*>(0xCD) << L"\n";
    EXPECT_EQ(log.Text(), expected.str());
}

TEST(GetWindowMessageName, NamesKnownMessagesAndRanges)
{
    EXPECT_EQ(GetWindowMessageName(WM_PAINT), L"WM_PAINT");
    EXPECT_EQ(GetWindowMessageName(WM_LBUTTONDOWN), L"WM_LBUTTONDOWN");
    EXPECT_EQ(GetWindowMessageName(WM_USER), L"WM_USER+0");
    // WM_USER is 0x400, so 0x7FFF gives 32767 - 1024 = 31743, the last number before the WM_APP
    // range starts at 0x8000.
    EXPECT_EQ(GetWindowMessageName(0x7FFF), L"WM_USER+31743");
    EXPECT_EQ(GetWindowMessageName(WM_APP + 2), L"WM_APP+2");
    // From 0xC000 on, numbers are handed out at run time by RegisterWindowMessage, so the plain
    // number is given.
    EXPECT_EQ(GetWindowMessageName(0xC123), L"0x" + ToHexString(0xC123));
}

TEST(PumpOneMessage, DispatchesOrFiltersAndStopsAtQuit)
{
    fvt_test::PumpMessages();
    int seen = 0;
    fvt_test::CHiddenWindow window([&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        seen += msg == WM_APP + 1;
        return false;
    });
    ::PostMessageW(window.Handle(), WM_APP + 1, 0, 0);
    // Other messages may be queued ahead of the posted one, so the loop pumps until the window has
    // seen it.
    while (seen == 0)
        ASSERT_TRUE(PumpOneMessage(nullptr));

    CConsumeAll filter;
    ::PostMessageW(window.Handle(), WM_APP + 1, 0, 0);
    while (filter.m_count == 0)
        ASSERT_TRUE(PumpOneMessage(&filter));
    // Still 1: the second message reached the filter but not the window.
    EXPECT_EQ(seen, 1);

    ::PostQuitMessage(3);
    EXPECT_FALSE(PumpOneMessage(nullptr));
    MSG msg{};
    // The quit message can still be found after the pump has stopped, exit code included. Removing
    // it keeps it from ending the pumps of later tests.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(ColorUtil, BlendsChannelsWithTruncationAndLimits)
{
    const ARGB32 black = 0xFF000000;
    const ARGB32 white = 0xFFFFFFFF;
    EXPECT_EQ(BlendArgb(black, white, 0.0), black);
    EXPECT_EQ(BlendArgb(black, white, 1.0), white);
    // Halfway from 0 to 255 is 127.5, cut to 127 = 0x7F.
    EXPECT_EQ(BlendArgb(black, white, 0.5), 0xFF7F7F7Fu);
    // A negative share moves away from the second colour: 200 + 100 = 300 is limited to 255.
    EXPECT_EQ(BlendChannel(200, 100, -1.0), 255);
    EXPECT_EQ(BlendChannel(100, 200, -1.0), 0);
    EXPECT_EQ(BlendChannel(10, 20, 0.25), 12);

    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // A COLORREF holds red in its lowest byte, an ARGB value holds blue there, so the channels
    // change places.
    const ARGB32 expected = 0xFF000000u | (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
    EXPECT_EQ(SysColorToArgb(COLOR_WINDOW), expected);
}

TEST(PointRect, ComparesNormalizesAndDeflates)
{
    const POINT diff = AbsDiff({3, 10}, {7, 4});
    EXPECT_EQ(diff.x, 4);
    EXPECT_EQ(diff.y, 6);
    EXPECT_TRUE(IsLessOrEqual({1, 2}, {1, 3}));
    EXPECT_FALSE(IsLessOrEqual({2, 2}, {1, 3}));

    // The right edge 2 lies left of 5 and is pulled up to it, which gives an empty width; the
    // edges are not swapped. The result tells whether anything was changed.
    RECT rect{5, 5, 2, 9};
    EXPECT_TRUE(NormalizeRect(rect));
    EXPECT_TRUE(::EqualRect(&rect, std::data({RECT{5, 5, 5, 9}})));
    EXPECT_FALSE(NormalizeRect(rect));

    rect = {0, 0, 10, 10};
    // The left edge goes to 6 and the right would go to 4, so the right stops at 6 and the result
    // is false.
    EXPECT_FALSE(DeflateRectBy(rect, {6, 0, 6, 0}));
    EXPECT_TRUE(::EqualRect(&rect, std::data({RECT{6, 0, 6, 10}})));
    rect = {0, 0, 10, 10};
    EXPECT_TRUE(DeflateRectBy(rect, {1, 2, 3, 4}));
    EXPECT_TRUE(::EqualRect(&rect, std::data({RECT{1, 2, 7, 6}})));
}

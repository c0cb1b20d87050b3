/*
 * Checks two window mix-ins: one that lets a child show its parent's background, and one that ties
 * a message filter to the thread's message loop. For the first, the parent erases itself in red
 * and blue with a fixed border, and the test looks for that border at the matching place in the
 * child, before and after a move. For the second, filters count their calls while a message is
 * passed to the loop by hand.
 */
#include "uikit/controls/TransparentChild.h"
#include "uikit/windows/MessageFilterImpl.h"

#include "ControlHost.h"
#include "atl/AtlWin.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <memory>

using fvt_test::CControlHost;

namespace {

// A child that paints nothing of its own: all it shows is its erase.
class CClearChild : public ATL::CWindowImpl<CClearChild>, public CTransparentChildImpl<CClearChild>
{
public:
    // WM_PAINT is handled here; the other messages go to the mix-in, which supplies the
    // background.
    BEGIN_MSG_MAP(CClearChild)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        CHAIN_MSG_MAP(CTransparentChildImpl<CClearChild>)
    END_MSG_MAP()

private:
    // BeginPaint sends the WM_ERASEBKGND that draws the child and validates the update region.
    // Without it, Windows would go on producing WM_PAINT.
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&)
    {
        PAINTSTRUCT paint;
        ::BeginPaint(m_hWnd, &paint);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
};

// Red left of x = 100, blue from there on.
bool ErasePattern(HWND window, UINT msg, WPARAM wParam, LRESULT& result)
{
    if (msg != WM_ERASEBKGND)
        return false;
    const auto dc = reinterpret_cast<HDC>(wParam);
    RECT client;
    ::GetClientRect(window, &client);
    const HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    const HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
    // FillRect leaves out the right edge, so x = 99 is the last red column and x = 100 the first
    // blue one.
    const RECT left = {client.left, client.top, 100, client.bottom};
    const RECT right = {100, client.top, client.right, client.bottom};
    ::FillRect(dc, &left, red);
    ::FillRect(dc, &right, blue);
    ::DeleteObject(red);
    ::DeleteObject(blue);
    result = 1;
    return true;
}

class CCountingFilter : public CMessageFilterImpl
{
public:
    BOOL PreTranslateMessage(MSG*) override
    {
        // The count is shared, so a test can keep a copy and read it after the filter has been
        // destroyed.
        ++*calls;
        return FALSE;
    }
    std::shared_ptr<int> calls = std::make_shared<int>(0);
};

}  // namespace

TEST(CTransparentChildImpl, ShowsTheParentsPatternAtItsOwnOffset)
{
    HWND parent = nullptr;
    CControlHost host([&](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        // Messages arrive while the host is still being constructed; until parent is set below,
        // they are left to the default handling.
        return parent && ErasePattern(parent, msg, wParam, result);
    });
    parent = host.Handle();
    ::SetWindowLongW(parent, GWL_STYLE, ::GetWindowLongW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    // With WS_CLIPCHILDREN, set just above, the parent's own erase skips the child's area, so the
    // pattern seen there has to come from the child.
    CClearChild child;
    RECT rect = {90, 10, 110, 30};
    ASSERT_TRUE(child.Create(parent, rect, nullptr, WS_CHILD | WS_VISIBLE));
    host.Show();
    auto pixels = fvt_test::ShotWhen(parent, child.m_hWnd,
                                     [](const fvt_test::CPixels& p) { return p.At(10, 5) == 0x0000FFu; });
    // The child starts at x = 90, so the border at 100 in the parent is at 10 in the child.
    EXPECT_PIXEL(pixels, 9, 5, 0xFF0000);
    EXPECT_PIXEL(pixels, 10, 5, 0x0000FF);

    ::SetWindowPos(child.m_hWnd, nullptr, 85, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    // SWP_NOREDRAW keeps Windows from invalidating anything, so the update region has to come from
    // the mix-in.
    EXPECT_TRUE(::GetUpdateRect(child.m_hWnd, nullptr, FALSE)) << "a move invalidates the child";
    // After the move the border is at 100 - 85 = 15. Column 14 was blue before and turns red only
    // when the child is drawn again.
    pixels = fvt_test::ShotWhen(child.m_hWnd, child.m_hWnd,
                                [](const fvt_test::CPixels& p) { return p.At(14, 5) == 0xFF0000u; });
    EXPECT_PIXEL(pixels, 14, 5, 0xFF0000);
    EXPECT_PIXEL(pixels, 15, 5, 0x0000FF);
}

TEST(CMessageFilterImpl, AFilterThatGoesIsNoLongerCalled)
{
    WTL::CMessageLoop loop;
    ASSERT_TRUE(_Module.AddMessageLoop(&loop));
    CControlHost target;
    MSG msg{target.Handle(), WM_APP, 0, 0, 0, {0, 0}};
    auto kept = std::make_unique<CCountingFilter>();
    auto going = std::make_unique<CCountingFilter>();
    const auto goingCalls = going->calls;
    EXPECT_TRUE(kept->AddToMessageLoop());
    EXPECT_TRUE(going->AddToMessageLoop());
    EXPECT_FALSE(going->AddToMessageLoop());
    loop.PreTranslateMessage(&msg);
    // One call, not two: the refused second registration added nothing.
    EXPECT_EQ(*goingCalls, 1);

    // The filter's destructor has to take it out of the loop, which would otherwise call a
    // destroyed object on the next message.
    going.reset();
    loop.PreTranslateMessage(&msg);
    EXPECT_EQ(*goingCalls, 1);
    EXPECT_EQ(*kept->calls, 2);

    EXPECT_TRUE(kept->RemoveFromMessageLoop());
    EXPECT_FALSE(kept->IsInMessageLoop());
    EXPECT_TRUE(_Module.RemoveMessageLoop());
    CCountingFilter loopless;
    EXPECT_FALSE(loopless.AddToMessageLoop()) << "a thread without a loop takes no filter";
}

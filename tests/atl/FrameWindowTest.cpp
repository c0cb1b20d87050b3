/*
 * Creates real frame windows from a minimal frame class and checks what the frame base supplies:
 * class resources, styles, the quit message, and the handing of focus and background to a client
 * window. Destroying a top-level frame posts WM_QUIT to the test's thread, so each test that does
 * it calls TakeQuit to clear the queue. Background erasing is tested by sending WM_ERASEBKGND with
 * a memory surface and reading one pixel back.
 */
#include "atl/AtlFrame.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kFrameId = 137;  // the program's title and icon

class CTinyFrame : public WTL::CFrameWindowImpl<CTinyFrame>
{
public:
    DECLARE_FRAME_WND_CLASS(nullptr, kFrameId)

    BEGIN_MSG_MAP(CTinyFrame)
        CHAIN_MSG_MAP(WTL::CFrameWindowImpl<CTinyFrame>)
    END_MSG_MAP()
};

// The exit code of a WM_QUIT waiting for this thread, or -1.
int TakeQuit()
{
    MSG msg;
    // PM_REMOVE takes the quit off the queue, so that a later test on this thread does not find
    // it. The exit code travels in wParam.
    return ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(msg.wParam) : -1;
}

// The pixel a WM_ERASEBKGND leaves in a black memory surface.
COLORREF ErasedPixel(HWND window)
{
    const HDC screen = ::GetDC(nullptr);
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 8, 8);
    const HGDIOBJ previous = ::SelectObject(dc, bitmap);
    const RECT all{0, 0, 8, 8};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // The surface was filled black, so a pixel that is still black means the window painted
    // nothing.
    const COLORREF pixel = ::GetPixel(dc, 2, 2);
    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return pixel;
}

}  // namespace

TEST(FrameWindow, ClassTakesTheResourcesOfItsId)
{
    CTinyFrame frame;
    ASSERT_TRUE(frame.CreateEx());
    EXPECT_NE(::GetClassLongPtrW(frame, GCLP_HICON), 0);
    EXPECT_NE(::GetClassLongPtrW(frame, GCLP_HICONSM), 0);
    // A class brush given as a system colour is stored as the colour index plus one.
    EXPECT_EQ(::GetClassLongPtrW(frame, GCLP_HBRBACKGROUND), COLOR_WINDOW + 1);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(::GetClassLongPtrW(frame, GCLP_HCURSOR)), ::LoadCursorW(nullptr, IDC_ARROW));
    wchar_t title[64] = {};
    frame.GetWindowText(title, 64);
    EXPECT_STREQ(title, L"Fotiva");
    EXPECT_EQ(::GetMenu(frame), nullptr) << "no menu of that id exists";
    EXPECT_EQ(frame.m_hAccel, nullptr);
    EXPECT_EQ(frame.GetStyle() & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(frame.GetExStyle() & WS_EX_APPWINDOW);
    EXPECT_EQ(frame.CreateEx(), nullptr) << "one window per object";
    frame.DestroyWindow();
    TakeQuit();
}

TEST(FrameWindow, OnlyATopLevelFrameEndsTheLoopWithOne)
{
    CTinyFrame top;
    ASSERT_TRUE(top.CreateEx());
    top.DestroyWindow();
    EXPECT_EQ(TakeQuit(), 1);

    CTinyFrame popup;
    // WS_POPUP makes this frame something other than a main window; destroying it must leave no
    // quit behind, hence the -1.
    ASSERT_TRUE(popup.CreateEx(nullptr, ATL::CWindowW::rcDefault, WS_POPUP));
    popup.DestroyWindow();
    EXPECT_EQ(TakeQuit(), -1);
}

TEST(FrameWindow, ClientTakesTheFocusAndTheBackground)
{
    CTinyFrame frame;
    ASSERT_TRUE(frame.CreateEx(nullptr, RECT{0, 0, 300, 200}));
    frame.ShowWindow(SW_SHOWNORMAL);
    EXPECT_NE(ErasedPixel(frame), RGB(0, 0, 0)) << "without a client the frame erases";
    const HWND client =
        ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, frame, nullptr, nullptr, nullptr);
    frame.m_hWndClient = client;
    EXPECT_EQ(ErasedPixel(frame), RGB(0, 0, 0)) << "the client covers the frame";
    ::SetFocus(nullptr);
    // The focus was cleared just before, so finding it on the edit control proves that the frame
    // passed it on.
    frame.SetFocus();
    EXPECT_EQ(::GetFocus(), client);
    frame.DestroyWindow();
    TakeQuit();
}

/*
 * Checks when a layered window lays itself out and redraws, and when it keeps its drawing surface.
 * The test class overrides Layout and Draw to append the letters L and D to a string, so one
 * comparison covers both the number and the order of calls. Sizes change through real or sent
 * WM_SIZE messages, while Update is called directly.
 */
#include "uikit/popups/LayeredWindow.h"

#include "imaging/Dib.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CCountingWindow
    : public CLayeredWindowImpl<CCountingWindow, ATL::CWindowW, ATL::CWinTraits<WS_POPUP, WS_EX_LAYERED>>
{
    using CBase = CLayeredWindowImpl<CCountingWindow, ATL::CWindowW, ATL::CWinTraits<WS_POPUP, WS_EX_LAYERED>>;

public:
    DECLARE_WND_CLASS_EX(nullptr, 0, COLOR_WINDOW)

    BEGIN_MSG_MAP(CCountingWindow)
        CHAIN_MSG_MAP(CBase)
    END_MSG_MAP()

    void Layout() override { m_calls.push_back(L'L'); }
    void Draw(HDC, bool newSurface) override
    {
        m_calls.push_back(L'D');
        m_newSurface.push_back(newSurface);
        // The height is taken without its sign, since a DIB may carry a negative one for rows
        // stored from the top.
        GetSurface()->FillRect32({0, 0, GetSurface()->GetWidth(), std::abs(GetSurface()->GetHeight())}, 0xFF336699);
    }

    std::wstring m_calls;
    std::vector<bool> m_newSurface;
};

TEST(LayeredWindowTest, SurfaceIsKeptUntilTheSizeChanges)
{
    CCountingWindow window;
    RECT rect{10, 10, 50, 40};
    ASSERT_TRUE(window.Create(nullptr, rect));
    // Creation sends the first WM_SIZE: layout, then a picture on a new surface.
    EXPECT_EQ(window.m_calls, L"LD");
    window.Update();
    ASSERT_TRUE(::SetWindowPos(window, nullptr, 0, 0, 60, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    // Creation gives LD, Update adds a D on the kept surface, and the change from 40 x 30 to 60 x
    // 20 adds LD on a new one.
    EXPECT_EQ(window.m_calls, L"LDDLD");
    EXPECT_EQ(window.m_newSurface, (std::vector<bool>{true, false, true}));
    window.DestroyWindow();
}

TEST(LayeredWindowTest, MinimisedSizeNeitherLaysOutNorUpdates)
{
    CCountingWindow window;
    RECT rect{10, 10, 50, 40};
    ASSERT_TRUE(window.Create(nullptr, rect));
    window.m_calls.clear();
    ::SendMessageW(window, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(40, 30));
    EXPECT_EQ(window.m_calls, L"");
    ::SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(40, 30));
    // A restored size is laid out and drawn even though it equals the current 40 x 30.
    EXPECT_EQ(window.m_calls, L"LD");
    window.DestroyWindow();
}

TEST(LayeredWindowTest, UpdateWithoutWindowDoesNothing)
{
    CCountingWindow window;
    window.Update();
    RECT rect{10, 10, 50, 40};
    ASSERT_TRUE(window.Create(nullptr, rect));
    window.DestroyWindow();
    // Drops what creation recorded, so the check below covers the Update after the window is gone.
    window.m_calls.clear();
    window.Update();
    EXPECT_EQ(window.m_calls, L"");
}

}  // namespace

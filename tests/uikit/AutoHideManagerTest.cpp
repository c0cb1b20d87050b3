/*
 * Feeds mouse points to the logic that shows and hides a bar at a window edge, and compares the
 * returned "changed" flag with the real visibility of the bar. A fixture struct builds the host
 * and bar windows and hands their handles to the manager; listeners that set the event's bool
 * force or forbid a change. The foreground window affects the outcome, so the tests need a desktop
 * on which their windows can take the foreground.
 */
#include "uikit/controls/AutoHideManager.h"

#include "ControlHost.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using fvt_test::CControlHost;

namespace {

// Sets the bool every event passes to its listeners.
class CSettingListener : public CEventListener
{
public:
    void OnEvent(void*, void* argument) override
    {
        ++calls;
        *static_cast<bool*>(argument) = true;
    }
    int calls = 0;
};

// A 200 x 100 host in the foreground with a 20-pixel bar along one edge.
struct CBarHost
{
    CControlHost host;
    HWND bar = nullptr;
    // Starts without windows; the constructor below fills in the handles and the edge once both
    // windows exist.
    CAutoHideManager manager{nullptr, nullptr};

    CBarHost(int edge, bool visible)
    {
        // Indexed by edge: 0 top, 1 right, 2 bottom, 3 left. Edge 4 is none of these and borrows
        // the rectangle of the right bar, so that a bar window still exists.
        static const RECT bars[] = {{0, 0, 200, 20}, {180, 0, 200, 100}, {0, 80, 200, 100}, {0, 0, 20, 100}};
        const RECT r = bars[edge < 4 ? edge : 1];
        bar = host.AddChild(L"STATIC", SS_BLACKRECT, r, 1);
        host.Show();
        ::SetForegroundWindow(host.Handle());
        ::ShowWindow(bar, visible ? SW_SHOW : SW_HIDE);
        manager.m_hHost = host.Handle();
        manager.m_hBar = bar;
        manager.m_edge = edge;
    }

    bool Visible() const { return ::IsWindowVisible(bar) != FALSE; }
};

}  // namespace

// A hidden bar appears in the first two pixels at the top and left (0 and 1), but only in the last
// one at the right and bottom (199 and 99). A shown bar goes once the pointer is 25 pixels from
// its inner side: the top bar ends at 20, so 44 keeps it and 45 hides it; the right bar starts at
// 180, so 156 keeps it and 155 hides it. Edge 4 reacts to no point.
TEST(CAutoHideManager, ShowsNearTheEdgeAndHidesBeyondTheMargin)
{
    struct Case
    {
        int edge;
        bool visible;
        POINT point;
        bool changed;
    } cases[] = {
        {0, false, {100, 0}, true},    {0, false, {100, 1}, true},   {0, false, {100, 2}, false},
        {1, false, {199, 50}, true},   {1, false, {198, 50}, false}, {2, false, {100, 99}, true},
        {2, false, {100, 98}, false}, {3, false, {1, 50}, true},
        {3, false, {2, 50}, false},    {0, true, {100, 44}, false},  {0, true, {100, 45}, true},
        {1, true, {156, 50}, false},   {1, true, {155, 50}, true},   {1, true, {190, 50}, false},
        {2, true, {100, 56}, false},   {2, true, {100, 55}, true},   {3, true, {44, 50}, false},
        {3, true, {45, 50}, true},     {4, false, {199, 50}, false}, {4, true, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << " visible " << c.visible << " at " << c.point.x
                                        << "," << c.point.y);
        CBarHost bar(c.edge, c.visible);
        ASSERT_EQ(::GetForegroundWindow(), bar.host.Handle());
        EXPECT_EQ(bar.manager.OnMouseMove(c.point), c.changed);
        // A change flips the starting state, so visible != changed is the state expected after the
        // move.
        EXPECT_EQ(bar.Visible(), c.visible != c.changed);
    }
}

TEST(CAutoHideManager, PinnedBarsStayShown)
{
    CBarHost bar(4, false);
    bar.manager.m_pinned = true;
    // The pin shows the bar although the point is near no edge and edge 4 never triggers by
    // itself. The next move returns false because the bar is already up.
    EXPECT_TRUE(bar.manager.OnMouseMove({100, 50}));
    EXPECT_TRUE(bar.Visible());
    EXPECT_FALSE(bar.manager.OnMouseMove({-500, -500}));
    bar.manager.HideBar();
    EXPECT_TRUE(bar.Visible());
    EXPECT_FALSE(bar.manager.IsShownAutoHidden());

    ::ShowWindow(bar.bar, SW_HIDE);
    bar.manager.Refresh();
    EXPECT_TRUE(bar.Visible());
    bar.manager.m_pinned = false;
    // The answer follows the current pin: the same shown bar counts as auto-hidden as soon as it
    // is unpinned.
    EXPECT_TRUE(bar.manager.IsShownAutoHidden());
    bar.manager.HideBar();
    EXPECT_FALSE(bar.Visible());
    bar.manager.Refresh();
    EXPECT_FALSE(bar.Visible()) << "refresh only raises an unpinned bar";
}

TEST(CAutoHideManager, ListenersKeepShownAndVeto)
{
    CBarHost bar(1, false);
    auto keep = std::make_shared<CSettingListener>();
    auto veto = std::make_shared<CSettingListener>();
    bar.manager.m_keepShownListeners.Add(keep);
    bar.manager.m_beforeShowListeners.Add(veto);
    // The point is far from the right edge, so only the keep-shown listener can raise the bar.
    EXPECT_TRUE(bar.manager.OnMouseMove({10, 50}));
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(veto->calls, 0) << "keeping shown does not ask before showing";

    bar.manager.m_keepShownListeners.Clear();
    bar.manager.m_beforeHideListeners.Add(veto);
    // x = 0 is well beyond the margin and would hide the bar; the veto makes the move report no
    // change. The same listener sits in both lists, so its count runs on from 1 here to 2 at the
    // vetoed show.
    EXPECT_FALSE(bar.manager.OnMouseMove({0, 50}));
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(veto->calls, 1);

    ::ShowWindow(bar.bar, SW_HIDE);
    EXPECT_FALSE(bar.manager.OnMouseMove({199, 50}));
    EXPECT_FALSE(bar.Visible());
    EXPECT_EQ(veto->calls, 2);
}

TEST(CAutoHideManager, AnotherForegroundWindowHidesOutsideTheHost)
{
    CBarHost bar(3, true);
    CControlHost other(nullptr, {300, 300, 400, 400});
    other.Show();
    ::SetForegroundWindow(other.Handle());
    ASSERT_EQ(::GetForegroundWindow(), other.Handle());

    EXPECT_FALSE(bar.manager.OnMouseMove({30, 50})) << "inside the host the margin still holds";
    // x = -1 is within the margin of a left bar, yet the bar hides, since the point lies outside
    // the host and another window is in the foreground. Back at x = 0 it shows again, although the
    // host is still not in the foreground.
    EXPECT_TRUE(bar.manager.OnMouseMove({-1, 50}));
    EXPECT_FALSE(bar.Visible());
    EXPECT_FALSE(bar.manager.OnMouseMove({-1, 50})) << "no showing from outside the host";
    EXPECT_FALSE(bar.Visible());
    EXPECT_TRUE(bar.manager.OnMouseMove({0, 50}));
}

/*
 * Tests a list of auto-hide managers as a whole: whether an unpinned bar is visible, showing the
 * pinned bars, passing the cursor on and handling pinned flags by index. The tests work on real
 * child windows of a foreground host and mix in null and windowless managers, which the list has
 * to step over. Results are read back from the windows, so visibility, focus and z-order are what
 * counts.
 */
#include "app/AutoHideList.h"

#include "uikit/controls/AutoHideManager.h"

#include "../uikit/ControlHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using fvt_test::CControlHost;

// A 200 x 100 host in the foreground with a bar along its top and its left
// edge, both hidden and unpinned, behind the list's managers.
struct CTwoBars
{
    // The order of these members matters: the bars are created as children of the host, so the
    // host has to be initialised first.
    CControlHost host;
    HWND top = host.AddChild(L"STATIC", SS_BLACKRECT, {0, 0, 200, 20}, 1);
    HWND left = host.AddChild(L"STATIC", SS_BLACKRECT, {0, 0, 20, 100}, 2);
    CAutoHideList list;

    CTwoBars()
    {
        // IsWindowVisible also looks at the parents, so under a hidden host a shown bar would
        // still count as hidden.
        host.Show();
        ::SetForegroundWindow(host.Handle());
        ::ShowWindow(top, SW_HIDE);
        ::ShowWindow(left, SW_HIDE);
        list.push_back(Manager(top, CAutoHideManager::EDGE_TOP));
        list.push_back(Manager(left, CAutoHideManager::EDGE_LEFT));
    }

    // A null bar gives the windowless entry that several tests add.
    std::shared_ptr<CAutoHideManager> Manager(HWND bar, int edge) const
    {
        auto manager = std::make_shared<CAutoHideManager>(host.Handle(), bar);
        manager->m_edge = edge;
        return manager;
    }
};

bool IsShown(HWND window)
{
    return ::IsWindowVisible(window) != FALSE;
}

}  // namespace

TEST(AutoHideListTest, OnlyAShownUnpinnedBarCounts)
{
    EXPECT_FALSE(CAutoHideList().AnyUnpinnedBarVisible());
    CTwoBars bars;
    bars.list.push_back(nullptr);
    bars.list.push_back(bars.Manager(nullptr, CAutoHideManager::EDGE_RIGHT));
    EXPECT_FALSE(bars.list.AnyUnpinnedBarVisible()) << "hidden, null and windowless entries";

    ::ShowWindow(bars.top, SW_SHOWNA);
    // Index 0 is the top bar and index 1 the left one, in the order the constructor adds them.
    bars.list[0]->m_pinned = true;
    EXPECT_FALSE(bars.list.AnyUnpinnedBarVisible()) << "a pinned bar is no auto-hidden one";
    bars.list[0]->m_pinned = false;
    EXPECT_TRUE(bars.list.AnyUnpinnedBarVisible());
}

TEST(AutoHideListTest, ShowBarsShowsPinnedBarsWithoutTheFocusAndSkipsWhatIsMissing)
{
    CTwoBars bars;
    bars.list.push_back(nullptr);
    bars.list.push_back(bars.Manager(nullptr, CAutoHideManager::EDGE_RIGHT));
    bars.list[1]->m_pinned = true;
    ::SetFocus(bars.host.Handle());
    bars.list.ShowBars();
    EXPECT_TRUE(IsShown(bars.left)) << "a pinned bar hidden by someone is shown again";
    EXPECT_FALSE(IsShown(bars.top)) << "an unpinned bar keeps its visibility";
    EXPECT_EQ(::GetFocus(), bars.host.Handle());
    // GW_CHILD gives the child at the top of the z-order.
    EXPECT_EQ(::GetWindow(bars.host.Handle(), GW_CHILD), bars.top) << "the unpinned bar is raised";
}

TEST(AutoHideListTest, TrackingVisitsEveryManager)
{
    CTwoBars bars;
    // With the null in front, a loop that stopped at it would reach neither bar.
    bars.list.insert(bars.list.begin(), nullptr);
    bars.list.push_back(bars.Manager(nullptr, CAutoHideManager::EDGE_RIGHT));
    // The result is true when bars appear or vanish and false when the point leaves them as they
    // are. (15, 15) lies inside both 20-pixel strips, (100, 60) in neither.
    EXPECT_FALSE(bars.list.TrackCursor({100, 50})) << "nowhere near an edge";
    EXPECT_TRUE(bars.list.TrackCursor({0, 0})) << "the corner reaches both edges";
    EXPECT_TRUE(IsShown(bars.top));
    EXPECT_TRUE(IsShown(bars.left));
    EXPECT_FALSE(bars.list.TrackCursor({15, 15})) << "over both bars";
    EXPECT_TRUE(bars.list.TrackCursor({100, 60}));
    EXPECT_FALSE(IsShown(bars.top));
    EXPECT_FALSE(IsShown(bars.left));
}

TEST(AutoHideListTest, PinnedFlagsByIndex)
{
    CTwoBars bars;
    bars.list.push_back(nullptr);
    EXPECT_FALSE(bars.list.IsPinned(1));
    EXPECT_TRUE(bars.list.SetPinned(1, true));
    // SetPinned reports whether the flag changed, not whether it is set.
    EXPECT_FALSE(bars.list.SetPinned(1, true)) << "no change";
    EXPECT_TRUE(bars.list.IsPinned(1));
    EXPECT_FALSE(bars.list.SetPinned(2, true)) << "a null entry keeps no flag";
    EXPECT_FALSE(bars.list.IsPinned(2));
    // The list has three entries here, so index 7 is past its end and gives null instead of
    // failing.
    EXPECT_EQ(bars.list.At(7), nullptr);
}

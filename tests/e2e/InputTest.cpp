#include "E2eTest.h"

#include "Colours.h"
#include "PhotoSpots.h"
#include "UserInput.h"
#include "WindowsKeys.h"
#include "support/MessagePump.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace e2e {

namespace {

using fvt_test::CPixels;

// A changed pixel differs from before by more than scaling and JPEG do.
constexpr int kChangeTolerance = 24;
// A patch the loupe shows: this many changed pixels around the mouse.
constexpr int kLoupePixels = 400;
constexpr LONG kLoupeReach = 120;
// A context menu folded to its title covers a little of its window; unfolded,
// most of it.
constexpr double kMenuTitleShare = 0.03;
constexpr double kMenuShare = 0.5;
// Folded, the menu paints its title line alone.
constexpr double kFoldedMenuFaceShare = 0.02;
// Three periods of the slideshow's default of one second, and a little.
constexpr std::chrono::milliseconds kStillTime{3500};


class KeysWheelClicks : public E2eTest
{
protected:
    // Starts the viewer on the photos, waits for the grid and puts the frame
    // in front. The grid is the whole first page once it has loaded: the
    // steps compare the view with it, and a cell that fills in or an
    // animation that turns would count as their change.
    std::vector<CPhotoSpot> OpenGrid()
    {
        m_session.emplace(std::vector<std::wstring>{PhotoPath(L"photos")});
        const std::vector<CPhotoSpot> spots = WaitForLoadedGrid(*m_session, L"grid");
        EXPECT_TRUE(m_session->BringToFront()) << "the frame did not come to the front";
        return spots;
    }

    CUserSession& Session() { return *m_session; }

    // The spots once the check holds for them, saved as the step.
    std::vector<CPhotoSpot> WaitForSpots(const std::wstring& step,
                                         const std::function<bool(const std::vector<CPhotoSpot>&)>& check)
    {
        std::vector<CPhotoSpot> spots;
        const bool held = m_session->WaitForSpots(step, spots, check);
        EXPECT_TRUE(held) << std::string(step.begin(), step.end()) << " did not show: " << Describe(spots);
        return spots;
    }

    LONG ViewHeight() { return m_session->ViewRect().bottom - m_session->ViewRect().top; }

    // The view shows one row, the photo filling its height.
    bool Fills(const std::vector<CPhotoSpot>& spots, int photo)
    {
        const CPhotoSpot* spot = SpotOf(spots, photo);
        return spot && spot->Height() >= kFillShare * ViewHeight() &&
               std::all_of(spots.begin(), spots.end(),
                           [&](const CPhotoSpot& s) { return std::abs(s.centre.y - spot->centre.y) <= 8; });
    }

    void TearDown() override
    {
        if (m_session) {
            EXPECT_EQ(1u, m_session->Close());
        }
        m_session.reset();
        E2eTest::TearDown();
    }

    std::optional<CUserSession> m_session;
};

bool SamePlaces(const std::vector<CPhotoSpot>& a, const std::vector<CPhotoSpot>& b)
{
    if (PhotosOf(a) != PhotosOf(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i].centre.x - b[i].centre.x) > 2 || std::abs(a[i].centre.y - b[i].centre.y) > 2)
            return false;
    }
    return true;
}

LONG WidestSpot(const std::vector<CPhotoSpot>& spots)
{
    LONG widest = 0;
    for (const CPhotoSpot& spot : spots)
        widest = std::max(widest, spot.Width());
    return widest;
}

// The pixels near the point for which the test holds of their colours
// before and now.
int CountAround(const CPixels& before, const CPixels& now, POINT around,
                const std::function<bool(uint32_t, uint32_t)>& test)
{
    int count = 0;
    for (LONG y = std::max(0L, around.y - kLoupeReach); y < std::min<LONG>(now.height, around.y + kLoupeReach); ++y) {
        for (LONG x = std::max(0L, around.x - kLoupeReach); x < std::min<LONG>(now.width, around.x + kLoupeReach); ++x)
            count += test(before.At(x, y), now.At(x, y)) ? 1 : 0;
    }
    return count;
}

int CountChanged(const CPixels& before, const CPixels& now, POINT around)
{
    return CountAround(before, now, around,
                       [](uint32_t was, uint32_t is) { return !IsNear(was, is, kChangeTolerance); });
}

// The pixels near the point that took the photo's colour: magnified, the
// photo under the mouse covers what lay beside it.
int CountTakenBy(const CPixels& before, const CPixels& now, POINT around, int photo)
{
    const uint32_t colour = PhotoColours()[static_cast<size_t>(photo)];
    return CountAround(before, now, around,
                       [&](uint32_t was, uint32_t is) { return !IsNear(was, colour) && IsNear(is, colour); });
}

// The share of the window that shows other than what the view showed
// before the window opened: what of it has been drawn.
double DrawnShare(const CPixels& before, const RECT& view, HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const LONG area = (rect.right - rect.left) * (rect.bottom - rect.top);
    RECT inView{};
    if (area <= 0 || !::IntersectRect(&inView, &rect, &view))
        return 0.0;
    const CPixels now = fvt_test::CaptureScreen(view);
    int drawn = 0;
    for (LONG y = inView.top - view.top; y < inView.bottom - view.top; ++y) {
        for (LONG x = inView.left - view.left; x < inView.right - view.left; ++x)
            drawn += IsNear(before.At(x, y), now.At(x, y), kChangeTolerance) ? 0 : 1;
    }
    return static_cast<double>(drawn) / area;
}

TEST_F(KeysWheelClicks, PageDownShowsTheNextPhotos)
{
    const std::vector<CPhotoSpot> first = OpenGrid();
    ASSERT_FALSE(first.empty());
    PressKey(VK_NEXT);
    // A page is the cells of the view: the next one starts with the photo
    // after the last one shown, in the first cell.
    const int next = first.back().photo + 1;
    WaitForSpots(L"page down", [&](const std::vector<CPhotoSpot>& spots) {
        return InNameOrder(spots) && ShowsShifted(spots, first, next);
    });
}

TEST_F(KeysWheelClicks, TheWheelScrollsLineByLineAndCtrlWheelZooms)
{
    const std::vector<CPhotoSpot> first = OpenGrid();
    const int columns = static_cast<int>(FirstRowLength(first));
    ASSERT_GT(first.size(), FirstRowLength(first)) << "one row only: " << Describe(first);

    // A line is a row of cells: each notch moves the photos up by one row,
    // and the view comes to rest there.
    std::vector<CPhotoSpot> scrolled;
    for (int notch = 1; notch <= 2; ++notch) {
        TurnWheel(Session().ViewPoint(0.5, 0.5), -1);
        scrolled = WaitForSpots(L"wheel " + std::to_wstring(notch), [&](const std::vector<CPhotoSpot>& spots) {
            return ShowsShifted(spots, first, notch * columns);
        });
    }

    // The cells grow: fewer of them in a row, each wider. Which photos stay
    // in sight depends on where the zoom holds still, so only the cells are
    // checked, once the view shows a grid in name order again.
    const LONG width = WidestSpot(scrolled);
    TurnWheel(Session().ViewPoint(0.5, 0.5), 1, {VK_CONTROL});
    WaitForSpots(L"ctrl wheel", [&](const std::vector<CPhotoSpot>& spots) {
        return InNameOrder(spots) && FirstRowLength(spots) < FirstRowLength(first) &&
               WidestSpot(spots) > width + width / 10;
    });
}

TEST_F(KeysWheelClicks, AClickOrEnterZoomsToAPhotoAndAClickReturnsToTheGrid)
{
    const std::vector<CPhotoSpot> first = OpenGrid();
    ASSERT_GE(first.size(), 2u);
    // The second photo is a portrait one: filling the height leaves room beside it.
    const CPhotoSpot target = first[1];
    Click(Session().ScreenPoint(target.centre));
    const std::vector<CPhotoSpot> zoomed =
        WaitForSpots(L"zoomed by a click", [&](const std::vector<CPhotoSpot>& spots) { return Fills(spots, target.photo); });
    const CPhotoSpot* shown = SpotOf(zoomed, target.photo);
    ASSERT_NE(nullptr, shown);
    Click(Session().ScreenPoint(shown->centre));
    // The grid comes back with its rows and cell size; where it scrolls to
    // keep the photo in sight is the view's choice.
    WaitForSpots(L"grid again", [&](const std::vector<CPhotoSpot>& spots) {
        return InNameOrder(spots) && FirstRowLength(spots) == FirstRowLength(first) &&
               WidestSpot(spots) == WidestSpot(first) && SpotOf(spots, target.photo);
    });

    PressKey(VK_RETURN);
    WaitForSpots(L"zoomed by enter", [&](const std::vector<CPhotoSpot>& spots) {
        return !spots.empty() && Fills(spots, spots.front().photo) && FirstRowLength(spots) == spots.size();
    });
}

TEST_F(KeysWheelClicks, ZShowsTheLoupeWhichFollowsTheMouseAndHidesIt)
{
    const std::vector<CPhotoSpot> first = OpenGrid();
    ASSERT_GE(first.size(), 2u);
    // Near each photo's middle, on the edge of its lighter band: magnified,
    // the photo spreads over the gaps around its cell.
    const auto bandEdge = [](const CPhotoSpot& s) {
        return POINT{s.bounds.left + s.Width() / 2 + s.Width() / 12, s.centre.y};
    };
    const CPhotoSpot& photoA = first[0];
    const CPhotoSpot& photoB = first[FirstRowLength(first) > 2 ? 2 : 1];
    const POINT a = bandEdge(photoA);
    const POINT b = bandEdge(photoB);
    MoveMouse(Session().ScreenPoint(b));
    const CPixels atB = Session().Shot(L"mouse on b");
    MoveMouse(Session().ScreenPoint(a));
    const CPixels atA = Session().Shot(L"mouse on a");

    PressKey('Z');
    EXPECT_TRUE(Session().WaitForView(L"loupe on a", [&](const CPixels& now) {
        return CountTakenBy(atA, now, a, photoA.photo) >= kLoupePixels;
    })) << "no loupe showed at the mouse";
    MoveMouse(Session().ScreenPoint(b));
    EXPECT_TRUE(Session().WaitForView(L"loupe on b", [&](const CPixels& now) {
        return CountTakenBy(atB, now, b, photoB.photo) >= kLoupePixels && CountChanged(atB, now, a) < kLoupePixels;
    })) << "the loupe did not follow the mouse";
    PressKey('Z');
    EXPECT_TRUE(Session().WaitForView(L"loupe hidden", [&](const CPixels& now) {
        return CountChanged(atB, now, b) < kLoupePixels / 4;
    })) << "the loupe did not hide";
}

TEST_F(KeysWheelClicks, F5PlaysTheSlideshowAndEscStopsIt)
{
    OpenGrid();
    // One photo at a time, so that the slideshow has photos to go on to
    // after Esc: from the grid its one step is the last page, where it would
    // stop by itself.
    PressKey(VK_RETURN);
    WaitForSpots(L"one photo", [&](const std::vector<CPhotoSpot>& spots) { return Fills(spots, 0); });
    PressKey(VK_F5);
    int shown = -1;
    WaitForSpots(L"slideshow moved on", [&](const std::vector<CPhotoSpot>& spots) {
        for (const CPhotoSpot& spot : spots) {
            if (spot.photo != 0 && Fills(spots, spot.photo))
                shown = spot.photo;
        }
        return shown >= 0;
    });
    PressKey(VK_ESCAPE);
    // The turn to that photo may still be under way, and on a slow machine
    // further turns may start before the key arrives: it ends with a photo
    // from there on alone at rest, before the last one, where the slideshow
    // would have stopped by itself.
    const int lastPhoto = static_cast<int>(PhotoColours().size()) - 1;
    std::vector<CPhotoSpot> stopped;
    std::vector<CPhotoSpot> last;
    WaitForSpots(L"stopped", [&](const std::vector<CPhotoSpot>& spots) {
        const bool alone = std::any_of(spots.begin(), spots.end(), [&](const CPhotoSpot& spot) {
            return spot.photo >= shown && spot.photo < lastPhoto && Fills(spots, spot.photo);
        });
        const bool settled = alone && SamePlaces(spots, last);
        last = spots;
        stopped = spots;
        return settled;
    });
    // Showing that nothing happens takes watching for a while.
    std::vector<CPhotoSpot> now;
    EXPECT_FALSE(fvt_test::PollUntil(
        [&] {
            now = FindPhotoSpots(fvt_test::CaptureScreen(Session().ViewRect()));
            return !SamePlaces(now, stopped);
        },
        kStillTime))
        << "the view changed after Esc: " << Describe(now);
    Session().Shot(L"still stopped");
}

TEST_F(KeysWheelClicks, ARightClickOpensTheContextMenuAndEscClosesIt)
{
    OpenGrid();
    const RECT view = Session().ViewRect();
    const CPixels before = fvt_test::CaptureScreen(view);
    const std::vector<HWND> windows = Session().Process().VisibleWindows();
    Click(Session().ViewPoint(0.5, 0.5), true);
    // The program's own popup menu, not any window that came up.
    HWND menu = nullptr;
    std::string opened;
    ASSERT_TRUE(fvt_test::PollUntil(
        [&] {
            opened.clear();
            for (HWND window : Session().Process().VisibleWindows()) {
                if (std::find(windows.begin(), windows.end(), window) == windows.end())
                    opened += ClassNameOf(window) + " ";
            }
            return (menu = Session().WindowOfClass(kPopupMenuClass)) != nullptr;
        },
        kDeadline))
        << "no popup menu opened; new windows: " << opened;
    // It opens folded to its title, the wheel's help, and unfolds when the
    // mouse moves onto it; a window not drawn yet shows what lay under it.
    EXPECT_TRUE(fvt_test::PollUntil([&] { return DrawnShare(before, view, menu) >= kMenuTitleShare; }, kDeadline))
        << "the menu showed nothing";
    EXPECT_TRUE(Session().ShotOfDrawn(menu, L"menu title", MenuFace(), kFoldedMenuFaceShare));
    RECT menuRect{};
    ::GetWindowRect(menu, &menuRect);
    MoveMouse({(menuRect.left + menuRect.right) / 2, (menuRect.top + menuRect.bottom) / 2});
    EXPECT_TRUE(fvt_test::PollUntil([&] { return DrawnShare(before, view, menu) >= kMenuShare; }, kDeadline))
        << "the menu did not unfold";
    EXPECT_TRUE(Session().ShotOfDrawn(menu, L"menu", MenuFace()));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(fvt_test::PollUntil([&] { return Session().Process().VisibleWindows().size() == windows.size(); },
                                    kDeadline))
        << "the menu did not close";
    Session().Shot(L"menu closed");
}

// Shift+F10, the Menu key, F10 into the menus and Ctrl+Tab in the settings,
// with no window manager.
TEST_F(KeysWheelClicks, TheKeysEveryWindowsProgramAnswers)
{
    OpenGrid();
    CheckWindowsKeys(Session());
}

}  // namespace

}  // namespace e2e

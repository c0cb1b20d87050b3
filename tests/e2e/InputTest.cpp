#include "E2eTest.h"

#include "Colours.h"
#include "UserInput.h"
#include "support/MessagePump.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace e2e {

namespace {

using fvt_test::CPixels;

// A photo fills the view's height within the view's own margins.
constexpr double kFillShare = 0.85;
// A changed pixel differs from before by more than scaling and JPEG do.
constexpr int kChangeTolerance = 24;
// A patch the loupe shows: this many changed pixels around the mouse.
constexpr int kLoupePixels = 400;
constexpr LONG kLoupeReach = 120;
// Three periods of the slideshow's default of one second, and a little.
constexpr std::chrono::milliseconds kStillTime{3500};

class KeysWheelClicks : public E2eTest
{
protected:
    // Starts the viewer on the photos, waits for the grid and puts the frame
    // in front.
    std::vector<CPhotoSpot> OpenGrid()
    {
        m_session.emplace(std::vector<std::wstring>{PhotoPath(L"photos")});
        std::vector<CPhotoSpot> spots = WaitForGrid(*m_session, L"grid");
        EXPECT_TRUE(m_session->BringToFront()) << "the frame did not come to the front";
        return spots;
    }

    CUserSession& Session() { return *m_session; }

    // The spots once the check holds for them, saved as the step.
    std::vector<CPhotoSpot> WaitForSpots(const std::wstring& step,
                                         const std::function<bool(const std::vector<CPhotoSpot>&)>& check)
    {
        std::vector<CPhotoSpot> spots;
        const bool held = m_session->WaitForView(step, [&](const CPixels& pixels) {
            spots = FindPhotoSpots(pixels);
            return check(spots);
        });
        EXPECT_TRUE(held) << std::string(step.begin(), step.end()) << " did not show: " << Describe(spots);
        return spots;
    }

    LONG ViewHeight() { return m_session->ViewRect().bottom - m_session->ViewRect().top; }

    POINT ScreenPoint(POINT inView)
    {
        const RECT view = m_session->ViewRect();
        return {view.left + inView.x, view.top + inView.y};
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

int CountChanged(const CPixels& before, const CPixels& now, POINT around)
{
    int changed = 0;
    for (LONG y = std::max(0L, around.y - kLoupeReach); y < std::min<LONG>(now.height, around.y + kLoupeReach); ++y) {
        for (LONG x = std::max(0L, around.x - kLoupeReach); x < std::min<LONG>(now.width, around.x + kLoupeReach); ++x)
            changed += IsNear(before.At(x, y), now.At(x, y), kChangeTolerance) ? 0 : 1;
    }
    return changed;
}

TEST_F(KeysWheelClicks, PageDownShowsTheNextPhotos)
{
    const std::vector<CPhotoSpot> first = OpenGrid();
    ASSERT_FALSE(first.empty());
    PressKey(VK_NEXT);
    WaitForSpots(L"page down", [&](const std::vector<CPhotoSpot>& spots) {
        // Further on, none skipped, still in name order.
        return InNameOrder(spots) && spots.front().photo > first.front().photo &&
               spots.front().photo <= first.back().photo + 1;
    });
}

TEST_F(KeysWheelClicks, TheWheelScrollsLineByLineAndCtrlWheelZooms)
{
    const std::vector<CPhotoSpot> first = OpenGrid();
    ASSERT_GE(first.size(), 2u);
    const CPhotoSpot* secondRow = first.size() > FirstRowLength(first) ? &first[FirstRowLength(first)] : nullptr;
    ASSERT_NE(nullptr, secondRow) << "one row only: " << Describe(first);
    const LONG rowPitch = secondRow->centre.y - first.front().centre.y;

    // Each notch moves the photos up by the same line, no more than a row.
    std::vector<CPhotoSpot> previous = first;
    LONG line = 0;
    for (int notch = 1; notch <= 2; ++notch) {
        TurnWheel(Session().ViewPoint(0.5, 0.5), -1);
        previous = WaitForSpots(L"wheel " + std::to_wstring(notch), [&](const std::vector<CPhotoSpot>& spots) {
            const CPhotoSpot* last = SpotOf(spots, previous.back().photo);
            const CPhotoSpot* before = &previous.back();
            if (!last || last->centre.y >= before->centre.y)
                return false;
            const LONG moved = before->centre.y - last->centre.y;
            if (line == 0)
                line = moved;
            return moved <= rowPitch && std::abs(moved - line) <= 2;
        });
    }

    // The cells grow or shrink; which photos stay in sight depends on where
    // the zoom holds still, so only the cell size is checked.
    const LONG width = WidestSpot(previous);
    TurnWheel(Session().ViewPoint(0.5, 0.5), 1, {VK_CONTROL});
    WaitForSpots(L"ctrl wheel", [&](const std::vector<CPhotoSpot>& spots) {
        return !spots.empty() && std::abs(WidestSpot(spots) - width) > width / 10;
    });
}

TEST_F(KeysWheelClicks, AClickOrEnterZoomsToAPhotoAndAClickReturnsToTheGrid)
{
    const std::vector<CPhotoSpot> first = OpenGrid();
    ASSERT_GE(first.size(), 2u);
    // The second photo is a portrait one: filling the height leaves room beside it.
    const CPhotoSpot target = first[1];
    const auto fills = [&](const std::vector<CPhotoSpot>& spots, int photo) {
        const CPhotoSpot* spot = SpotOf(spots, photo);
        return spot && spot->Height() >= kFillShare * ViewHeight() && FirstRowLength(spots) >= 1 &&
               std::all_of(spots.begin(), spots.end(),
                           [&](const CPhotoSpot& s) { return std::abs(s.centre.y - spot->centre.y) <= 8; });
    };
    Click(ScreenPoint(target.centre));
    const std::vector<CPhotoSpot> zoomed =
        WaitForSpots(L"zoomed by a click", [&](const std::vector<CPhotoSpot>& spots) { return fills(spots, target.photo); });
    const CPhotoSpot* shown = SpotOf(zoomed, target.photo);
    ASSERT_NE(nullptr, shown);
    Click(ScreenPoint(shown->centre));
    // The grid comes back with its rows and cell size; where it scrolls to
    // keep the photo in sight is the view's choice.
    WaitForSpots(L"grid again", [&](const std::vector<CPhotoSpot>& spots) {
        return InNameOrder(spots) && FirstRowLength(spots) == FirstRowLength(first) &&
               WidestSpot(spots) == WidestSpot(first) && SpotOf(spots, target.photo);
    });

    PressKey(VK_RETURN);
    WaitForSpots(L"zoomed by enter", [&](const std::vector<CPhotoSpot>& spots) {
        return !spots.empty() && fills(spots, spots.front().photo) && FirstRowLength(spots) == spots.size();
    });
}

TEST_F(KeysWheelClicks, ZShowsTheLoupeWhichFollowsTheMouseAndHidesIt)
{
    const std::vector<CPhotoSpot> first = OpenGrid();
    ASSERT_GE(first.size(), 2u);
    // On the edge of each photo's lighter band, where a magnified patch
    // differs from the photo itself.
    const auto bandEdge = [](const CPhotoSpot& s) {
        return POINT{s.bounds.left + s.Width() / 2 + s.Width() / 12, s.centre.y};
    };
    const POINT a = bandEdge(first[0]);
    const POINT b = bandEdge(first[FirstRowLength(first) > 2 ? 2 : 1]);
    MoveMouse(ScreenPoint(b));
    const CPixels atB = Session().Shot(L"mouse on b");
    MoveMouse(ScreenPoint(a));
    const CPixels atA = Session().Shot(L"mouse on a");

    PressKey('Z');
    EXPECT_TRUE(Session().WaitForView(L"loupe on a", [&](const CPixels& now) {
        return CountChanged(atA, now, a) >= kLoupePixels;
    })) << "no loupe showed at the mouse";
    MoveMouse(ScreenPoint(b));
    EXPECT_TRUE(Session().WaitForView(L"loupe on b", [&](const CPixels& now) {
        return CountChanged(atB, now, b) >= kLoupePixels && CountChanged(atB, now, a) < kLoupePixels;
    })) << "the loupe did not follow the mouse";
    PressKey('Z');
    EXPECT_TRUE(Session().WaitForView(L"loupe hidden", [&](const CPixels& now) {
        return CountChanged(atB, now, b) < kLoupePixels / 4;
    })) << "the loupe did not hide";
}

TEST_F(KeysWheelClicks, F5PlaysTheSlideshowAndEscStopsIt)
{
    const std::vector<CPhotoSpot> first = OpenGrid();
    PressKey(VK_F5);
    WaitForSpots(L"slideshow moved on", [&](const std::vector<CPhotoSpot>& spots) {
        return !spots.empty() && !SamePlaces(spots, first);
    });
    PressKey(VK_ESCAPE);
    // A transition under way when the slideshow stopped may still finish.
    std::vector<CPhotoSpot> stopped;
    std::vector<CPhotoSpot> last;
    WaitForSpots(L"stopped", [&](const std::vector<CPhotoSpot>& spots) {
        const bool settled = !spots.empty() && SamePlaces(spots, last);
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
    const size_t windows = Session().Process().VisibleWindows().size();
    Click(Session().ViewPoint(0.5, 0.5), true);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return Session().Process().VisibleWindows().size() > windows; }, kDeadline))
        << "no menu opened";
    for (HWND window : Session().Process().VisibleWindows()) {
        if (window != Session().Frame())
            Session().ShotOf(window, L"menu");
    }
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(fvt_test::PollUntil([&] { return Session().Process().VisibleWindows().size() == windows; }, kDeadline))
        << "the menu did not close";
    Session().Shot(L"menu closed");
}

}  // namespace

}  // namespace e2e

#include "ViewFrames.h"
#include "resources/CommandIds.h"

#include "Colours.h"
#include "support/MessagePump.h"

#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

namespace e2e {

namespace {

using fvt_test::CPixels;

// The view's background colour by default.
constexpr uint32_t kViewBackground = 0x323232;
// Near black: what Wine shows of a surface nothing was drawn into.
constexpr int kBlackTolerance = 12;
constexpr double kAllBlackShare = 0.97;
constexpr double kLeastBackgroundShare = 0.9;
// A resize step (of a dragged edge) and what the view is watched for after
// one: the loads it starts take well under that here.
constexpr SIZE kResizeStep = {120, 80};
constexpr auto kSettleWatch = std::chrono::seconds(3);
constexpr double kMostBlackShare = 0.02;
// How far a photo of a correct first picture may lie from where it settles.
constexpr LONG kSpotTolerance = 3;
// What of the screen beyond the window changes when the frame covers it.
constexpr double kLeastChangedShare = 0.05;
// A notice pixel shows the notice or what lies under it; a few pixels of
// text edges, and of the view changing under it, may be neither.
constexpr int kNoticeTolerance = 24;
constexpr double kLeastExplainedShare = 0.95;
// What of its place a notice shown whole covers unlike the view at least.
constexpr double kLeastNoticeShare = 0.1;

RECT WholeOf(const CPixels& pixels)
{
    return {0, 0, pixels.width, pixels.height};
}

double BlackShare(const CPixels& pixels)
{
    size_t black = 0;
    for (const uint32_t pixel : pixels.bits)
        black += IsNear(pixel, 0, kBlackTolerance) ? 1 : 0;
    return pixels.bits.empty() ? 0.0 : static_cast<double>(black) / pixels.bits.size();
}

bool ShowsPhotos(const CPixels& pixels)
{
    return FindPhotoSpots(pixels).size() >= 2;
}

// The viewer's notice: its visible layered click-through popup, which the
// view owns (so it is no top-level window of its own).
HWND FindNotice(const CUserSession& session)
{
    struct CSearch
    {
        DWORD processId;
        HWND found;
    } search{session.Process().Id(), nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<CSearch*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
            if (owner == s.processId && ::IsWindowVisible(window) && (exStyle & WS_EX_LAYERED) &&
                (exStyle & WS_EX_TRANSPARENT))
                s.found = window;
            return s.found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The share of pixels near the notice's whole picture or the view's.
double ExplainedShare(const CPixels& now, const CPixels& notice, const CPixels& under)
{
    size_t explained = 0;
    for (size_t i = 0; i < now.bits.size(); ++i) {
        explained += IsNear(now.bits[i], notice.bits[i], kNoticeTolerance) ||
                             IsNear(now.bits[i], under.bits[i], kNoticeTolerance)
                         ? 1
                         : 0;
    }
    return now.bits.empty() ? 0.0 : static_cast<double>(explained) / now.bits.size();
}

// The part of the picture outside the rectangle's top-left size: what a
// resize added. Black there is the screen the view has not drawn on.
double BlackShareBeyond(const CPixels& pixels, SIZE old)
{
    size_t black = 0;
    size_t all = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (x < old.cx && y < old.cy)
                continue;
            ++all;
            black += IsNear(pixels.At(x, y), 0, kBlackTolerance) ? 1 : 0;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(black) / all;
}

SIZE SizeOf(const RECT& rect)
{
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Reads the view back for a while after a change: a failure names the first
// picture that shows the loading animation again.
::testing::AssertionResult WatchWithoutLoading(CUserSession& session, CPixels& last)
{
    const auto end = std::chrono::steady_clock::now() + kSettleWatch;
    for (int picture = 1; std::chrono::steady_clock::now() < end; ++picture) {
        last = fvt_test::CaptureScreen(session.ViewRect());
        if (ShowsLoading(last, FindPhotoSpots(last))) {
            session.Shot(L"loading again");
            return ::testing::AssertionFailure() << "picture " << picture << " shows the loading animation";
        }
    }
    return ::testing::AssertionSuccess();
}

// The share of the screen's pixels outside the window that differ.
double ChangedShareBeyond(const CPixels& before, const CPixels& now, const RECT& window)
{
    size_t changed = 0;
    size_t all = 0;
    for (int y = 0; y < now.height; ++y) {
        for (int x = 0; x < now.width; ++x) {
            if (x >= window.left && x < window.right && y >= window.top && y < window.bottom)
                continue;
            ++all;
            changed += now.At(x, y) != before.At(x, y) ? 1 : 0;
        }
    }
    return all == 0 ? 1.0 : static_cast<double>(changed) / all;
}

// The rectangle of a picture of the whole screen.
CPixels Crop(const CPixels& screen, const RECT& rect)
{
    CPixels part;
    part.width = rect.right - rect.left;
    part.height = rect.bottom - rect.top;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            part.bits.push_back(screen.At(x, y));
    }
    return part;
}

bool SameSpots(const std::vector<CPhotoSpot>& a, const std::vector<CPhotoSpot>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const RECT& x = a[i].bounds;
        const RECT& y = b[i].bounds;
        if (a[i].photo != b[i].photo || std::abs(x.left - y.left) > kSpotTolerance ||
            std::abs(x.top - y.top) > kSpotTolerance || std::abs(x.right - y.right) > kSpotTolerance ||
            std::abs(x.bottom - y.bottom) > kSpotTolerance)
            return false;
    }
    return true;
}

}  // namespace

::testing::AssertionResult StartUpFramesAreDrawn(CUserSession& session)
{
    if (!session.Frame())
        return ::testing::AssertionFailure() << "no frame";
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    int unpainted = 0;
    for (int picture = 0; std::chrono::steady_clock::now() < end; ++picture) {
        const CPixels pixels = fvt_test::CaptureScreen(session.ViewRect());
        const double black = BlackShare(pixels);
        if (black >= kAllBlackShare) {
            // Wine maps the window before its first paint reaches the
            // screen; only until then may it show black.
            if (unpainted == picture) {
                ++unpainted;
                continue;
            }
            session.Shot(L"black start-up frame");
            return ::testing::AssertionFailure() << "picture " << picture << " of the view is black (" << black << ")";
        }
        const double background = ShareOf(pixels, WholeOf(pixels), kViewBackground);
        if (picture == unpainted && background < kLeastBackgroundShare) {
            session.Shot(L"first start-up frame");
            return ::testing::AssertionFailure() << "the first painted picture shows " << background << " background";
        }
        if (ShowsPhotos(pixels))
            return ::testing::AssertionSuccess() << picture + 1 << " pictures, " << unpainted << " before the paint";
    }
    return ::testing::AssertionFailure() << "the photos did not show";
}

::testing::AssertionResult NoticeFadesWithoutDarkening(CUserSession& session)
{
    const HWND frame = session.Frame();
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const CPixels before = fvt_test::CaptureScreen(screen);
    ::PostMessageW(frame, WM_COMMAND, ID_LOUPE_RATE_IN, 0);
    HWND notice = nullptr;
    if (!fvt_test::PollUntil([&] { return (notice = FindNotice(session)) != nullptr; }, kDeadline))
        return ::testing::AssertionFailure() << "no notice showed";
    RECT rect{};
    ::GetWindowRect(notice, &rect);
    // The notice whole, once it reached the screen: a window manager maps
    // it a little after it is shown.
    const CPixels view = Crop(before, rect);
    CPixels whole;
    const bool reached = fvt_test::PollUntil(
        [&] {
            whole = fvt_test::CaptureScreen(rect);
            return !::IsWindowVisible(notice) || 1.0 - ExplainedShare(whole, view, view) >= kLeastNoticeShare;
        },
        kDeadline);
    if (!reached || !::IsWindowVisible(notice))
        return ::testing::AssertionFailure() << "the notice never reached the screen";
    CPixels under;
    // The notice stands for a moment, then fades; once hidden the screen
    // shows the view under it.
    std::vector<CPixels> fading;
    fvt_test::PollUntil(
        [&] {
            const bool shown = ::IsWindowVisible(notice);
            CPixels now = fvt_test::CaptureScreen(rect);
            if (!shown)
                under = std::move(now);
            else
                fading.push_back(std::move(now));
            return !shown;
        },
        kDeadline);
    if (under.bits.empty())
        return ::testing::AssertionFailure() << "the notice did not go";
    int pictures = 0;
    double least = 1.0;
    for (const CPixels& now : fading) {
        ++pictures;
        const double explained = ExplainedShare(now, whole, under);
        if (explained < least)
            least = explained;
        if (explained < kLeastExplainedShare) {
            return ::testing::AssertionFailure()
                   << "picture " << pictures << " of the fading notice shows " << explained
                   << " of its pixels as the notice or the view; mostly "
                   << fvt_test::ColorText(DominantColour(now, WholeOf(now)));
        }
    }
    return ::testing::AssertionSuccess() << pictures << " pictures, least " << least;
}


::testing::AssertionResult ResizeStepIsDrawn(CUserSession& session)
{
    const HWND frame = session.Frame();
    const SIZE old = SizeOf(session.ViewRect());
    RECT window{};
    ::GetWindowRect(frame, &window);
    // Sent to the viewer's thread: it returns once the frame took the size.
    ::SetWindowPos(frame, nullptr, 0, 0, window.right - window.left + kResizeStep.cx,
                   window.bottom - window.top + kResizeStep.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT view = session.ViewRect();
    if (SizeOf(view).cx <= old.cx || SizeOf(view).cy <= old.cy)
        return ::testing::AssertionFailure() << "the view kept its size";
    // The screen takes the new size once the viewer's thread sends what it
    // did to the display.
    double black = 1.0;
    const bool drawn = fvt_test::PollUntil(
        [&] {
            const CPixels now = fvt_test::CaptureScreen(view);
            black = BlackShareBeyond(now, old);
            return black <= kMostBlackShare && !FindPhotoSpots(now).empty();
        },
        kDeadline);
    if (!drawn) {
        session.Shot(L"resized");
        return ::testing::AssertionFailure() << "the area the step added stays " << black << " black";
    }
    CPixels last;
    return WatchWithoutLoading(session, last);
}

::testing::AssertionResult FullScreenFirstFrameIsDrawn(CUserSession& session)
{
    const HWND frame = session.Frame();
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT window{};
    ::GetWindowRect(frame, &window);
    const CPixels before = fvt_test::CaptureScreen(screen);
    // Returns once the switch is made, as the key's command does it.
    ::SendMessageW(frame, WM_COMMAND, ID_FULLSCREEN, 0);
    const RECT view = session.ViewRect();
    // The first picture of the screen once the frame covers it: the screen
    // beyond the window changed (within it the photos play).
    CPixels first;
    fvt_test::PollUntil(
        [&] {
            const CPixels now = fvt_test::CaptureScreen(screen);
            if (ChangedShareBeyond(before, now, window) < kLeastChangedShare)
                return false;
            first = Crop(now, view);
            return true;
        },
        kDeadline);
    CPixels settled;
    const ::testing::AssertionResult watched = WatchWithoutLoading(session, settled);
    if (!watched)
        return watched;
    const std::vector<CPhotoSpot> firstSpots = FindPhotoSpots(first);
    const std::vector<CPhotoSpot> settledSpots = FindPhotoSpots(settled);
    if (settledSpots.empty() || !SameSpots(firstSpots, settledSpots)) {
        session.Shot(L"full screen");
        return ::testing::AssertionFailure() << "the first full-screen picture shows " << Describe(firstSpots)
                                             << " where the view settles at " << Describe(settledSpots)
                                             << "; black " << BlackShare(first);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace e2e

#include "ViewFrames.h"
#include "resources/CommandIds.h"

#include "Colours.h"
#include "support/MessagePump.h"

#include <chrono>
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
// A notice pixel shows the notice or what lies under it; a few pixels of
// text edges, and of the view changing under it, may be neither.
constexpr int kNoticeTolerance = 24;
constexpr double kLeastExplainedShare = 0.95;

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

// The viewer's notice: its visible layered click-through popup.
HWND FindNotice(const CUserSession& session)
{
    for (const HWND window : session.Process().VisibleWindows()) {
        const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
        if ((exStyle & WS_EX_LAYERED) && (exStyle & WS_EX_TRANSPARENT))
            return window;
    }
    return nullptr;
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

}  // namespace

::testing::AssertionResult StartUpFramesAreDrawn(CUserSession& session)
{
    if (!session.Frame())
        return ::testing::AssertionFailure() << "no frame";
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    for (int picture = 0; std::chrono::steady_clock::now() < end; ++picture) {
        const CPixels pixels = fvt_test::CaptureScreen(session.ViewRect());
        const double black = BlackShare(pixels);
        if (black >= kAllBlackShare) {
            session.Shot(L"black start-up frame");
            return ::testing::AssertionFailure() << "picture " << picture << " of the view is black (" << black << ")";
        }
        const double background = ShareOf(pixels, WholeOf(pixels), kViewBackground);
        if (picture == 0 && background < kLeastBackgroundShare) {
            session.Shot(L"first start-up frame");
            return ::testing::AssertionFailure() << "the first picture shows " << background << " background";
        }
        if (ShowsPhotos(pixels))
            return ::testing::AssertionSuccess() << picture + 1 << " pictures";
    }
    return ::testing::AssertionFailure() << "the photos did not show";
}

::testing::AssertionResult NoticeFadesWithoutDarkening(CUserSession& session)
{
    const HWND frame = session.Frame();
    ::PostMessageW(frame, WM_COMMAND, ID_LOUPE_RATE_IN, 0);
    HWND notice = nullptr;
    if (!fvt_test::PollUntil([&] { return (notice = FindNotice(session)) != nullptr; }, kDeadline))
        return ::testing::AssertionFailure() << "no notice showed";
    RECT rect{};
    ::GetWindowRect(notice, &rect);
    const CPixels whole = fvt_test::CaptureScreen(rect);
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

}  // namespace e2e

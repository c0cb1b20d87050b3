#include "E2eTest.h"

#include "SavedFiles.h"
#include "UserInput.h"

#include <cmath>

namespace e2e {

namespace {

constexpr int kPhotoCount = 24;
constexpr int kTurnedRight = 6;
constexpr int kTurnedLeft = 8;

class Quit : public E2eTest
{
};

// Turned a quarter: the shape on screen is the old one's, width and height
// swapped, within the rounding of a scaled photo.
bool IsTurned(const CPhotoSpot& before, const CPhotoSpot& after)
{
    const double ratio = static_cast<double>(before.Width()) / before.Height();
    const double turned = static_cast<double>(after.Height()) / after.Width();
    return std::abs(ratio - turned) < 0.1 * ratio && std::abs(ratio - 1.0) > 0.1;
}

TEST_F(Quit, AltF4EndsWithOneTheFilesLoadAndTheNextStartShowsThePhotoStillTurned)
{
    const std::wstring folder = PhotoPath(L"photos");
    CPhotoSpot before;
    {
        CUserSession session({folder});
        const std::vector<CPhotoSpot> spots = WaitForGrid(session, L"grid");
        ASSERT_FALSE(spots.empty());
        before = spots.front();
        ASSERT_TRUE(session.BringToFront());
        // "R" turns the photo under the pointer, as a user points at it.
        const RECT view = session.ViewRect();
        MoveMouse({view.left + before.centre.x, view.top + before.centre.y});
        PressKey('R');
        std::vector<CPhotoSpot> after;
        EXPECT_TRUE(session.WaitForView(L"turned", [&](const fvt_test::CPixels& pixels) {
            after = FindPhotoSpots(pixels);
            const CPhotoSpot* first = SpotOf(after, before.photo);
            return first && IsTurned(before, *first);
        })) << "the first photo did not turn: " << Describe(after);
        ExpectNoHelperProcess(session);
        EXPECT_EQ(1u, session.Close());
    }

    ExpectSettingsLoad();
    ExpectFolderCacheHolds(folder, kPhotoCount);
    const std::vector<int> orientations = LoadDatabaseOrientations();
    ASSERT_EQ(1u, orientations.size()) << "\"db.dat\" does not hold the one turned photo";
    EXPECT_TRUE(orientations[0] == kTurnedRight || orientations[0] == kTurnedLeft) << orientations[0];
    ExpectNoTemporaryFile();

    CUserSession again({folder});
    ASSERT_NE(nullptr, again.Frame()) << "no frame at the next start";
    EXPECT_FALSE(ShowsDialog(again, kQueryCaption)) << "the next start asked a question";
    EXPECT_FALSE(ShowsDialog(again, kErrorCaption)) << "the next start showed an error";
    std::vector<CPhotoSpot> spots;
    EXPECT_TRUE(again.WaitForView(L"still turned", [&](const fvt_test::CPixels& pixels) {
        spots = FindPhotoSpots(pixels);
        const CPhotoSpot* first = SpotOf(spots, before.photo);
        return first && IsTurned(before, *first);
    })) << "the photo is not turned at the next start: " << Describe(spots);
    EXPECT_EQ(1u, again.Close());
}

}  // namespace

}  // namespace e2e

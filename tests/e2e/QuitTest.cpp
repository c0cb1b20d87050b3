#include "E2eTest.h"

#include "SavedFiles.h"
#include "UserInput.h"

namespace e2e {

namespace {

constexpr int kPhotoCount = 24;
// The EXIF orientation of a photo shown turned a quarter clockwise.
constexpr int kTurnedClockwise = 6;

class Quit : public E2eTest
{
};

TEST_F(Quit, AltF4EndsWithOneTheFilesLoadAndTheNextStartShowsThePhotoStillTurned)
{
    const std::wstring folder = PhotoPath(L"photos");
    CPhotoSpot before;
    {
        CUserSession session({folder});
        const std::vector<CPhotoSpot> spots = WaitForGrid(session, L"grid");
        ASSERT_FALSE(spots.empty());
        before = spots.front();
        ASSERT_TRUE(TurnPhoto(session, before));
        // The folder cache remembers the folders shown among the targets:
        // up in the parent folder the photos folder shows by its first
        // photo, the view starting at the folder the user came from. Keys
        // pressed while a folder opens are dropped, so the quit waits for
        // the parent to show.
        ASSERT_TRUE(session.BringToFront());
        PressKey('U');
        const std::wstring parentFolder = folder.substr(0, folder.rfind(L'\\'));
        EXPECT_TRUE(session.WaitForTitle(FolderTitle(parentFolder)))
            << "the title after \"U\" reads " << fvt_test::WindowText(session.Frame());
        std::vector<CPhotoSpot> parent;
        EXPECT_TRUE(session.WaitForSpots(L"parent", parent, [&](const std::vector<CPhotoSpot>& seen) {
            // One cell, no longer the grid of the photos: the photo under
            // the folder's tag, whose yellow is near a photo's colour.
            return seen.size() <= 2 && SpotOf(seen, before.photo);
        })) << "the parent folder does not show the photos folder by its first photo: " << Describe(parent)
            << "; keys go to " << session.KeyTarget();
        ExpectNoHelperProcess(session);
        EXPECT_EQ(1u, session.Close());
    }

    ExpectSettingsLoad();
    ExpectFolderCacheHolds(folder, kPhotoCount);
    const std::vector<int> orientations = LoadDatabaseOrientations();
    ASSERT_EQ(1u, orientations.size()) << "\"db.dat\" does not hold the one turned photo";
    EXPECT_EQ(kTurnedClockwise, orientations[0]) << "\"R\" turns clockwise";
    ExpectNoTemporaryFile();

    CUserSession again({folder});
    ASSERT_NE(nullptr, again.Frame()) << "no frame at the next start";
    EXPECT_FALSE(ShowsDialog(again, kQueryCaption)) << "the next start asked a question";
    EXPECT_FALSE(ShowsDialog(again, kErrorCaption)) << "the next start showed an error";
    std::vector<CPhotoSpot> spots;
    EXPECT_TRUE(again.WaitForView(L"still turned", [&](const fvt_test::CPixels& pixels) {
        spots = FindPhotoSpots(pixels);
        return ShowsTurnedClockwise(pixels, before);
    })) << "the photo is not turned clockwise at the next start: " << Describe(spots);
    EXPECT_EQ(1u, again.Close());
}

}  // namespace

}  // namespace e2e

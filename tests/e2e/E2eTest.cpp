#include "E2eTest.h"

#include "ProgramTestFolders.h"
#include "UserInput.h"
#include "support/MessagePump.h"

namespace e2e {

void E2eTest::SetUp()
{
    RemoveOldShots();
    fvt_program_test::EmptyDataFolder();
}

void E2eTest::TearDown()
{
    fvt_program_test::EmptyDataFolder();
}

std::vector<CPhotoSpot> E2eTest::WaitForGrid(CUserSession& session, const std::wstring& step)
{
    std::vector<CPhotoSpot> spots;
    // The whole first row counts: the message band over it does not fade
    // with time, it shows only while the view is empty or the address bar
    // has the focus, so a band still there is a fault to see, not to skip.
    const bool shown = session.WaitForSpots(step, spots, [&](const std::vector<CPhotoSpot>& seen) {
        // Every visible cell has its thumbnail: the first photos in name
        // order over more than one row.
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i].photo != static_cast<int>(i))
                return false;
        }
        return FirstRowLength(seen) >= 2 && seen.size() > FirstRowLength(seen);
    });
    EXPECT_TRUE(shown) << "no grid of the photos: " << Describe(spots) << "; keys go to " << session.KeyTarget();
    return spots;
}

std::vector<CPhotoSpot> E2eTest::WaitForLoadedGrid(CUserSession& session, const std::wstring& step)
{
    WaitForGrid(session, step);
    std::vector<CPhotoSpot> spots;
    const bool loaded = session.WaitForView(step + L" loaded", [&](const fvt_test::CPixels& pixels) {
        spots = FindPhotoSpots(pixels);
        return InNameOrder(spots) && spots.front().photo == 0 && !ShowsLoading(pixels, spots);
    });
    EXPECT_TRUE(loaded) << "the first page did not finish loading: " << Describe(spots);
    return spots;
}

void E2eTest::ExpectNoHelperProcess(const CUserSession& session)
{
    EXPECT_TRUE(session.ChildProcesses().empty()) << "the viewer started a process";
    EXPECT_FALSE(IsProcessRunning(kPlugInServer)) << "a plug-in server runs";
}

void E2eTest::AnswerDialog(CUserSession& session, const std::wstring& caption, WORD key)
{
    const HWND dialog = session.Process().WaitForDialog(caption, kDeadline);
    ASSERT_NE(nullptr, dialog) << "no dialog \"" << std::string(caption.begin(), caption.end()) << "\"";
    EXPECT_TRUE(session.ShotOfDrawn(dialog, L"dialog " + caption, DialogFace()));
    ::SetForegroundWindow(dialog);
    ASSERT_TRUE(fvt_test::PollUntil([dialog] { return ::GetForegroundWindow() == dialog; }, kDeadline))
        << "the dialog did not come to the front";
    PressKey(key);
    EXPECT_TRUE(fvt_test::PollUntil([dialog] { return !::IsWindowVisible(dialog); }, kDeadline))
        << "the dialog did not close";
}

bool E2eTest::ShowsDialog(const CUserSession& session, const std::wstring& caption)
{
    return session.Process().WaitForDialog(caption, std::chrono::milliseconds(0)) != nullptr;
}

bool E2eTest::TurnPhoto(CUserSession& session, const CPhotoSpot& spot)
{
    EXPECT_EQ(0, spot.photo) << "only the first photo shows which way it turned";
    EXPECT_TRUE(ShowsMarkAt(fvt_test::CaptureScreen(session.ViewRect()), spot, Corner::TopLeft))
        << "the upright photo shows no mark at its top left: " << Describe({spot});
    EXPECT_TRUE(session.BringToFront());
    // Without a selection a key has no photo of its own: "R" would turn
    // every visible photo after a question.
    ClickHolding(session.ScreenPoint(spot.centre), {VK_CONTROL});
    PressKey('R');
    PressKey('D', {VK_CONTROL});
    std::vector<CPhotoSpot> after;
    const bool turned = session.WaitForView(L"turned", [&](const fvt_test::CPixels& pixels) {
        after = FindPhotoSpots(pixels);
        return ShowsTurnedClockwise(pixels, spot);
    });
    EXPECT_TRUE(turned) << "photo " << spot.photo + 1 << " did not turn clockwise: " << Describe(after) << "; "
                        << (ShowsDialog(session, kQueryCaption) ? "a question shows" : "keys go to " + session.KeyTarget());
    return turned;
}

bool E2eTest::ShowsTurnedClockwise(const fvt_test::CPixels& pixels, const CPhotoSpot& upright)
{
    const std::vector<CPhotoSpot> spots = FindPhotoSpots(pixels);
    const CPhotoSpot* now = SpotOf(spots, upright.photo);
    // Turned the other way, the mark would be at the bottom left.
    return now && IsTurned(upright, *now) && ShowsMarkAt(pixels, *now, Corner::TopRight) &&
           !ShowsMarkAt(pixels, *now, Corner::BottomLeft);
}

}  // namespace e2e

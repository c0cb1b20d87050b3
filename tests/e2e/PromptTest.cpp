#include "E2eTest.h"

#include "UserInput.h"
#include "support/MessagePump.h"

#include <chrono>

namespace e2e {

namespace {

// A closed frame ends the program within this, prompt or not: only a hang
// breaks it.
constexpr std::chrono::seconds kEndDeadline{10};
// The photos of the "locked" folder: the colours of photos 2 and 6.
constexpr int kLockedFolderPhotos[] = {1, 5};

class Prompts : public E2eTest
{
};

// Waits for the prompt a user would answer; null at the deadline.
HWND WaitForPrompt(CUserSession& session)
{
    const HWND prompt = session.Process().WaitForDialog(kPasswordCaption, kDeadline);
    EXPECT_NE(nullptr, prompt) << "no password prompt; keys go to " << session.KeyTarget();
    if (prompt) {
        EXPECT_TRUE(session.ShotOfDrawn(prompt, L"prompt", DialogFace()));
    }
    return prompt;
}

// A prompt left open, then the frame closed as the run driver closes it:
// the windows go and so does the process, with a normal close's exit code.
TEST_F(Prompts, AFrameClosedWhileItsPromptIsOpenEndsTheProgram)
{
    for (const wchar_t* name : {L"locked/02 locked.7z", L"archives/secret.zip"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        CUserSession session({PhotoPath(name)});
        if (!WaitForPrompt(session))
            continue;
        ASSERT_NE(nullptr, session.Frame());
        ::PostMessageW(session.Frame(), WM_CLOSE, 0, 0);
        EXPECT_EQ(std::optional<DWORD>(1), session.Process().WaitForExit(kEndDeadline))
            << "the program did not end as a closed frame ends it";
    }
}

// Cancel is the user's answer, not a failure: the archive stays closed
// with no error shown, and the program goes on.
TEST_F(Prompts, ACancelledPromptOfAnArchiveWithHiddenNamesShowsNoError)
{
    CUserSession session({PhotoPath(L"locked/02 locked.7z")});
    AnswerDialog(session, kPasswordCaption, VK_ESCAPE);
    const auto loadingGone = [&] {
        return session.Process().VisibleDialogs(L"").empty() && ::IsWindowVisible(session.Frame());
    };
    EXPECT_TRUE(fvt_test::PollUntil(loadingGone, kDeadline)) << "a dialog stays: " << session.KeyTarget();
    session.Shot(L"after cancel");
    EXPECT_FALSE(ShowsDialog(session, kErrorCaption)) << "the cancel was reported as an error";
    EXPECT_FALSE(ShowsDialog(session, kPasswordCaption)) << "asked a second time";
    EXPECT_EQ(std::optional<DWORD>(1), session.Close());
}

// Shown as an item of its folder the archive is opened for its picture more
// than once; a cancelled prompt holds for all of them.
TEST_F(Prompts, AnArchiveAmongPhotosAsksOnceAfterCancel)
{
    CUserSession session({PhotoPath(L"locked")});
    AnswerDialog(session, kPasswordCaption, VK_ESCAPE);
    std::vector<CPhotoSpot> spots;
    const bool shown = session.WaitForSpots(L"grid", spots, [&](const std::vector<CPhotoSpot>& seen) {
        // The archive's folder tab is near one photo's colour: only the
        // photos count.
        return SpotOf(seen, kLockedFolderPhotos[0]) && SpotOf(seen, kLockedFolderPhotos[1]) &&
               !ShowsDialog(session, kPasswordCaption);
    });
    EXPECT_TRUE(shown) << "no grid of the folder's photos: " << Describe(spots);
    // Everything the view loads has loaded: the archive's cell shows what
    // stands for a picture it could not get.
    std::vector<CPhotoSpot> placeholders;
    EXPECT_TRUE(session.WaitForView(L"archive's cell", [&](const fvt_test::CPixels& pixels) {
        placeholders = FindPlaceholderSpots(pixels);
        return !placeholders.empty() || ShowsDialog(session, kPasswordCaption);
    })) << "the archive's cell shows nothing";
    EXPECT_FALSE(ShowsDialog(session, kPasswordCaption)) << "asked again after Cancel";
    EXPECT_EQ(std::optional<DWORD>(1), session.Close());
}

}  // namespace

}  // namespace e2e

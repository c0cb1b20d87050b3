#include "E2eTest.h"

#include "ViewFrames.h"

namespace e2e {

namespace {

class Frames : public E2eTest
{
protected:
    // Opens the photos, waits for their grid and checks what follows.
    static void OnLoadedGrid(::testing::AssertionResult (*check)(CUserSession& session))
    {
        CUserSession session({PhotoPath(L"photos")});
        ASSERT_FALSE(WaitForLoadedGrid(session, L"grid").empty());
        EXPECT_TRUE(check(session));
        EXPECT_EQ(1u, session.Close());
    }
};

// From the frame's first showing the view shows its background (and what
// it loads), never an empty black surface while Direct3D starts.
TEST_F(Frames, StartUpShowsTheBackgroundNeverBlack)
{
    CUserSession session({PhotoPath(L"photos")});
    EXPECT_TRUE(StartUpFramesAreDrawn(session));
    EXPECT_EQ(1u, session.Close());
}

// A notice over the view thins away; it never turns into a dark box.
TEST_F(Frames, NoticeFadesWithoutDarkening)
{
    OnLoadedGrid(NoticeFadesWithoutDarkening);
}

// A step of a dragged window edge draws the view in its new size at once
// and keeps what was loaded.
TEST_F(Frames, AResizeStepDrawsTheViewAtOnce)
{
    OnLoadedGrid(ResizeStepIsDrawn);
}

// The first picture in full screen is the view laid out for it.
TEST_F(Frames, FullScreenShowsACorrectFirstFrame)
{
    OnLoadedGrid(FullScreenFirstFrameIsDrawn);
}

}  // namespace

}  // namespace e2e

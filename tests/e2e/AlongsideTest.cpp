#include "E2eTest.h"

#include "UserInput.h"

#include <algorithm>

namespace e2e {

namespace {

constexpr int kLastPhoto = 23;

class Alongside : public E2eTest
{
};

// Every photo decoded, JPEG, PNG and GIF: the viewer paged to its last
// photo started no process of its own and no plug-in server.
TEST_F(Alongside, TheViewerRunsAloneWhileItShowsEveryPhoto)
{
    CUserSession session({PhotoPath(L"photos")});
    // The process list names parents: the viewer shows as this program's
    // child, so a viewer's child would show too.
    const std::vector<DWORD> ours = ChildProcessesOf(::GetCurrentProcessId());
    EXPECT_NE(ours.end(), std::find(ours.begin(), ours.end(), session.Process().Id()))
        << "the process list does not show the viewer as started by this program";
    std::vector<CPhotoSpot> spots = WaitForLoadedGrid(session, L"grid");
    ASSERT_FALSE(spots.empty());
    ExpectNoHelperProcess(session);

    ASSERT_TRUE(session.BringToFront()) << "the frame did not come to the front";
    // Page Down until the last photo shows; a page that does not move on
    // fails at the deadline. A page counts once it rests in the first
    // grid's cells, starting with the photo after the last one shown.
    const std::vector<CPhotoSpot> grid = spots;
    while (spots.back().photo != kLastPhoto) {
        const int next = spots.back().photo + 1;
        PressKey(VK_NEXT);
        const bool paged = session.WaitForSpots(L"page down", spots, [&](const std::vector<CPhotoSpot>& seen) {
            return InNameOrder(seen) && ShowsShifted(seen, grid, next);
        });
        ASSERT_TRUE(paged) << "Page Down did not show photo " << (next + 1) << " first: " << Describe(spots);
    }
    ExpectNoHelperProcess(session);
    EXPECT_EQ(1u, session.Close());
}

}  // namespace

}  // namespace e2e

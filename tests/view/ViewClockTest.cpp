/*
 * Checks that both clock readings come from an injected function while one is set, and that
 * passing an empty function brings the system's tick count back.
 */
#include "view/ViewClock.h"

#include <gtest/gtest.h>

TEST(ViewClock, AReplacedClockAnswersBothReadingsUntilRestored)
{
    DWORD now = 5000;
    fvt::SetViewClock([&] { return now; });
    EXPECT_EQ(fvt::GetViewTime(), 5000u);
    now = 0xFFFFFFF0;  // the clock wraps after 49 days; readers subtract unsigned
    EXPECT_EQ(fvt::GetViewTickCount(), 0xFFFFFFF0u);

    fvt::SetViewClock({});
    // Unsigned differences from before keep the comparison right even if the tick count wraps
    // between the calls.
    const DWORD before = ::GetTickCount();
    const DWORD view = fvt::GetViewTickCount();
    EXPECT_LE(view - before, ::GetTickCount() - before) << "the system's clock";
}

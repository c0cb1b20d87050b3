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
    const DWORD system = ::GetTickCount();
    EXPECT_LE(fvt::GetViewTickCount() - system, 1000u);
}

/*
 * Runs the guide check once the photo grid has appeared, then expects closing the session to
 * return 1.
 */
#include "E2eTest.h"

#include "HelpGuide.h"

namespace e2e {

namespace {

class Help : public E2eTest
{
};

TEST_F(Help, OpenUsageShowsTheUsersGuide)
{
    CUserSession session({PhotoPath(L"photos")});
    ASSERT_FALSE(WaitForGrid(session, L"grid").empty());
    CheckOpenUsageShowsTheUsersGuide(session);
    EXPECT_EQ(1u, session.Close());
}

}  // namespace

}  // namespace e2e

/*
 * Checks that CCurrentSettingScope makes a setting current for its own lifetime, and that
 * GetCurrentSetting throws when there is none.
 */
#include "resources/strings/foundation.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

namespace {

TEST(CurrentSetting, PublishedWhileTheScopeLives)
{
    ASSERT_FALSE(HasCurrentSetting());
    EXPECT_EQ(fvt_test::ThrownId([] { GetCurrentSetting(); }), IDS_INTERNAL_ERROR);
    CSetting outer;
    {
        CCurrentSettingScope outerScope(outer);
        EXPECT_TRUE(HasCurrentSetting());
        EXPECT_EQ(&GetCurrentSetting(), &outer);
        CSetting inner;
        {
            CCurrentSettingScope innerScope(inner);
            EXPECT_EQ(&GetCurrentSetting(), &inner);
        }
        // Ending the inner scope restores the outer setting instead of clearing it, so scopes must
        // end in reverse order.
        EXPECT_EQ(&GetCurrentSetting(), &outer);
    }
    EXPECT_FALSE(HasCurrentSetting());
}

}  // namespace

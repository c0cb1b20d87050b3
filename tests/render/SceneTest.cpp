#include "TestScene.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <gtest/gtest.h>

namespace {

TEST(Scene, AnswersTheSettingsRoot)
{
    fvt_test::CTestScene scene;
    ASSERT_TRUE(HasCurrentSetting());
    EXPECT_EQ(&scene.GetSetting(), &GetCurrentSetting());
    CSetting other;
    {
        CCurrentSettingScope scope(other);
        EXPECT_EQ(&scene.GetSetting(), &other);
    }
    EXPECT_NE(&scene.GetSetting(), &other);
}

}  // namespace

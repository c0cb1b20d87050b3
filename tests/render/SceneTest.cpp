/*
 * Checks two contracts of drawing that need no pixels: which settings a scene answers with, and
 * which range of cells CRenderer::Draw hands to DrawCells. A recording renderer takes the place of
 * a drawing one.
 */
#include "TestScene.h"
#include "render/layout/Layout.h"
#include "render/renderers/Renderer.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The scene must look the current setting up at each call: it follows an inner scope and returns
// when that ends.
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

namespace {

// Records the range it is asked to draw.
class CRangeRecorder : public fvt::CRenderer
{
public:
    void DrawCells(fvt::CScene&, const fvt::CLayout&, bool, int from, int to, int step) override
    {
        m_calls.push_back({from, to, step});
    }
    std::vector<std::array<int, 3>> m_calls;
};

// The range runs from m_indexOffset, which may be negative, to m_end in steps of 1.
TEST(Scene, DrawCoversTheLayoutsWholeRangeForwards)
{
    fvt_test::CTestScene scene;
    fvt::CLayout layout;
    layout.m_indexOffset = -2;
    layout.m_end = 7;
    CRangeRecorder renderer;
    renderer.Draw(scene, layout, true);
    ASSERT_EQ(renderer.m_calls.size(), 1u);
    EXPECT_EQ(renderer.m_calls[0], (std::array<int, 3>{-2, 7, 1}));
}

}  // namespace

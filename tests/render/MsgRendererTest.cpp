/*
 * Checks that CMsgRenderer copes with a scene that has no band, and that it lays out and draws a
 * band only while that band is visible. A recording band appends each call to a string, which
 * shows the order as well as the number of calls.
 */
#include "TestScene.h"
#include "render/renderers/MsgRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records what the renderer asks of the band.
class CRecordingBand : public fvt::IMsgBand
{
public:
    void UpdateText() override {}
    bool UpdateVisibility() override { return false; }
    bool IsVisible() const override { return m_visible; }
    void Layout(fvt::CScene&) override { m_calls += "layout "; }
    void Draw(const dx::DeviceHandle&) override { m_calls += "draw "; }
    void ReleaseResources() override { m_calls += "release "; }

    bool m_visible = false;
    std::string m_calls;
};

TEST(MsgRenderer, DrawsTheBandOnlyWhenShown)
{
    fvt_test::CTestScene scene;
    fvt::CMsgRenderer renderer(scene);
    EXPECT_NO_THROW(renderer.Draw()) << "a view without a band";
    EXPECT_NO_THROW(renderer.ClearCaches());
    CRecordingBand band;
    scene.m_band = &band;
    renderer.Draw();
    EXPECT_EQ(band.m_calls, "");
    band.m_visible = true;
    renderer.Draw();
    EXPECT_EQ(band.m_calls, "layout draw ");
    band.m_calls.clear();
    renderer.ReleaseDeviceObjects();
    renderer.ClearCaches();
    // Each of the two calls releases the band's resources once.
    EXPECT_EQ(band.m_calls, "release release ");
}

}  // namespace

/*
 * Draws the design preview control into a real window and checks the captured pixels. The fixture
 * places the preview over a static control and gives it a design with red tag text. The tests
 * differ in what m_tools supplies: nothing, resources without a device, or a working Direct3D 9
 * device. Only with a device may the tag appear over the checkerboard, so colour counts tell the
 * cases apart.
 */
#include "settings_dialog/DesignPreviewCtrl.h"

#include "foundation/StartupGlobals.h"
#include "imaging/WicFactory.h"
#include "render/dx/DxDeviceSetup.h"
#include "render/dx/DxInit.h"
#include "render/renderers/InfoRenderer.h"
#include "render/textures/RenderResources.h"
#include "settings/DesignSetting.h"
#include "settings/NamedValueLists.h"
#include "settings_dialog/SheetTesting.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"
#include "uikit/messages/UikitGlobals.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace fvt_test;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr uint32_t kDark = 0x7F7F7F;
constexpr uint32_t kLight = 0xC8C8C8;

// Takes 0xRRGGBB. The limits leave room for smoothed text edges but shut out both greys: kDark has
// only 127 in red, and kLight has 200 in green and blue.
bool IsRed(uint32_t rgb)
{
    const int r = (rgb >> 16) & 0xFF;
    const int g = (rgb >> 8) & 0xFF;
    const int b = rgb & 0xFF;
    return r > 150 && g < 90 && b < 90;
}

// A shown window with the preview over a static control that fills it.
class DesignPreview : public testing::Test
{
protected:
    DesignPreview()
    {
        // The tag's background pictures are decoded through it.
        wic::CreateImagingFactory();
        m_window.ShowOnTop();
        m_static = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, 0, 0, kWidth,
                                     kHeight, m_window.Handle(), reinterpret_cast<HMENU>(541), nullptr, nullptr);
        // Full red is found in neither checkerboard colour, so a red pixel can only come from the
        // tag's text.
        m_design.InfoTagTextColor = RGB(255, 0, 0);
        // The preview keeps a pointer to the design, which is declared before it and so is
        // destroyed after it.
        m_preview.m_design = &m_design;
    }
    ~DesignPreview() override { wic::ReleaseImagingFactory(); }

    // The control painted anew, as the screen then shows it.
    CPixels Paint()
    {
        ::RedrawWindow(m_static, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpMessages();
        return CaptureClient(m_static);
    }

    // Cells are 4 pixels wide and high, and a cell is dark when its column and row add up to an
    // even number. Pixel (13, 2) is in column 3, row 0, so it is light; the last pixel (319, 199)
    // is in column 79, row 49, so it is dark.
    static void ExpectCheckerboard(const CPixels& pixels)
    {
        EXPECT_PIXEL(pixels, 0, 0, kDark);
        EXPECT_PIXEL(pixels, 3, 3, kDark);
        EXPECT_PIXEL(pixels, 4, 0, kLight);
        EXPECT_PIXEL(pixels, 0, 4, kLight);
        EXPECT_PIXEL(pixels, 4, 4, kDark);
        EXPECT_PIXEL(pixels, 9, 2, kDark);
        EXPECT_PIXEL(pixels, 13, 2, kLight);
        EXPECT_PIXEL(pixels, kWidth - 1, kHeight - 1, kDark);
    }

    // Looks at colours only, not at their places, which are checked by ExpectCheckerboard. A
    // capture without pixels gives true.
    static bool OnlyCheckerboard(const CPixels& pixels)
    {
        for (const uint32_t rgb : pixels.bits) {
            if (rgb != kDark && rgb != kLight)
                return false;
        }
        return true;
    }

    // Stays the first member, so that the globals are set up before the windows and the preview
    // and outlive them.
    CStartupGlobals m_globals{kFoundationGlobals, kUikitGlobals, kSettingsGlobals};
    CMeasuredDpi m_dpi;
    CHiddenWindow m_window{{}, RECT{0, 0, kWidth, kHeight}};
    HWND m_static = nullptr;
    fvt::CDesignSetting m_design;
    fvt::CDesignPreviewCtrl m_preview;
};

}  // namespace

TEST_F(DesignPreview, WithoutARendererShowsTheCheckerboardEdgeToEdge)
{
    ASSERT_TRUE(m_preview.Subclass(m_static));
    const CPixels pixels = Paint();
    // Pixel (0, 0) is dark although the static control has an etched frame style, so the preview
    // paints over the border too.
    ExpectCheckerboard(pixels);
    EXPECT_TRUE(OnlyCheckerboard(pixels));
}

// Without a device the tag's text brush cannot be made: the paint keeps
// the checkerboard and nothing leaves it.
TEST_F(DesignPreview, WithoutADeviceShowsOnlyTheCheckerboard)
{
    dx::CRenderResources resources;
    // The empty braces are the device, here null, while the resources are real.
    m_preview.m_tools = [&] { return fvt::CPreviewTools{{}, &resources, 96}; };
    ASSERT_TRUE(m_preview.Subclass(m_static));
    m_preview.Refresh();
    const CPixels pixels = Paint();
    ExpectCheckerboard(pixels);
    EXPECT_TRUE(OnlyCheckerboard(pixels));
    // The window survived and paints again.
    EXPECT_TRUE(::IsWindow(m_static));
    EXPECT_TRUE(OnlyCheckerboard(Paint()));
}

TEST_F(DesignPreview, WithADeviceTheTagShowsItsTextColourAtTheBottom)
{
    CHiddenWindow deviceWindow;
    dx::CRenderResources resources;
    dx::CDeviceState state;
    // Optional, so that it can be created inside the assertion's block and still live until the
    // end of the test.
    std::optional<dx::CInit> direct3D;
    // Direct3D works here, as the render tests show: a device that cannot
    // be made is a fault to see, not a test to pass.
    ASSERT_NO_THROW({
        direct3D.emplace(dx::INIT_D3D9);
        dx::CreateWindowDevice(state, deviceWindow.Handle(), resources);
    });
    m_preview.m_tools = [&] { return fvt::CPreviewTools{state.m_device, &resources, 96}; };
    ASSERT_TRUE(m_preview.Subclass(m_static));
    m_preview.Refresh();
    const CPixels pixels = Paint();
    int redBelow = 0;
    int redAbove = 0;
    // Splits the red pixels at half the height: rows 0 to 99 count as above, rows 100 to 199 as
    // below.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (IsRed(pixels.At(x, y)))
                ++(y >= kHeight / 2 ? redBelow : redAbove);
        }
    }
    EXPECT_GT(redBelow, 0) << "text of the tag band";
    EXPECT_EQ(redAbove, 0);
    EXPECT_PIXEL(pixels, 0, 0, kDark);
    // The preview belongs to the fixture and outlives this test's locals, so its renderer has to
    // go before the device and the resources do.
    m_preview.m_renderer.reset();
    // Released by hand because direct3D is declared after state and would be destroyed while state
    // still held the device.
    state.m_device.Release();
}

#include "DialogTesting.h"
#include "ViewBed.h"
#include "resources/CommandIds.h"

#include "commands/fixture/ProgramBed.h"

#include "app/CommandBar.h"
#include "app/DialogRunners.h"
#include "app/MainFrame.h"
#include "dialogs/FilterDialogs.h"
#include "render/filters/SceneFilter.h"
#include "render/layout/Layout.h"
#include "settings/Setting.h"
#include "support/DialogDriver.h"
#include "support/PngWriter.h"
#include "uikit/menus/PopupMenu.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>

using namespace dialogs_test;

namespace {

using commands_test::CProgramBed;

constexpr uint32_t kColour = 0xC08040;  // red 192, green 128, blue 64
constexpr int kTolerance = 3;

int Channel(uint32_t rgb, int shift)
{
    return static_cast<int>((rgb >> shift) & 0xFF);
}

uint32_t Rgb(double r, double g, double b)
{
    const auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Each channel of a colour through a function of its 0-255 value.
template <class TChannel>
uint32_t Map(uint32_t rgb, TChannel channel)
{
    return Rgb(channel(Channel(rgb, 16), 16), channel(Channel(rgb, 8), 8), channel(Channel(rgb, 0), 0));
}

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    }
    return true;
}

bool Close(uint32_t a, uint32_t b)
{
    return Near(a, b, kTolerance);
}

std::wstring ColourText(uint32_t rgb)
{
    return fvt_test::ColorText(rgb);
}

// The program over a folder with one solid picture, the filter dialogs in
// its runner table; the real commands open them as a right click on their
// menu items does, and the view's frame is read back from its device.
class FilterPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ofstream(std::filesystem::path(m_bed.Root()) / L"solid.png", std::ios::binary)
            << fvt_test::WritePng({fvt_test::SolidFrame(240, 180, 0xFF000000 | kColour)});
        fvt::RegisterFilterDialogs(fvt::GetDialogRunners());
        ASSERT_TRUE(m_bed.Start());
        ASSERT_TRUE(CProgramBed::WaitFor([this] { return Centre() == kColour; })) << ColourText(Centre());
        const RECT image = ImageRect();
        ASSERT_GE(image.right - image.left, 80);
        ASSERT_GE(image.bottom - image.top, 80);
    }

    ~FilterPreview() override { fvt::GetDialogRunners() = m_previousRunners; }

    // Empty until the first cell is laid out.
    RECT ImageRect()
    {
        const fvt::CLayoutPtr& layout = m_bed.View().GetLayout();
        const fvt::CFramePtr cell = layout ? layout->GetCellItem(0, 0) : nullptr;
        return cell ? cell->m_imageRect : RECT{};
    }

    POINT CentrePoint()
    {
        const RECT image = ImageRect();
        return {(image.left + image.right) / 2, (image.top + image.bottom) / 2};
    }

    fvt_test::CPixels Frame() { return view_test::DrawWithoutPresent(m_bed.View()); }

    uint32_t Centre()
    {
        const RECT image = ImageRect();
        const POINT centre = CentrePoint();
        const fvt_test::CPixels frame = Frame();
        if (::IsRectEmpty(&image) || centre.x >= frame.width || centre.y >= frame.height)
            return 0;
        return frame.At(centre.x, centre.y);
    }

    // Runs a filter command as a right click on its menu item does, its
    // dialog driven by the steps.
    void RightClickDriving(UINT id, const wchar_t* caption, std::initializer_list<fvt_test::CDialogDriver::Action> steps)
    {
        fvt_test::CDialogDriver driver;
        for (const fvt_test::CDialogDriver::Action& step : steps)
            driver.Then(caption, step);
        m_bed.Frame().GetCommandBar()->GetPopupMenu()->m_rightButtonChosen = true;
        m_bed.Command(id);
        EXPECT_TRUE(driver.Finished()) << id;
    }

    DWORD Flags() { return m_bed.Setting().Filter.Flags; }

    fvt::CDialogRunners m_previousRunners = fvt::GetDialogRunners();
    CProgramBed m_bed;
};

}  // namespace

TEST_F(FilterPreview, EachChangeShowsAtOnceCancelPutsTheViewBackAndOkKeepsIt)
{
    // Levels: the gain 255 / (255 - 100) below an offset of 100.
    const uint32_t levelled = Map(kColour, [](int c, int) { return (c - 100) * 255.0 / 155.0; });
    RightClickDriving(ID_CC_LEVEL, L"Levels",
                      {[](HWND dialog) { Retype(dialog, 423, L"100"); },
                       [&](HWND dialog) {
                           EXPECT_PRED2(Close, Centre(), levelled) << ColourText(Centre());
                           Press(dialog, IDCANCEL);
                       }});
    EXPECT_EQ(Flags(), 0u);
    EXPECT_EQ(m_bed.Setting().Filter.Level.Min, 0);
    EXPECT_PRED2(Close, Centre(), kColour) << ColourText(Centre()) << " back after Cancel";

    // Colour balance: red times 2 to the 0.2.
    const uint32_t balanced = Map(kColour, [](int c, int shift) { return shift == 16 ? c * std::pow(2.0, 0.2) : c; });
    RightClickDriving(ID_CC_BALANCE, L"Color balance",
                      {[](HWND dialog) { Retype(dialog, 417, L"0.2"); },
                       [&](HWND dialog) {
                           EXPECT_PRED2(Close, Centre(), balanced) << ColourText(Centre());
                           Press(dialog, IDOK);
                       }});
    EXPECT_EQ(Flags(), static_cast<DWORD>(FilterFlags::ColorBalance));
    EXPECT_PRED2(Close, Centre(), balanced) << ColourText(Centre()) << " kept after OK";

    // Mosaic: on a solid picture the blocks keep its colour and every fourth
    // row and column of pixels is a grid line at 0.9 of it.
    const uint32_t line = Map(balanced, [](int c, int) { return c * 0.9; });
    RightClickDriving(ID_FILTER_MOSAIC, L"Mosaic",
                      {[](HWND dialog) { Retype(dialog, 413, L"2"); },
                       [&](HWND dialog) {
                           EXPECT_EQ(m_bed.Setting().Filter.Mosaic.Size, 2);
                           const fvt_test::CPixels frame = Frame();
                           // A block a quarter in, where no rounding of the
                           // picture's middle can shift a line.
                           const RECT image = ImageRect();
                           const int left = image.left + (image.right - image.left) / 4 - 8;
                           const int top = image.top + (image.bottom - image.top) / 4 - 8;
                           int lines = 0, others = 0;
                           for (int y = top; y < top + 16; ++y) {
                               for (int x = left; x < left + 16; ++x) {
                                   lines += Near(frame.At(x, y), line, 2);
                                   others += Near(frame.At(x, y), balanced, 2);
                               }
                           }
                           // Four lines of 16 pixels each way, crossing at 16 pixels.
                           EXPECT_EQ(lines, 112);
                           EXPECT_EQ(others, 144);
                           Press(dialog, IDCANCEL);
                       }});
    EXPECT_EQ(Flags(), static_cast<DWORD>(FilterFlags::ColorBalance));
    EXPECT_PRED2(Close, Centre(), balanced) << ColourText(Centre());

    // Unsharp mask: a solid picture has no edge to sharpen inside.
    RightClickDriving(ID_FILTER_UNSHARP, L"Unsharp mask",
                      {[](HWND dialog) { Retype(dialog, 409, L"3"); },
                       [&](HWND dialog) {
                           EXPECT_EQ(m_bed.Setting().Filter.Unsharp.Amount, 3.0);
                           EXPECT_PRED2(Close, Centre(), balanced) << ColourText(Centre());
                           Press(dialog, IDOK);
                       }});
    EXPECT_EQ(Flags(), static_cast<DWORD>(FilterFlags::ColorBalance | FilterFlags::Unsharp));

    // Spotlight around the view's top left corner: the picture's centre lies
    // 20 pixels beyond the radius and darkens to
    // min + (1 - min) / (1 + e^((distance - radius) / max(width, height) * 2^power)).
    int radius = 0;
    double distance = 0;
    RightClickDriving(
        ID_SPOTLIGHT, L"Spotlight",
        {[&](HWND dialog) {
             const POINT centre = CentrePoint();
             distance = std::hypot(centre.x, centre.y);
             radius = static_cast<int>(distance) - 20;
             Retype(dialog, 427, std::to_wstring(radius));
         },
         [&](HWND dialog) {
             EXPECT_EQ(m_bed.Setting().Filter.Spotlight.Radius, radius);
             // The first frame takes the spotlight into the scene filters.
             Frame();
             ASSERT_TRUE(fvt::CSceneFilterManager::Get());
             fvt::CSceneFilterManager::Get()->SetPoint(0, POINT{0, 0});
             const fvt_test::CPixels frame = Frame();
             const POINT centre = CentrePoint();
             const double size = std::max(frame.width, frame.height);
             const double min = 50 / 255.0;
             const auto factor = [&](double d) { return min + (1 - min) / (1 + std::exp((d - radius) / size * 128)); };
             // The spot's centre may be a pixel off the corner.
             const uint32_t darker = Map(balanced, [&](int c, int) { return c * factor(distance + 1); });
             const uint32_t lighter = Map(balanced, [&](int c, int) { return c * factor(distance - 1); });
             const uint32_t shown = frame.At(centre.x, centre.y);
             for (int shift = 0; shift <= 16; shift += 8) {
                 EXPECT_GE(Channel(shown, shift), Channel(darker, shift) - kTolerance) << ColourText(shown);
                 EXPECT_LE(Channel(shown, shift), Channel(lighter, shift) + kTolerance) << ColourText(shown);
             }
             EXPECT_LT(Channel(shown, 16), Channel(balanced, 16) - 20) << "darkened";
             Press(dialog, IDCANCEL);
         }});
    EXPECT_EQ(Flags(), static_cast<DWORD>(FilterFlags::ColorBalance | FilterFlags::Unsharp));
    EXPECT_EQ(m_bed.Setting().Filter.Spotlight.Radius, 300);
    EXPECT_PRED2(Close, Centre(), balanced) << ColourText(Centre());
    EXPECT_TRUE(m_bed.Msg().m_errors.empty());
}

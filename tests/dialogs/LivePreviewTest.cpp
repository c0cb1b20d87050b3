/*
 * Tests that dialogs show their effect in the running program while they are still open, and that
 * Cancel puts everything back. The fixtures start the program over a folder of pictures with the
 * real view dialogs registered. Each test queues its steps on a driver before it runs the command,
 * because the command returns only once the dialog has closed. The steps run while the dialog is
 * open, and the checks after the command see what Cancel left behind.
 */
#include "DialogTesting.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"

#include "app/CommandBar.h"
#include "app/DialogRunners.h"
#include "app/MainFrame.h"
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "commands/table/CommandTable.h"
#include "dialogs/CustomRatioDlg.h"
#include "dialogs/LoupeDlg.h"
#include "dialogs/ViewDialogs.h"
#include "dialogs/WipeDlg.h"
#include "foundation/ScopedListener.h"
#include "imaging/Img.h"
#include "render/layout/Layout.h"
#include "render/renderers/LoupeRenderer.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "support/DialogDriver.h"
#include "support/MessagePump.h"
#include "uikit/menus/PopupMenu.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace dialogs_test;
using commands_test::CProgramBed;

// The play panel's loupe button: the command with its dialog.
constexpr COLORREF kLineColor = RGB(255, 0, 255);

// The program's objects with the real view dialogs in the runner table,
// over a folder of pictures, in a frame large enough for the loupe.
class LivePreview : public testing::Test
{
protected:
    void SetUp() override
    {
        // Changes the runner table in place, so TearDown has to assign the earlier one back.
        fvt::RegisterViewDialogs(fvt::GetDialogRunners());
        const std::wstring folder = m_bed.Root() + L"\\pictures";
        commands_test::WritePictures(folder, 6);
        ASSERT_TRUE(m_bed.StartAt(folder));
        ::SetWindowPos(m_bed.FrameWindow(), nullptr, 0, 0, 1000, 800, SWP_NOZORDER);
        // The tests measure the view from here on, so it must have settled after the start and the
        // resize.
        ASSERT_TRUE(m_bed.WaitViewIdle());
    }
    // GoogleTest calls this even when an ASSERT in SetUp fails, so the table is restored then too.
    void TearDown() override { fvt::GetDialogRunners() = m_previousRunners; }

    fvt::CMainView& View() { return m_bed.View(); }

    // The dialog out of the view's way.
    static void MoveAside(HWND dialog)
    {
        ::SetWindowPos(dialog, nullptr, ::GetSystemMetrics(SM_CXSCREEN) - 40, ::GetSystemMetrics(SM_CYSCREEN) - 40, 0,
                       0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    CProgramBed m_bed;
    // Initialised while the fixture is constructed, so it holds the table as it was before SetUp
    // registers the dialogs.
    fvt::CDialogRunners m_previousRunners = fvt::GetDialogRunners();
};

// The loupe as a rectangle framed in the line colour, shown around a
// cursor 300 pixels (at 96 DPI) into the view.
class LoupePreview : public LivePreview
{
protected:
    void SetUp() override
    {
        // Has to come first: the settings and the view window used below belong to the started
        // program.
        LivePreview::SetUp();
        fvt::CLoupeSetting& loupe = m_bed.Setting().Loupe;
        loupe.Shape = LoupeShape::Rect;
        loupe.LineWidth = 30;
        loupe.LineColor = kLineColor;
        RECT view{};
        ::GetWindowRect(View().m_hWnd, &view);
        ::SetCursorPos(view.left + Scaled(300), view.top + Scaled(300));
        ::SetFocus(View().m_hWnd);
    }

    // At 144 DPI, 300 becomes 300 * 144 / 96 = 450.
    int Scaled(int pixels) { return ::MulDiv(pixels, View().GetDpi(), USER_DEFAULT_SCREEN_DPI); }

    // The distance between the outer ends of the frame line across the
    // middle of the loupe's last picture; 0 when no line shows. Read from the
    // picture: Wine shows a Direct3D child window black to screen reads.
    int ShownWidth()
    {
        const fvt::CLoupeRenderer* loupe = View().GetLoupeRenderer();
        // The conditional yields a temporary whose life the reference extends, so this holds its
        // own share of the picture during the scan.
        const std::shared_ptr<CImg>& picture = loupe ? loupe->GetPicture() : nullptr;
        if (!picture || picture->m_h <= 0)
            return 0;
        // Halfway down, a row crosses only the left and right sides of the rectangular frame.
        const BYTE* row = picture->m_bits.data() + static_cast<size_t>(picture->m_h / 2) * picture->GetStride();
        int first = -1;
        int last = -1;
        for (int x = 0; x < picture->m_w; ++x) {
            const BYTE* pixel = row + x * 4;
            // Bytes lie in the order blue, green, red. The bounds accept the magenta line with
            // some slack for blended pixels.
            if (pixel[2] < 0xC0 || pixel[1] > 0x40 || pixel[0] < 0xC0)
                continue;
            if (first < 0)
                first = x;
            last = x;
        }
        // Both ends count: first 10 and last 309 give 300.
        return first < 0 ? 0 : last - first + 1;
    }

    bool WaitForWidth(int width)
    {
        // Each poll reads the current picture again; 4 pixels of slack still tell 200 from 300.
        return fvt_test::PollUntil([&] { return std::abs(ShownWidth() - width) <= 4; });
    }
};

}  // namespace

TEST_F(LoupePreview, TheWidthTypedResizesTheLoupeAndCancelPutsItBack)
{
    int fired = 0;
    CScopedListener listener(&fvt::CSettingManager::Get()->m_loupeListeners, [&] { ++fired; });
    int firedAtCancel = 0;
    fvt_test::CDialogDriver driver;
    driver.Then(L"Loupe", [&](HWND dialog) {
        MoveAside(dialog);
        EXPECT_TRUE(WaitForWidth(Scaled(300))) << ShownWidth();
        Retype(dialog, fvt::CLoupeDlg::kWidthCombo, L"200");
        EXPECT_TRUE(WaitForWidth(Scaled(200))) << ShownWidth();
        EXPECT_EQ(m_bed.Setting().Loupe.Size.cx, 200);
        // Taken before Cancel is pressed, since typing may announce the loupe more than once and
        // only the restore is to be counted.
        firedAtCancel = fired;
        Press(dialog, IDCANCEL);
    });
    m_bed.Table().RunSlot(fvt::kLoupeSettingsSlot);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(m_bed.Setting().Loupe.Size.cx, 300);
    EXPECT_EQ(fired, firedAtCancel + 1) << "the restored loupe is announced once";
    EXPECT_TRUE(WaitForWidth(Scaled(300))) << ShownWidth();
}

TEST_F(LivePreview, TheCustomRatioReshapesTheGridAndCancelPutsItBack)
{
    const auto cellRatio = [&] {
        const RECT& cell = View().GetLayout()->m_cells.front()->m_cellRect;
        return static_cast<double>(cell.right - cell.left) / (cell.bottom - cell.top);
    };
    const double before = cellRatio();
    fvt_test::CDialogDriver driver;
    driver.Then(L"Custom ratio", [&](HWND dialog) {
        MoveAside(dialog);
        Drag(dialog, fvt::CCustomRatioDlg::kPositionBar, 20);
        // The drag reshapes the grid while the dialog is open, so the layout is read only once the
        // view is idle.
        EXPECT_TRUE(m_bed.WaitViewIdle());
        EXPECT_DOUBLE_EQ(View().GetLayout()->m_ratio, 4.0);
        EXPECT_GT(cellRatio(), before * 2) << before;
        Press(dialog, IDCANCEL);
    });
    m_bed.Command(ID_RATIO_CUSTOM);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(m_bed.WaitViewIdle());
    EXPECT_NEAR(cellRatio(), before, 0.01);
}

TEST_F(LivePreview, TheWipeDialogPreviewsIntoTheSettingsAndCancelRestoresThem)
{
    fvt::CMotionSetting& motion = m_bed.Setting().Motion;
    motion.Transition = ::TransitionType::Fade;
    // A copy, while motion is a reference to the live settings that the dialog changes.
    const fvt::CWipeSetting before = motion.Wipe;
    fvt_test::CDialogDriver driver;
    driver.Then(L"Wipe", [&](HWND dialog) {
        EXPECT_EQ(motion.Transition, ::TransitionType::Wipe);
        Click(dialog, fvt::CWipeDlg::kCyclicCheck);
        Retype(dialog, fvt::CWipeDlg::kPowerCombo, L"3");
    });
    driver.Then(L"Wipe", [&](HWND dialog) {
        EXPECT_EQ(motion.Wipe.Power, 3);
        EXPECT_EQ(motion.Wipe.Flags, 7u);
        Press(dialog, IDCANCEL);
    });
    // Must be set before the command runs, so that it is taken as a right click and opens the
    // dialog.
    m_bed.Frame().GetCommandBar()->GetPopupMenu()->m_rightButtonChosen = true;
    m_bed.Command(ID_TRANSITION_WIPE);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(motion.Transition, ::TransitionType::Fade);
    EXPECT_EQ(motion.Wipe.Power, before.Power);
    EXPECT_EQ(motion.Wipe.Flags, before.Flags);
}

/*
 * Checks the notice window that shows a text, holds it for two seconds, dissolves it over one more
 * second and hides. A probe class derived from it replaces the clock with a number the test sets
 * and records the opacity and the pixels after each update. The tests move time forward by sending
 * timer messages themselves, so the fade can be checked at exact moments without waiting. Others
 * cover the position, the owner's end and the questions that are answered without asking.
 */
#include "uikit/popups/InstantMsg.h"

#include "imaging/Dib.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fvt_test::CHiddenWindow;

// Records what each update showed: the constant alpha, the fade's opacity
// and the share of the surface's pixels that kept the background's colour
// (the rest must be cleared, never darkened).
class CProbeMsg : public CInstantMsg
{
public:
    static constexpr DWORD kBackground = 0xFFC02040;

    CProbeMsg()
    {
        // The base reads the time through this function, so it stands still until a test changes
        // m_now.
        m_clock = [this] { return m_now; };
        m_background = std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(kBackground));
    }

    void Update() override
    {
        // The base draws first; the values recorded after it belong to the picture just made.
        CInstantMsg::Update();
        m_alphas.push_back(GetAlpha());
        m_opacities.push_back(GetOpacity());
        if (GetSurface())
            CountPixels(*GetSurface());
    }

    void Tick(DWORD now)
    {
        // The time must be set before the message, because SendMessage runs the timer handler at
        // once.
        m_now = now;
        ::SendMessageW(m_hWnd, WM_TIMER, 1, 0);
    }

    DWORD m_now = 0;
    std::vector<BYTE> m_alphas;
    std::vector<BYTE> m_opacities;
    double m_keptShare = 0.0;
    size_t m_darkened = 0;

private:
    // The corner rows hold no text.
    void CountPixels(const CDib& surface)
    {
        constexpr int kRows = 4;
        ptrdiff_t step = 0;
        const BYTE* row = surface.GetTopRow(step);
        size_t kept = 0;
        // Starts again at zero for each update, so the tests see the count of the latest picture.
        m_darkened = 0;
        // The step is added as a signed byte count, so the walk goes down from the top row in
        // whichever direction the rows are stored.
        for (int y = 0; y < kRows; ++y, row += step) {
            const auto* pixels = reinterpret_cast<const DWORD*>(row);
            for (int x = 0; x < surface.GetWidth(); ++x) {
                // A pixel is either untouched, cleared to 0 or something else. The last kind would
                // mean that the colour was blended, which the fade must not do.
                kept += pixels[x] == kBackground ? 1 : 0;
                m_darkened += pixels[x] != kBackground && pixels[x] != 0 ? 1 : 0;
            }
        }
        m_keptShare = static_cast<double>(kept) / (kRows * surface.GetWidth());
    }
};

// The fade clears ever more of the pixels and keeps the colour of the rest:
// a constant alpha would be blended over black under Wine.
TEST(InstantMsgTest, HoldsDissolvesAndHides)
{
    CHiddenWindow owner({}, {0, 0, 400, 300});
    CProbeMsg msg;
    msg.m_owner = owner.Handle();
    EXPECT_EQ(msg.Show(L"Notice", MB_ICONERROR), IDOK);
    ASSERT_TRUE(msg.m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(msg));
    EXPECT_EQ(msg.GetTimerElapse(), CInstantMsg::kTickElapse);
    EXPECT_EQ(msg.m_keptShare, 1.0);

    // The fade runs from 2000 to 3000. At 2250 a quarter has passed: 255 x 0.75 = 191.25, cut to
    // 191, and about three quarters of the pixels remain. At 2999 the opacity is already cut to 0,
    // but the window is still visible.
    const struct
    {
        DWORD now;
        BYTE opacity;
        double keptShare;
    } ticks[] = {{1999, 255, 1.0}, {2000, 255, 1.0}, {2250, 191, 0.75}, {2500, 127, 0.5}, {2999, 0, 0.0}};
    for (const auto& tick : ticks) {
        SCOPED_TRACE(tick.now);
        msg.Tick(tick.now);
        EXPECT_EQ(msg.GetOpacity(), tick.opacity);
        EXPECT_NEAR(msg.m_keptShare, tick.keptShare, 0.02);
        EXPECT_EQ(msg.m_darkened, 0u);
        EXPECT_TRUE(::IsWindowVisible(msg));
    }
    EXPECT_EQ(msg.m_opacities.back(), 0);
    for (const BYTE alpha : msg.m_alphas)
        EXPECT_EQ(alpha, 255);

    ::PostMessageW(msg, WM_TIMER, 1, 0);
    // The timer message posted just before is still queued while this tick hides the window.
    // Hiding has to remove it as well as stop the timer, which the peek below checks.
    msg.Tick(3000);
    EXPECT_FALSE(::IsWindowVisible(msg));
    EXPECT_FALSE(msg.IsTimerRunning());
    MSG queued;
    EXPECT_FALSE(::PeekMessageW(&queued, msg, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    msg.DestroyWindow();
}

TEST(InstantMsgTest, CentresOnTheOwnerOrTheVirtualScreen)
{
    CHiddenWindow owner({}, {100, 50, 900, 650});
    CProbeMsg msg;
    msg.m_owner = owner.Handle();
    msg.Show(L"a", MB_OK);
    RECT rect{};
    ::GetWindowRect(msg, &rect);
    // The owner is 800 x 600 at (100, 50), so the 400 x 300 window starts at 100 + (800 - 400) / 2
    // = 300 and 50 + (600 - 300) / 2 = 200.
    EXPECT_EQ(rect.left, 300);
    EXPECT_EQ(rect.top, 200);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(rect.bottom - rect.top, 300);
    msg.DestroyWindow();

    CProbeMsg free;
    free.m_size = {120, 40};
    free.Show(L"b", MB_OK);
    ::GetWindowRect(free, &rect);
    // The origin of the virtual screen is negative when a monitor stands left of or above the
    // primary one, so it has to be added.
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    EXPECT_EQ(rect.left, x + (::GetSystemMetrics(SM_CXVIRTUALSCREEN) - 120) / 2);
    EXPECT_EQ(rect.top, y + (::GetSystemMetrics(SM_CYVIRTUALSCREEN) - 40) / 2);
    EXPECT_EQ(rect.right - rect.left, 120);
    free.DestroyWindow();
}

TEST(InstantMsgTest, SameTextRestartsTheHoldWithoutRedraw)
{
    CProbeMsg msg;
    msg.m_size = {100, 30};
    msg.Show(L"same", MB_OK);
    const size_t updates = msg.m_opacities.size();
    msg.m_now = 1500;
    msg.Show(L"same", MB_OK);
    EXPECT_EQ(msg.m_opacities.size(), updates);
    // The hold now ends at 1500 + 2000 = 3500. Without the restart, 3499 would be past the end of
    // the first showing and the window would be hidden.
    msg.Tick(1500 + 1999);
    EXPECT_EQ(msg.GetOpacity(), 255);
    EXPECT_EQ(msg.m_opacities.size(), updates);

    msg.Tick(1500 + 2500);
    EXPECT_EQ(msg.GetOpacity(), 127);
    msg.Show(L"other", MB_OK);  // a new text during the fade: whole again at once
    EXPECT_EQ(msg.GetOpacity(), 255);
    EXPECT_EQ(msg.m_opacities.back(), 255);
    EXPECT_EQ(msg.m_keptShare, 1.0);
    msg.DestroyWindow();
}

TEST(InstantMsgTest, AfterTheOwnerIsGoneAnswersWithoutWindow)
{
    CProbeMsg msg;
    {
        CHiddenWindow owner({}, {0, 0, 200, 100});
        msg.m_owner = owner.Handle();
        msg.Show(L"a", MB_OK);
        ASSERT_TRUE(msg.m_hWnd);
    }
    // Windows destroys an owned window together with its owner, and the handle must be cleared
    // then.
    EXPECT_FALSE(msg.m_hWnd);
    // m_owner still holds the old handle; Show gives its answer without creating a window for it.
    EXPECT_EQ(msg.Show(L"again", MB_OK), IDOK);
    EXPECT_FALSE(msg.m_hWnd);
}

TEST(InstantMsgTest, QuestionsAreAnsweredAtOnce)
{
    CProbeMsg msg;
    msg.m_size = {200, 40};
    EXPECT_TRUE(msg.ConfirmOverwrite(L"C:\\x.png"));
    EXPECT_FALSE(msg.ConfirmTerminatePrinting());
    msg.DestroyWindow();
}

TEST(InstantMsgTest, ScreenShowsTheBackgroundAtFullAlpha)
{
    CProbeMsg msg;
    msg.m_size = {160, 60};
    // With an empty text, the pixel in the middle shows the background too and no part of a
    // letter.
    msg.Show(L"", MB_OK);
    fvt_test::PumpMessages();
    const fvt_test::CPixels pixels = fvt_test::CaptureClient(msg);
    ASSERT_EQ(pixels.width, 160);
    EXPECT_PIXEL(pixels, 2, 2, 0xC02040u);
    EXPECT_PIXEL(pixels, 80, 30, 0xC02040u);
    msg.DestroyWindow();
}

}  // namespace

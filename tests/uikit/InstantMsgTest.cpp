#include "uikit/popups/InstantMsg.h"

#include "imaging/Dib.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fvt_test::CHiddenWindow;

// Records what each update asked of the base: the constant alpha and a
// pixel of the surface.
class CProbeMsg : public CInstantMsg
{
public:
    CProbeMsg()
    {
        m_clock = [this] { return m_now; };
        m_background = std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(0xFF, 0xC0, 0x20, 0x40));
    }

    void Update() override
    {
        CInstantMsg::Update();
        m_alphas.push_back(GetAlpha());
        if (GetSurface()) {
            ptrdiff_t step = 0;
            m_corner = *reinterpret_cast<const DWORD*>(GetSurface()->GetTopRow(step));
        }
    }

    void Tick(DWORD now)
    {
        m_now = now;
        ::SendMessageW(m_hWnd, WM_TIMER, 1, 0);
    }

    DWORD m_now = 0;
    std::vector<BYTE> m_alphas;
    DWORD m_corner = 0;
};

TEST(InstantMsgTest, HoldsFadesAndHides)
{
    CHiddenWindow owner({}, {0, 0, 400, 300});
    CProbeMsg msg;
    msg.m_owner = owner.Handle();
    EXPECT_EQ(msg.Show(L"Notice", MB_ICONERROR), IDOK);
    ASSERT_TRUE(msg.m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(msg));
    EXPECT_EQ(msg.GetTimerElapse(), CInstantMsg::kTickElapse);
    EXPECT_EQ(msg.m_corner, 0xFFC02040u);  // the background, opaque

    const struct
    {
        DWORD now;
        BYTE alpha;
    } ticks[] = {{1999, 255}, {2000, 255}, {2500, 127}, {2999, 0}};
    for (const auto& tick : ticks) {
        SCOPED_TRACE(tick.now);
        msg.Tick(tick.now);
        EXPECT_EQ(msg.GetAlpha(), tick.alpha);
        EXPECT_TRUE(::IsWindowVisible(msg));
    }
    EXPECT_EQ(msg.m_alphas.back(), 0);
    EXPECT_EQ(msg.m_corner, 0xFFC02040u);  // the fade is the constant alpha, not the pixels

    ::PostMessageW(msg, WM_TIMER, 1, 0);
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
    EXPECT_EQ(rect.left, 300);
    EXPECT_EQ(rect.top, 200);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(rect.bottom - rect.top, 300);
    msg.DestroyWindow();

    CProbeMsg free;
    free.m_size = {120, 40};
    free.Show(L"b", MB_OK);
    ::GetWindowRect(free, &rect);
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
    const size_t updates = msg.m_alphas.size();
    msg.m_now = 1500;
    msg.Show(L"same", MB_OK);
    EXPECT_EQ(msg.m_alphas.size(), updates);
    msg.Tick(1500 + 1999);
    EXPECT_EQ(msg.GetAlpha(), 255);
    EXPECT_EQ(msg.m_alphas.size(), updates);

    msg.Tick(1500 + 2500);
    EXPECT_EQ(msg.GetAlpha(), 127);
    msg.Show(L"other", MB_OK);  // a new text during the fade: opaque again at once
    EXPECT_EQ(msg.GetAlpha(), 255);
    EXPECT_EQ(msg.m_alphas.back(), 255);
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
    EXPECT_FALSE(msg.m_hWnd);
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
    msg.Show(L"", MB_OK);
    fvt_test::PumpMessages();
    const fvt_test::CPixels pixels = fvt_test::CaptureClient(msg);
    ASSERT_EQ(pixels.width, 160);
    EXPECT_PIXEL(pixels, 2, 2, 0xC02040u);
    EXPECT_PIXEL(pixels, 80, 30, 0xC02040u);
    msg.DestroyWindow();
}

}  // namespace

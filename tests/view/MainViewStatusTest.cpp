#include "ViewBed.h"
#include "resources/strings/view.h"

#include "ListTestSupport.h"

#include "render/dx/DxInit.h"
#include "render/renderers/StateRenderer.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/MessagePump.h"
#include "support/PngWriter.h"
#include "support/Screenshot.h"
#include "support/ThrownId.h"
#include "view/FrameHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace view_test;

namespace {

// White text on black, as the view paints an error in place of the scene.
// Read from the screen, so only for a window that never had a device: Wine
// shows a Direct3D child window black to the screen and to its own DC.
void ExpectErrorText(HWND window)
{
    const fvt_test::CPixels pixels = fvt_test::CaptureClient(window);
    size_t black = 0, white = 0;
    for (const uint32_t pixel : pixels.bits) {
        black += pixel == 0;
        white += pixel == 0xFFFFFF;
    }
    EXPECT_GT(black, pixels.bits.size() / 2);
    EXPECT_GT(white, 0u);
}

// A small listed folder whose document refreshes on the injected clock.
class MainViewStatusTest : public CSharedViewBedTest<MainViewStatusTest, 3>
{
public:
    static void Prepare(CViewBed& bed)
    {
        bed.m_doc.SetClock([&bed] { return bed.m_now; });
        ASSERT_TRUE(bed.m_doc.CreateDocWindow());
    }
};

}  // namespace

TEST_F(MainViewStatusTest, ARefreshTickOnlyMergesTheListingAndUnloadedImagesFollow)
{
    ASSERT_TRUE(Bed().Settle());
    doc_test::CListRegistry registry;
    s_folder->m_dir.WriteFile(L"img03.png", fvt_test::WritePng({fvt_test::SolidFrame(40, 30, 0xFF204060)}));
    Bed().m_doc.MarkDirty();
    Bed().m_now += fvt::CDoc::kRefreshQuietMs;
    DWORD status = 0;
    ASSERT_TRUE(fvt_test::PollUntil([&] {
        status = Bed().Tick();
        return (status & fvt::TickStatus::Listed) != 0;
    }));
    // The listing tick neither steps, collects nor checks the loads.
    EXPECT_EQ(status, fvt::TickStatus::Listed);
    ASSERT_EQ(View().GetShownTargets().size(), 4u);
    // Paused, the new image stays unloaded whatever the workers' pace.
    View().PauseLoading();
    EXPECT_EQ(Bed().Tick() & fvt::TickStatus::NotLoaded, fvt::TickStatus::NotLoaded);
    View().ResumeLoading();
    EXPECT_TRUE(Bed().Settle());
}

// A still page costs no frames: neither the loading animation of cells
// that are loaded nor the tick itself asks for one, and no tick asks the
// frame for its idle pass (WM_NULL posted to the view).
TEST_F(MainViewStatusTest, TicksOfAStillPagePresentNothingAndAskForNoIdlePass)
{
    ASSERT_TRUE(Bed().Settle());
    Bed().Paint();
    const UINT64 presented = View().GetPresentedFrameCount();
    // Longer than several frames of the loading animation.
    for (DWORD elapsed = 0; elapsed < 5 * fvt::CNowLoadingRenderer::kInterval; elapsed += 16) {
        Bed().m_now += 16;
        View().SendMessageW(WM_APP, 0, 0);
        MSG msg{};
        while (::PeekMessageW(&msg, View().m_hWnd, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
            EXPECT_NE(msg.message, static_cast<UINT>(WM_NULL));
        fvt_test::PumpMessages();
    }
    EXPECT_EQ(View().GetPresentedFrameCount(), presented);
}

// At rest the tick slows; a mouse message, a key, new work or a paint
// brings the set rate back, and a pending pointer hide keeps it.
TEST_F(MainViewStatusTest, TicksSlowAtRestAndWakeOnInputOrWork)
{
    ASSERT_TRUE(Bed().Settle());
    fvt::CUISetting& ui = GetCurrentSetting().UI;
    const fvt::AutoHideCursorType saved = ui.AutoHideCursorType;
    ui.AutoHideCursorType = fvt::AutoHideCursorType::Not;
    Bed().Tick();
    EXPECT_TRUE(View().AreTicksResting());
    const MSG move{View().m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
    View().OnAnyMouseMessage(move);
    EXPECT_FALSE(View().AreTicksResting());
    Bed().Tick();
    ASSERT_TRUE(View().AreTicksResting());
    View().ScheduleLoads();
    EXPECT_FALSE(View().AreTicksResting());
    Bed().Tick();
    ASSERT_TRUE(View().AreTicksResting());
    Bed().Paint();
    EXPECT_FALSE(View().AreTicksResting());

    // A shown pointer that a tick is to hide keeps the rate up; "Playing"
    // hides it only while a slideshow plays, so without one the view rests.
    struct CHideCase
    {
        fvt::AutoHideCursorType type;
        bool playing;
        bool resting;
    };
    const CHideCase cases[] = {
        {fvt::AutoHideCursorType::Always, false, false},
        {fvt::AutoHideCursorType::Playing, false, true},
        {fvt::AutoHideCursorType::Playing, true, false},
    };
    for (const CHideCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << ", playing " << c.playing);
        ui.AutoHideCursorType = c.type;
        Bed().m_host.m_playing = c.playing;
        View().SetCursorHidden(false);
        Bed().Tick();
        EXPECT_EQ(c.resting, View().AreTicksResting());
    }
    Bed().m_host.m_playing = false;
    ui.AutoHideCursorType = saved;
}

TEST_F(MainViewStatusTest, HitTestRunsAsFirstOnlyOffTheTargets)
{
    ASSERT_TRUE(Bed().Settle());
    const fvt::CLayoutPtr layout = View().GetLayout();
    const RECT& image = layout->GetCellItem(0, 0)->m_imageRect;
    const POINT onTarget = {(image.left + image.right) / 2, (image.top + image.bottom) / 2};
    const POINT offTarget = {CViewBed::kWidth - 2, CViewBed::kHeight - 2};
    const auto onShown = [&](POINT point) {
        const int index = layout->HitTest(point);
        return index >= 0 && index < static_cast<int>(View().GetShownTargets().size());
    };
    ASSERT_TRUE(onShown(onTarget));
    ASSERT_FALSE(onShown(offTarget)) << "the page has no empty slot";

    const struct {
        const char* name;
        std::optional<POINT> point;
        bool menuShowing;
        bool doIt;
        bool answer;
    } cases[] = {
        {"off the targets", offTarget, false, true, true},   {"off the targets, asking", offTarget, false, false, true},
        {"on a target", onTarget, false, true, false},       {"context menu showing", offTarget, true, true, false},
        {"no command point", std::nullopt, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bed().m_host.m_asFirst.clear();
        Bed().m_host.m_contextMenuShowing = c.menuShowing;
        View().SetCommandPoint(c.point);
        EXPECT_EQ(View().HitTestCommandTarget(c.doIt), c.answer);
        EXPECT_EQ(Bed().m_host.m_asFirst, c.answer ? std::vector<bool>{c.doIt} : std::vector<bool>{});
    }
    Bed().m_host.m_contextMenuShowing = false;
    View().SetCommandPoint(std::nullopt);

    fvt_standin::CStandInFrameHost host;
    fvt::CDoc doc;
    fvt::CMainView unmade(host, host, doc);
    EXPECT_EQ(fvt_test::ThrownId([&] { unmade.HitTestCommandTarget(true); }), IDS_NO_LAYOUT);
}

TEST_F(MainViewStatusTest, EveryCursorKindShowsItsHostCursorAndAStrayKindTheArrow)
{
    const std::vector<HCURSOR>& cursors = Bed().m_host.m_cursors;
    ASSERT_EQ(cursors.size(), size_t{fvt::CursorKindCount});
    EXPECT_EQ(std::set<HCURSOR>(cursors.begin(), cursors.end()).size(), cursors.size());
    EXPECT_EQ(std::count(cursors.begin(), cursors.end(), nullptr), 0);

    const struct {
        int kind;
        int shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, fvt::CursorArrow}, {-1, fvt::CursorArrow}};
    View().SetCursorHidden(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        View().SetCursorKind(c.kind);
        ::SetCursor(nullptr);
        EXPECT_TRUE(View().SendMessageW(WM_SETCURSOR, reinterpret_cast<WPARAM>(View().m_hWnd), HTCLIENT));
        EXPECT_EQ(::GetCursor(), cursors[c.shown]);
    }
    View().SetCursorKind(fvt::CursorArrow);
}

TEST(MainViewWindow, ADeviceThatCannotBeMadeIsPaintedAsItsError)
{
    // A Direct3D holder without an object: every device creation fails.
    dx::CInit none(dx::INIT_D3D9);
    none.Attach(nullptr);
    fvt_standin::CStandInFrameHost host;
    fvt::CDoc doc;
    fvt::CMainView view(host, host, doc);
    view.Create(host.Handle(), RECT{0, 0, 160, 120});
    EXPECT_FALSE(view.GetDeviceHandle());
    EXPECT_NE(view.GetDeviceError().m_id, 0u);
    EXPECT_FALSE(view.GetDeviceError().m_text.empty());
    view.InvalidateRect(nullptr, FALSE);
    view.UpdateWindow();
    ExpectErrorText(view.m_hWnd);
    view.DestroyWindow();
}

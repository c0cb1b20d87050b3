#pragma once

#include "FrameBed.h"
#include "resources/strings/commands.h"

#include "AppTestSupport.h"
#include "app/CommandRouter.h"
#include "app/PlayPanel.h"
#include "app/ScrollPanel.h"
#include "support/TempDir.h"
#include "view/MainView.h"
#include "view/ViewClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace app_test {

// The bed's table behind a router whose auto-scroll answers as the test
// says and records what the slideshow step asked of it (the table's own
// auto-scroll is not built).
class CAutoScrollRouter : public fvt::ICommandRouter, public fvt::IAutoScrollStep
{
public:
    CAutoScrollRouter() : m_inner(Instance) { Instance = this; }
    ~CAutoScrollRouter() { Instance = m_inner; }
    CAutoScrollRouter(const CAutoScrollRouter&) = delete;
    CAutoScrollRouter& operator=(const CAutoScrollRouter&) = delete;

    bool RunSlot(size_t slot) override { return m_inner->RunSlot(slot); }
    bool ProbeSlot(size_t slot) override { return m_inner->ProbeSlot(slot); }
    bool Route(UINT id) override { return m_inner->Route(id); }
    bool Probe(UINT id) override { return m_inner->Probe(id); }
    void RunSlotCapturing(size_t slot, CSimpleErr& err) override { m_inner->RunSlotCapturing(slot, err); }
    void SetDropData(IDataObject* data) override { m_inner->SetDropData(data); }

    fvt::IAutoScrollStep* GetAutoScroll() override { return this; }
    void SetAutoScrollTick(const fvt::CTickStatus& tick) override { m_ticks.push_back(tick.m_time); }
    UINT ExecAutoScrollSilent() override { return m_answer; }
    void RestartAutoScrollWait(DWORD now) override { m_restarts.push_back(now); }
    void ResetAutoScroll() override { ++m_resets; }

    UINT m_answer = IDS_NO_ROOM_TO_SCROLL;
    std::vector<DWORD> m_ticks;
    std::vector<DWORD> m_restarts;
    int m_resets = 0;

private:
    fvt::ICommandRouter* m_inner;
};

// The frame bed with its panels and the settings applied; the view's own
// tick timer is stopped and its clock is the test's, so only the ticks a
// test sends arrive.
class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        fvt::SetViewClock([this] { return m_now; });
        m_bed.emplace();
        ASSERT_TRUE(m_bed->Create());
        // The bed's start-up command records its run and applies nothing.
        if (m_applySettings)
            Frame().ApplySetting();
        // After the settings, which start it.
        View().StopHybridTimer();
        ASSERT_TRUE(Panel().IsWindow());
        ASSERT_TRUE(Scroll().IsWindow());
    }
    void TearDown() override
    {
        m_bed.reset();
        fvt::SetViewClock({});
    }

    fvt::CMainFrame& Frame() { return m_bed->Frame(); }
    fvt::CPlayPanel& Panel() { return *Frame().GetPlayPanel(); }
    fvt::CScrollPanel& Scroll() { return *Frame().GetScrollPanel(); }
    fvt::CMainView& View() { return *Frame().GetMainView(); }
    HWND Item(int id) { return ::GetDlgItem(Panel().m_hWnd, id); }

    // Lists a folder of count pictures into the document and ticks the view
    // until it has laid them out; false at the deadline.
    bool OpenPictures(int count);
    // One tick of the view at the test's clock, ms later. By default a long
    // one, for the waits until the view rests: every tick draws, which a
    // loaded machine makes slow, so a motion passes in a few ticks rather
    // than frame by frame.
    void TickView(DWORD ms = kRestTick);
    // No action left to step and no motion playing.
    bool IsViewIdle();

    static constexpr DWORD kRestTick = 250;
    DWORD m_now = 50000;
    bool m_applySettings = true;
    std::optional<CFrameBed> m_bed;
    std::optional<fvt_test::CTempDir> m_folder;
};

// A window's rectangle in the panel's client coordinates.
RECT RectInPanel(HWND window, HWND panel);

}  // namespace app_test

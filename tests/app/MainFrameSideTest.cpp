/*
 * Checks the frame's left side panel, its auto-hide manager and message band, and the settings
 * that travel between the frame and the panel. A bed with a created frame is built before each
 * test; the tests then look at the live windows, or change the bed's settings and call the frame.
 */
#include "FrameBed.h"

#include "AppTestSupport.h"
#include "app/MsgBand.h"
#include "app/SidePanel.h"
#include "uikit/controls/AutoHideManager.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using app_test::CFrameBed;

class MainFrameSide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        // The bed sits in an optional so that it is built only after the check on the texts.
        m_bed.emplace();
        ASSERT_TRUE(m_bed->Create());
    }

    fvt::CMainFrame& Frame() { return m_bed->Frame(); }

    std::optional<CFrameBed> m_bed;
};

}  // namespace

TEST_F(MainFrameSide, TheSidePanelIsAHiddenChildAtTheLeftEdgeEntry)
{
    const fvt::CSidePanel& panel = *Frame().GetSidePanel();
    ASSERT_TRUE(panel.IsWindow());
    EXPECT_EQ(m_bed->Window(), ::GetParent(panel.m_hWnd));
    EXPECT_TRUE(panel.GetSideTab().IsWindow());
    CAutoHideManager* manager = Frame().GetSidePanelAutoHide();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(panel.m_hWnd, manager->m_hBar);
    EXPECT_EQ(CAutoHideManager::EDGE_LEFT, manager->m_edge);
    EXPECT_FALSE(manager->m_pinned);
}

TEST_F(MainFrameSide, TheViewIsHandedTheFramesBand)
{
    ASSERT_NE(nullptr, Frame().GetMsgBand());
    EXPECT_EQ(Frame().GetMsgBand(), Frame().GetMainView()->GetMsgBand());
}

TEST_F(MainFrameSide, TheFramesSettingsCarryThePanelsWidthAndTab)
{
    m_bed->m_setting.MainFrame.SidePanelWidth = 230;
    m_bed->m_setting.MainFrame.IsSidePinned = true;
    Frame().ApplySetting();
    RECT panel{};
    ::GetWindowRect(Frame().GetSidePanel()->m_hWnd, &panel);
    EXPECT_EQ(230, panel.right - panel.left);

    // The 0 and the 7 are put there to be overwritten: saving must write back the panel's live
    // width, 230, and index 0.
    m_bed->m_setting.MainFrame.SidePanelWidth = 0;
    m_bed->m_setting.InitialPath.SideViewIndex = 7;
    Frame().SaveSetting();
    EXPECT_EQ(230, m_bed->m_setting.MainFrame.SidePanelWidth);
    EXPECT_EQ(0, m_bed->m_setting.InitialPath.SideViewIndex);
}

/*
 * Runs the address bar inside a real main frame and checks its band, its keyboard handling, its
 * buttons and how it comes through settings and DPI changes. The fixture registers a message loop,
 * builds the frame, then posts input and pumps it through that loop's filter until a marker
 * message returns. Commands are read from the shared script's record of run slots, which has to be
 * cleared before the action being counted.
 */
#include "FrameBed.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"

#include "AppTestSupport.h"
#include "app/AddressBar.h"
#include "app/MenuPanel.h"
#include "atl/AtlApp.h"
#include "support/MessagePump.h"
#include "uikit/windows/WindowUtil.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using app_test::CFrameBed;
using app_test::Script;

constexpr UINT kMarker = WM_APP + 77;

// The address bar in the real frame on the bed, whose loop filter runs.
class AddressBarInFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        // Registered before the frame is created and removed after it is destroyed, so the module
        // knows this thread's loop for the frame's whole life.
        ASSERT_TRUE(_Module.AddMessageLoop(&m_loop));
        m_bed.emplace();
        ASSERT_TRUE(m_bed->Create());
        Frame().ApplySetting();
        Frame().SetMenuPanelPinned(true);
        ASSERT_TRUE(Bar().IsWindow());
        // The first showing, posted by the settings, gives the view the
        // focus; a user meets the bar after it.
        RunLoopToMarker();
    }
    void TearDown() override
    {
        m_bed.reset();
        _Module.RemoveMessageLoop();
    }

    fvt::CMainFrame& Frame() { return m_bed->Frame(); }
    fvt::CAddressBar& Bar() { return *Frame().GetAddressBar(); }
    fvt::CMenuPanel& Panel() { return *Frame().GetMenuPanel(); }
    HWND SearchEdit() { return Bar().GetSearchCombo().m_edit.m_hWnd; }

    // A click into the window, as a user puts the focus into a field.
    void ClickInto(HWND window)
    {
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        RunLoopToMarker();
    }

    // Posts the key to the focused window and runs the loop's filter over
    // what follows, as the program's loop does.
    void PressKey(WPARAM key)
    {
        // Clears the thread's modifier and Caps Lock state, so that the P key translates to a
        // lower-case p on each run.
        BYTE keys[256]{};
        SetKeyboardState(keys);
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        RunLoopToMarker();
        // The characters the translation posted.
        RunLoopToMarker();
    }

    // Posted messages come out in order, so whatever was posted to this thread earlier is handled
    // before the marker ends the loop. Messages posted meanwhile land behind the marker and wait
    // for the next round.
    void RunLoopToMarker()
    {
        PostMessageW(m_bed->Window(), kMarker, 0, 0);
        MSG msg{};
        while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != kMarker) {
            if (!m_loop.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    void ExpectTheBand()
    {
        // The band is looked up by its id because the index is only its current position.
        const int index = Panel().IdToIndex(fvt::CMenuPanel::kAddressBarBand);
        ASSERT_EQ(index, 1);
        REBARBANDINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_CHILD | RBBIM_STYLE;
        ASSERT_TRUE(Panel().GetBandInfo(index, &info));
        EXPECT_EQ(info.hwndChild, Bar().m_hWnd);
        EXPECT_TRUE(info.fStyle & RBBS_BREAK) << "a row of its own";
        EXPECT_TRUE(info.fStyle & RBBS_NOGRIPPER);
        EXPECT_FALSE(info.fStyle & RBBS_GRIPPERALWAYS);
    }

    WTL::CMessageLoop m_loop;
    std::optional<CFrameBed> m_bed;
};

}  // namespace

TEST_F(AddressBarInFrame, TheBarIsTheSecondBandOnARowBelowTheCommandBar)
{
    ExpectTheBand();
    RECT commandBand{};
    RECT addressBand{};
    Panel().GetRect(0, &commandBand);
    Panel().GetRect(1, &addressBand);
    EXPECT_GE(addressBand.top, commandBand.bottom);
    EXPECT_EQ(Frame().GetAddressBarWindow(), Bar().m_hWnd);
}

TEST_F(AddressBarInFrame, AKeyTypedIntoTheSearchBoxStaysThere)
{
    ClickInto(SearchEdit());
    ASSERT_EQ(GetFocus(), SearchEdit());
    Script().runs.clear();
    PressKey('P');
    // The key has to reach the edit as a character and must not be taken by the filter as the
    // page-up command.
    EXPECT_EQ(Script().CountSlot(fvt::kPageUpSlot), 0u);
    wchar_t text[16] = {};
    GetWindowTextW(SearchEdit(), text, 16);
    EXPECT_STREQ(text, L"p");
}

TEST_F(AddressBarInFrame, TabMovesAmongTheBarsControls)
{
    ClickInto(Bar().GetPathCombo().m_edit.m_hWnd);
    ASSERT_EQ(GetFocus(), Bar().GetPathCombo().m_edit.m_hWnd);
    PressKey(VK_TAB);
    EXPECT_TRUE(IsSameOrChildWindow(Bar().GetSearchCombo().m_hWnd, GetFocus()));
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), Bar().GetButton(ID_SEARCH_MENU).m_hWnd);
}

TEST_F(AddressBarInFrame, TheButtonsRunTheirSlotsThroughTheTable)
{
    Script().runs.clear();
    Bar().GetButton(ID_SEARCH_MENU).SendMessageW(BM_CLICK);
    fvt_test::PumpMessages();
    EXPECT_EQ(Script().CountSlot(fvt::kSearchMenuSlot), 1u);
}

TEST_F(AddressBarInFrame, TheBarSurvivesASettingsRoundAndADpiChange)
{
    RECT button{};
    Bar().GetButton(ID_BACK).GetWindowRect(&button);
    Frame().SaveSetting();
    Frame().ApplySetting();
    RECT rect{};
    Frame().GetWindowRect(&rect);
    // Reports 120 dpi on both axes and suggests the frame's present rectangle, so the message
    // itself asks for no move or resize.
    Frame().SendMessage(WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&rect));
    fvt_test::PumpMessages();
    ASSERT_TRUE(Bar().IsWindow());
    ExpectTheBand();
    RECT after{};
    Bar().GetButton(ID_BACK).GetWindowRect(&after);
    // The button is compared with its size before the settings round, so neither step may rescale
    // it.
    EXPECT_EQ(after.right - after.left, button.right - button.left);
    EXPECT_EQ(after.bottom - after.top, button.bottom - button.top);
}

/*
 * Tests the rebar helpers on a live frame that holds a rebar with two bands, a text toolbar and a
 * static control. The fixture builds these windows afresh for each test, and the tests then read
 * the result back from the controls themselves. Tool tips and auto-sizing are tested by sending
 * the frame hand-made WM_NOTIFY messages, as the controls would. The frame's base class answers
 * them, and the layout requests it makes end up in the frame's m_layouts.
 */
#include "atl/AtlFrame.h"
#include "atl/AtlReBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT ID_COMMAND_BAND = 0xEB00;
constexpr UINT ID_SECOND_BAND = 0xEB01;
// Has to match the number of strings in CreateTextToolBar; the chevron test counts the clipped
// buttons from it.
constexpr int kButtonCount = 6;
constexpr UINT kFirstButtonId = 53272;  // its string has a short name

// A frame of the frame base that writes down its layout requests.
class CTestFrame : public WTL::CFrameWindowImpl<CTestFrame>
{
public:
    DECLARE_FRAME_WND_CLASS(L"FotivaReBarTestFrame", 0)
    BEGIN_MSG_MAP(CTestFrame)
        CHAIN_MSG_MAP(WTL::CFrameWindowImpl<CTestFrame>)
    END_MSG_MAP()

    void UpdateLayout(bool resizeBars) { m_layouts.push_back(resizeBars); }

    // One entry per layout request, in order, holding the resizeBars flag it came with.
    std::vector<bool> m_layouts;
};

// A list toolbar with text buttons, one command id each from kFirstButtonId.
HWND CreateTextToolBar(HWND parent)
{
    // CCS_NORESIZE and CCS_NOPARENTALIGN stop the toolbar from choosing its own size and place, so
    // the width a test sets stays as it is.
    const HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                                         WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NODIVIDER
                                             | CCS_NOPARENTALIGN | CCS_NORESIZE,
                                         0, 0, 100, 22, parent, nullptr, nullptr, nullptr);
    // The control needs the size of TBBUTTON before the first button is added, since it tells
    // versions of the structure apart by it.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // A bitmap size of zero reserves no room for images, as the buttons show text only.
    SendMessageW(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    static const wchar_t* const texts[kButtonCount] = {L"Alpha", L"Beta", L"Gamma", L"Delta", L"Epsilon", L"Zeta"};
    for (int index = 0; index < kButtonCount; ++index) {
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = static_cast<int>(kFirstButtonId + index);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
        button.iString = reinterpret_cast<INT_PTR>(texts[index]);
        SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

class ReBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the rebar and toolbar window classes; without them the CreateWindowExW calls
        // below would find no class.
        const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_COOL_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
        ASSERT_TRUE(m_frame.CreateEx(nullptr, RECT{0, 0, 600, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        m_rebar = CreateWindowExW(0, REBARCLASSNAMEW, L"",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT, 0, 0,
                                  500, 100, m_frame, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_rebar.m_hWnd);
        m_toolbar = CreateTextToolBar(m_rebar);
        m_second = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 120, 24, m_rebar, nullptr,
                                   nullptr, nullptr);
        // The order of insertion fixes the band indexes that the tests rely on: the toolbar is
        // band 0, the static control band 1.
        ASSERT_TRUE(WTL::AddSimpleReBarBandCtrl(m_rebar, m_toolbar, {ID_COMMAND_BAND}));
        ASSERT_TRUE(WTL::AddSimpleReBarBandCtrl(m_rebar, m_second, {ID_SECOND_BAND, nullptr, true, 0, true}));
    }
    void TearDown() override
    {
        // A test may have destroyed the frame already. Destroying it takes the rebar and its
        // children along, so they need no cleanup of their own.
        if (m_frame.IsWindow())
            m_frame.DestroyWindow();
        // The frame base ended the loop it thought it had.
        MSG quit{};
        // A quit left in the queue would be seen by the next loop or test on this thread.
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    CTestFrame m_frame;
    WTL::CReBarCtrlW m_rebar;
    HWND m_toolbar = nullptr;
    HWND m_second = nullptr;
};

TEST_F(ReBarTest, BandsGoInWithTheirIdsAndLoseTheirGrippers)
{
    ASSERT_EQ(2u, m_rebar.GetBandCount());
    EXPECT_EQ(0, m_rebar.IdToIndex(ID_COMMAND_BAND));
    EXPECT_EQ(1, m_rebar.IdToIndex(ID_SECOND_BAND));
    EXPECT_TRUE(m_rebar.GetBandStyle(1) & RBBS_BREAK);
    // The toolbar itself has to hide partly visible buttons, or a cut-off button would show on the
    // bar as well as in the chevron menu.
    EXPECT_TRUE(SendMessageW(m_toolbar, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_HIDECLIPPEDBUTTONS);

    m_rebar.RemoveGrippers();

    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const UINT style = m_rebar.GetBandStyle(index);
        // Both bits are checked, because a band still marked RBBS_GRIPPERALWAYS would contradict
        // RBBS_NOGRIPPER.
        EXPECT_TRUE(style & RBBS_NOGRIPPER);
        EXPECT_FALSE(style & RBBS_GRIPPERALWAYS);
        EXPECT_TRUE(style & RBBS_CHILDEDGE);
    }
}

TEST_F(ReBarTest, ABandTakesAFixedChildHeight)
{
    ASSERT_TRUE(m_rebar.SetBandChildHeight(0, 31));
    REBARBANDINFOW info{};
    // The control checks cbSize and rejects a size it does not know, so the size comes from the
    // helper and not from sizeof.
    info.cbSize = WTL::GetReBarBandInfoSize();
    info.fMask = RBBIM_CHILDSIZE;
    ASSERT_TRUE(m_rebar.GetBandInfo(0, &info));
    EXPECT_EQ(31u, info.cyMinChild);
    RECT band{};
    m_rebar.GetRect(0, &band);
    EXPECT_GE(band.bottom - band.top, 31) << "the rebar adds its borders to the child";
    EXPECT_EQ(0u, info.cxMinChild);
    // With two bands the valid indexes are 0 and 1, so 2 is the first one out of range.
    EXPECT_FALSE(m_rebar.SetBandChildHeight(2, 31)) << "a band beyond the count is ignored";
}

TEST_F(ReBarTest, TheRecordSizeIsOneTheControlsAccept)
{
    const UINT size = WTL::GetReBarBandInfoSize();
    // The full structure has fields that older common controls do not know; for those only the
    // shorter version 6 size will do.
    EXPECT_TRUE(size == sizeof(REBARBANDINFOW) || size == REBARBANDINFOW_V6_SIZE);
}

TEST_F(ReBarTest, ANarrowBandsChevronListsTheClippedButtons)
{
    EXPECT_EQ(nullptr, WTL::BuildChevronMenu(m_toolbar)) << "everything fits";
    RECT second{};
    GetWindowRect(m_toolbar, &second);
    // Two buttons' room: the band shrinks its child to what shows.
    RECT button{};
    // Button index 1 is the second button, so its right edge is exactly the width that shows two
    // buttons and clips the rest.
    SendMessageW(m_toolbar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&button));
    SetWindowPos(m_toolbar, nullptr, 0, 0, button.right, second.bottom - second.top, SWP_NOMOVE | SWP_NOZORDER);

    const HMENU popup = WTL::BuildChevronMenu(m_toolbar);
    ASSERT_TRUE(popup);
    // Six buttons less the two that still fit leave four entries. The first is index 2, "Gamma",
    // with the id 53272 + 2 = 53274.
    ASSERT_EQ(kButtonCount - 2, GetMenuItemCount(popup));
    wchar_t text[32]{};
    GetMenuStringW(popup, 0, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(L"Gamma", text);
    EXPECT_EQ(static_cast<int>(kFirstButtonId + 2), static_cast<int>(GetMenuItemID(popup, 0)));
    WTL::DestroyChevronMenu(popup);
}

TEST_F(ReBarTest, AToolTipGivesTheShortName)
{
    NMTTDISPINFOW info{};
    // The header names the sender, the button's command id and the notification code. The frame
    // uses the id to find the text and leaves its answer in lpszText.
    info.hdr = {m_toolbar, kFirstButtonId, TTN_GETDISPINFOW};
    m_frame.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(L"Full screen", info.lpszText);

    // A tip window can ask in either character set, so the ANSI request needs its own answer.
    NMTTDISPINFOA narrow{};
    narrow.hdr = {m_toolbar, kFirstButtonId, TTN_GETDISPINFOA};
    m_frame.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow));
    EXPECT_STREQ("Full screen", narrow.lpszText);
}

TEST_F(ReBarTest, AutoSizeLaysTheFrameOutWithoutResizingBars)
{
    NMHDR header{m_rebar, 0, RBN_AUTOSIZE};
    m_frame.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    ASSERT_FALSE(m_frame.m_layouts.empty());
    // Only the last request is looked at, since building and showing the frame may have recorded
    // earlier ones.
    EXPECT_FALSE(m_frame.m_layouts.back());
}

}  // namespace

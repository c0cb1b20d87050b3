/*
 * Drives the play panel inside a real frame window and compares what its controls, the play
 * settings, the view and the frame end up with. Most tests change the bed's settings and call
 * ApplySetting, or send the window message a control would send, and then read the state back. The
 * layout tests compute the expected rectangles from the period box's measured height. Work that
 * the program leaves to a tick, a posted message or an idle pass has to be triggered by the test
 * before its result can be read.
 */
#include "PanelBed.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"

#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"
#include "../uikit/RectText.h"
#include "uikit/controls/AutoHideManager.h"
#include "view/ActionScroll.h"
#include "uikit/bound_controls/ComboUtil.h"
#include "uikit/dialog_templates/DlgCtrls.h"
#include "uikit/windows/WindowUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using app_test::PanelTest;
using app_test::RectInPanel;
using app_test::Script;
using fvt::CPlayPanel;

// The colour of the play and pause glyphs.
constexpr uint32_t kAccent = 0x2878D2;

std::wstring TextOf(HWND window)
{
    std::wstring text;
    GetWindowTextString(window, text);
    return text;
}

// The panel's metrics for a period box h pixels high.
std::vector<int> Metrics(int h)
{
    // As the layout tests read them: 1 is the button height, 2 the position slider's height, 3 the
    // gap beside the play button, 4 the gap around the custom button, 5 the space between slider
    // and button row, 6 and 7 the pin button's width and height, 8 and 9 its distance from the
    // right and top edges, 10 the left margin, 11 the top margin, 12 the right margin of the row
    // and 13 the bottom margin.
    return ScaleLayoutMetrics({21, 29, 17, 4, 10, 8, 17, 17, 0, 0, 10, 8, 10, 16}, h);
}

// The height follows the panel's font, so a test measures it again after changing the font and
// passes the new value to Metrics.
int PeriodBoxHeight(HWND combo)
{
    RECT box{};
    ::GetClientRect(combo, &box);
    return box.bottom - box.top;
}

class PlayPanel : public PanelTest
{
protected:
    // Enters a period as a user would. The commit follows at once, so the new period can be read
    // as soon as this returns.
    void TypePeriod(const wchar_t* text)
    {
        SetComboText(Panel().m_timeCombo.m_hWnd, text);
        Panel().m_timeCombo.Commit(true, false);
    }
};

// Before the frame's settings apply, the view has no layout yet.
class PlayPanelUnapplied : public PanelTest
{
protected:
    // Set in the constructor because SetUp reads the flag, and SetUp runs before the test's body.
    PlayPanelUnapplied() { m_applySettings = false; }
};

}  // namespace

TEST_F(PlayPanel, IsTheBottomBarAndAContainerOfTheFramesButtonStates)
{
    CAutoHideManager* manager = Frame().GetAutoHide().At(fvt::CMainFrame::kPlayBar);
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(Panel().m_hWnd, manager->m_hBar);
    EXPECT_EQ(CAutoHideManager::EDGE_BOTTOM, manager->m_edge);
    EXPECT_EQ(Frame().m_hWnd, ::GetParent(Panel().m_hWnd));
    // Item looks among the panel's direct children, so a control created under another parent
    // would come back null here.
    for (const int id : std::initializer_list<int>{
             CPlayPanel::kPosBarId, CPlayPanel::kCountTextId, CPlayPanel::kPeriodBoxId, CPlayPanel::kClockId,
             ID_VIEW_INFO, ID_SHOW_LOUPE, ID_OPEN_PARENT, ID_LOOP, ID_SKIP_PREV, ID_PLAY, ID_CUSTOM_BUTTON,
             ID_OPEN_NEXT, ID_AUTO_SKIP, CPlayPanel::kPlayMenuButtonId, ID_FULLSCREEN, ID_PAGE_UP, ID_PAGE_DOWN,
             CPlayPanel::kRowsBarId})
        EXPECT_NE(nullptr, Item(id)) << id;
}

TEST_F(PlayPanel, ATypedPeriodBecomesMillisecondsAndABadOneKeepsTheOld)
{
    Panel().SetSlideshowTime(3000);
    // The cases run in this order on one panel. "1.2345" is 1234.5 ms and loses its fraction. "2."
    // leaves 2000, and that is the old value which the rejected ".5" and "-1" must keep.
    const struct
    {
        const wchar_t* text;
        DWORD expected;
    } cases[] = {{L"2.5", 2500}, {L"1.2345", 1234}, {L"2.", 2000}, {L".5", 2000}, {L"-1", 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        TypePeriod(c.text);
        EXPECT_EQ(c.expected, Panel().GetPlay().SlideshowTime);
        // The period is held twice, in the play settings and in the idle object that times the
        // slideshow, and the two must agree after a rejected text too.
        EXPECT_EQ(c.expected, Panel().GetSlideShowIdle().GetPeriod());
    }
}

TEST_F(PlayPanel, ThePeriodIsShownAsSecondsAndATypedEquivalentStays)
{
    const struct
    {
        DWORD ms;
        const wchar_t* text;
    } cases[] = {{500, L"0.5"}, {1250, L"1.25"}, {50, L"0.05"}, {10000, L"10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        Panel().SetSlideshowTime(c.ms);
        EXPECT_EQ(c.text, GetComboText(Panel().m_timeCombo.m_hWnd, false));
    }
    // 1000 ms would be written as "1", just as 10000 is written as "10". The typed "1.0" already
    // means the same period, so setting 1000 again must not rewrite what the user typed.
    TypePeriod(L"1.0");
    EXPECT_EQ(1000u, Panel().GetPlay().SlideshowTime);
    Panel().SetSlideshowTime(1000);
    EXPECT_EQ(L"1.0", GetComboText(Panel().m_timeCombo.m_hWnd, false));
}

TEST_F(PlayPanel, APeriodChangeReplansTheAutoScrollOnlyWhenItsSpeedDerivesFromIt)
{
    // Built after the bed, because it wraps the router that is current at that moment. It goes out
    // of scope at the end of the body, which puts the bed's router back before TearDown destroys
    // the bed.
    app_test::CAutoScrollRouter router;
    TypePeriod(L"4");
    EXPECT_EQ(1, router.m_resets);
    // With this flag the scroll speed no longer comes from the period. The count stays at 1
    // through both the ApplySetting call and the second typed period.
    m_bed->m_setting.Play.AutoScrollFlags = fvt::AutoScrollFlags::UseAutoScrollSpeed;
    Frame().ApplySetting();
    TypePeriod(L"5");
    EXPECT_EQ(1, router.m_resets);
}

TEST(PlayPanelCount, FoldersThenFiles)
{
    ASSERT_GLOBAL_TEXTS();
    // The second argument is the total, folders included: (2, 9) means 2 folders and 9 - 2 = 7
    // files. A part that is zero is dropped, except that an empty list still reads "0 files". Each
    // number picks its own singular or plural.
    EXPECT_EQ(L"3 folders", CPlayPanel::FormatCount(3, 3));
    EXPECT_EQ(L"2 folders, 7 files", CPlayPanel::FormatCount(2, 9));
    EXPECT_EQ(L"1 folder, 1 file", CPlayPanel::FormatCount(1, 2));
    EXPECT_EQ(L"0 files", CPlayPanel::FormatCount(0, 0));
    EXPECT_EQ(L"4 files", CPlayPanel::FormatCount(0, 4));
}

TEST_F(PlayPanel, TheCountFollowsTheDocumentsTargets)
{
    ASSERT_TRUE(OpenPictures(3));
    EXPECT_EQ(L"3 files", TextOf(Item(CPlayPanel::kCountTextId)));
    // Replacing the targets with an empty list must update the text within the call, since no tick
    // is sent before the check.
    m_bed->Doc().SetTargets({}, fvt::CDocChangeEvent());
    EXPECT_EQ(L"0 files", TextOf(Item(CPlayPanel::kCountTextId)));
}

TEST_F(PlayPanel, TheRectanglesFollowFromThePeriodBoxsHeight)
{
    ::MoveWindow(Panel().m_hWnd, 0, 0, 1200, 120, TRUE);
    const int h = PeriodBoxHeight(Item(CPlayPanel::kPeriodBoxId));
    ASSERT_GT(h, 0);
    const std::vector<int> v = Metrics(h);
    // The button row is as high as its tallest control: a button, the period box, or the rows
    // slider at three quarters of a button.
    const int tallest = std::max({v[1], h, v[1] * 3 / 4});
    RECT client{};
    ::GetClientRect(Panel().m_hWnd, &client);
    // The 120 passed to MoveWindow is not kept: the panel's height comes from the metrics. With
    // the unscaled numbers and a box no higher than 29 it is 16 + 8 + 8 + 29 + 17 = 78.
    EXPECT_EQ(v[13] + v[11] + v[5] + tallest + v[2], client.bottom);

    const RECT pos = RectInPanel(Item(CPlayPanel::kPosBarId), Panel().m_hWnd);
    EXPECT_EQ(fvt_test::RectText({v[10], v[11], 1200 - v[8] - v[6], v[11] + v[2]}), fvt_test::RectText(pos));
    // The controls of the button row are centred on this line. Unscaled it is 8 + 17 + 8 + 14 =
    // 47, which puts the top of a 29-pixel play button at 47 - 14 = 33.
    const int centre = v[11] + v[2] + v[5] + tallest / 2;
    const RECT play = RectInPanel(Item(ID_PLAY), Panel().m_hWnd);
    // The play button is centred on the panel and 46 pixels wide whatever the scale, so in a width
    // of 1200 it starts at 600 - 23 = 577.
    EXPECT_EQ(600 - 46 / 2, play.left);
    EXPECT_EQ(centre - v[1] / 2, play.top);
    EXPECT_EQ(v[1], play.bottom - play.top);
    // The left group ends one gap before the play button, the right group
    // starts one gap after it.
    EXPECT_EQ(play.left - v[3], RectInPanel(Item(ID_SKIP_PREV), Panel().m_hWnd).right);
    EXPECT_EQ(play.right + v[3], RectInPanel(Item(ID_OPEN_NEXT), Panel().m_hWnd).left);
    const RECT box = RectInPanel(Item(CPlayPanel::kPeriodBoxId), Panel().m_hWnd);
    EXPECT_EQ(centre - h / 2, box.top) << "the period box sits on the centre line";
    // The pin button takes the top right corner, and the position slider ends where it begins.
    // Unscaled that is x = 1200 - 0 - 17 = 1183.
    EXPECT_EQ(fvt_test::RectText({1200 - v[8] - v[6], v[9], 1200 - v[8], v[9] + v[7]}), fvt_test::RectText(Panel().m_pinButton.m_rect));
    const RECT rows = RectInPanel(Item(CPlayPanel::kRowsBarId), Panel().m_hWnd);
    EXPECT_EQ(1200 - v[12], rows.right);
    EXPECT_EQ(v[1] * 3 / 4, rows.bottom - rows.top);
}

TEST_F(PlayPanel, ADoubledDialogFontScalesEveryMetric)
{
    ::MoveWindow(Panel().m_hWnd, 0, 0, 1200, 120, TRUE);
    const int before = PeriodBoxHeight(Item(CPlayPanel::kPeriodBoxId));
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Panel().m_hWnd, WM_GETFONT, 0, 0)), sizeof(font), &font);
    font.lfHeight *= 2;
    // WM_SETFONT passes a handle and no copy, so this font has to outlive its use. At the end the
    // panel is given a null font before the object is deleted.
    const HFONT big = ::CreateFontIndirectW(&font);
    ::SendMessageW(Panel().m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    const int h = PeriodBoxHeight(Item(CPlayPanel::kPeriodBoxId));
    // Guards the checks below: had the box not grown, they would only repeat the ones made at the
    // normal font size. The bound is looser than an exact doubling.
    EXPECT_GT(h, before * 3 / 2);
    const std::vector<int> v = Metrics(h);
    RECT client{};
    ::GetClientRect(Panel().m_hWnd, &client);
    // The rows slider is left out of the maximum here, since three quarters of the button height
    // cannot exceed the button height.
    EXPECT_EQ(v[13] + v[11] + v[5] + std::max(v[1], h) + v[2], client.bottom);
    const RECT play = RectInPanel(Item(ID_PLAY), Panel().m_hWnd);
    EXPECT_EQ(v[1], play.bottom - play.top);
    EXPECT_EQ(v[6], Panel().m_pinButton.m_rect.right - Panel().m_pinButton.m_rect.left);
    EXPECT_EQ(v[10], RectInPanel(Item(CPlayPanel::kPosBarId), Panel().m_hWnd).left);
    ::SendMessageW(Panel().m_hWnd, WM_SETFONT, 0, FALSE);
    ::DeleteObject(big);
}

TEST_F(PlayPanel, ThePageGroupHidesWhatPassesItsLimit)
{
    // The panel itself is auto-hidden: its controls' own flags tell.
    auto shown = [this](int id) { return (::GetWindowLongPtrW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; };
    ::MoveWindow(Panel().m_hWnd, 0, 0, 1400, 120, TRUE);
    // 1400 is wide enough for the whole page group, which gives the narrower widths below a known
    // starting state.
    for (const int id : std::initializer_list<int>{ID_PAGE_UP, ID_PAGE_DOWN, CPlayPanel::kRowsBarId})
        EXPECT_TRUE(shown(id)) << id;
    // Narrow: the groups around the play button leave no room for the slider.
    ::MoveWindow(Panel().m_hWnd, 0, 0, 760, 120, TRUE);
    // Only the slider is checked at this width. The two page buttons are checked at 560, where
    // they must be gone as well.
    EXPECT_FALSE(shown(CPlayPanel::kRowsBarId));
    ::MoveWindow(Panel().m_hWnd, 0, 0, 560, 120, TRUE);
    for (const int id : std::initializer_list<int>{ID_PAGE_UP, ID_PAGE_DOWN, CPlayPanel::kRowsBarId})
        EXPECT_FALSE(shown(id)) << id;
    ::MoveWindow(Panel().m_hWnd, 0, 0, 1400, 120, TRUE);
    // Hiding is decided anew at each resize, so a control that was hidden for lack of room has to
    // come back.
    EXPECT_TRUE(shown(CPlayPanel::kRowsBarId));
}

TEST_F(PlayPanel, TheCustomButtonShowsItsTypeOrHides)
{
    m_bed->m_setting.UI.CustomButtonType = fvt::CustomButtonType::DeleteFolder;
    Frame().ApplySetting();
    EXPECT_TRUE(::GetWindowLongPtrW(Item(ID_CUSTOM_BUTTON), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(L"Delete folder", TextOf(Item(ID_CUSTOM_BUTTON)));
    // None must hide a button that is already showing, which is why the type with a text is
    // applied first.
    m_bed->m_setting.UI.CustomButtonType = fvt::CustomButtonType::None;
    Frame().ApplySetting();
    EXPECT_FALSE(::GetWindowLongPtrW(Item(ID_CUSTOM_BUTTON), GWL_STYLE) & WS_VISIBLE);
}

// In every width the custom button sits between the right group and the page
// controls that are shown, centred where there is room, and no control of the
// button row covers another.
TEST_F(PlayPanel, TheCustomButtonIsCentredOverTheShownControlsAndCoversNone)
{
    m_bed->m_setting.UI.CustomButtonType = fvt::CustomButtonType::DeleteFolder;
    Frame().ApplySetting();
    const int row[] = {CPlayPanel::kPeriodBoxId,
                       CPlayPanel::kClockId,
                       ID_VIEW_INFO,
                       ID_SHOW_LOUPE,
                       ID_OPEN_PARENT,
                       ID_LOOP,
                       ID_SKIP_PREV,
                       ID_PLAY,
                       ID_OPEN_NEXT,
                       ID_AUTO_SKIP,
                       CPlayPanel::kPlayMenuButtonId,
                       ID_FULLSCREEN,
                       ID_CUSTOM_BUTTON,
                       ID_PAGE_UP,
                       ID_PAGE_DOWN,
                       CPlayPanel::kRowsBarId};
    const int page[] = {ID_PAGE_UP, ID_PAGE_DOWN, CPlayPanel::kRowsBarId};
    auto shown = [this](int id) { return (::GetWindowLongPtrW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; };
    // The widths run downwards, so each layout starts from the state that the wider one left. The
    // checks after the loop see the narrowest width, 420.
    for (const int width : {1400, 1000, 820, 760, 700, 640, 560, 420}) {
        SCOPED_TRACE(width);
        ::MoveWindow(Panel().m_hWnd, 0, 0, width, 120, TRUE);
        const std::vector<int> v = Metrics(PeriodBoxHeight(Item(CPlayPanel::kPeriodBoxId)));
        for (size_t i = 0; i < std::size(row); ++i) {
            for (size_t j = i + 1; j < std::size(row); ++j) {
                // A hidden control may keep a rectangle from an earlier width, so only pairs that
                // both show are compared.
                if (!shown(row[i]) || !shown(row[j]))
                    continue;
                const RECT a = RectInPanel(Item(row[i]), Panel().m_hWnd);
                const RECT b = RectInPanel(Item(row[j]), Panel().m_hWnd);
                RECT both{};
                // Rectangles that merely touch do not intersect, because right and bottom are
                // exclusive. Neighbours may therefore share an edge.
                EXPECT_FALSE(::IntersectRect(&both, &a, &b)) << row[i] << " covers " << row[j];
            }
        }
        const RECT custom = RectInPanel(Item(ID_CUSTOM_BUTTON), Panel().m_hWnd);
        // The free span starts one gap after the full-screen button. It ends one gap before the
        // leftmost page control still shown, or one gap before the right margin when none is.
        const int from = RectInPanel(Item(ID_FULLSCREEN), Panel().m_hWnd).right + v[4];
        int to = width - v[12] - v[4];
        for (const int id : page) {
            if (shown(id))
                to = std::min<int>(to, RectInPanel(Item(id), Panel().m_hWnd).left - v[4]);
        }
        // Where the button fits, the space left and right of it may differ by one pixel, because
        // an odd remainder cannot be halved: 199 spare pixels split into 99 and 100. Where it does
        // not fit, it starts at the left end of the span.
        if (to - from >= custom.right - custom.left)
            EXPECT_LE(std::abs((custom.left - from) - (to - custom.right)), 1) << from << " " << to;
        else
            EXPECT_EQ(from, custom.left);
    }
    // The custom button gives way to nothing: at the narrowest width it still shows while the rows
    // slider is hidden.
    EXPECT_TRUE(shown(ID_CUSTOM_BUTTON));
    EXPECT_FALSE(shown(CPlayPanel::kRowsBarId));
    m_bed->m_setting.UI.CustomButtonType = fvt::CustomButtonType::None;
    Frame().ApplySetting();
}

TEST_F(PlayPanel, ApplySettingTakesThePlaySectionAndTheRows)
{
    // A period of zero, and both AutoSkip and Loop switched on, are stored values that the panel
    // has to reconcile when it takes the section.
    m_bed->m_setting.Play.SlideshowTime = 0;
    m_bed->m_setting.Play.AutoSkip = true;
    m_bed->m_setting.Play.Loop = true;
    m_bed->m_setting.UI.MaxRows = 7;
    m_bed->m_setting.Layout.Rows = 3;
    Frame().ApplySetting();
    // The idle object gets at least 1 ms, while the box below still shows the stored "0".
    EXPECT_EQ(1u, Panel().GetSlideShowIdle().GetPeriod());
    EXPECT_TRUE(Panel().GetPlay().AutoSkip);
    // AutoSkip and Loop exclude each other. When the settings hold both, AutoSkip wins.
    EXPECT_FALSE(Panel().GetPlay().Loop);
    EXPECT_EQ(L"0", GetComboText(Item(CPlayPanel::kPeriodBoxId), false));
    EXPECT_EQ(7, Panel().m_rowsBar.m_max);
    EXPECT_EQ(3, Panel().m_rowsBar.m_pos);
    // The exclusion works the other way round too: switching Loop on clears AutoSkip, and the
    // saved section must show both changes.
    Panel().SetLoop(true);
    Panel().SetSlideshowTime(2500);
    Frame().SaveSetting();
    EXPECT_TRUE(m_bed->m_setting.Play.Loop);
    EXPECT_FALSE(m_bed->m_setting.Play.AutoSkip);
    EXPECT_EQ(2500u, m_bed->m_setting.Play.SlideshowTime);
}

TEST_F(PlayPanelUnapplied, SlidersDoNothingWithoutALayout)
{
    ASSERT_EQ(nullptr, View().GetLayout());
    // Kept as a pointer so that the comparison below also notices an action replaced by another of
    // the same kind.
    const fvt::CActionPtr before = View().GetAction();
    ::SendMessageW(Panel().m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                   reinterpret_cast<LPARAM>(Panel().m_posBar.m_hWnd));
    ::SendMessageW(Panel().m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2),
                   reinterpret_cast<LPARAM>(Panel().m_rowsBar.m_hWnd));
    EXPECT_EQ(before, View().GetAction());
    EXPECT_EQ(nullptr, View().GetLayout());
}

TEST_F(PlayPanel, ThePositionThumbMovesAtOnceAndALineStepQueuesAPage)
{
    m_bed->m_setting.Layout.Rows = 2;
    Frame().ApplySetting();
    ASSERT_TRUE(OpenPictures(40));
    const fvt::CLayoutPtr layout = View().GetLayout();
    ASSERT_EQ(0, layout->m_first);
    // The slider gets its range while the view ticks, so this holds only after OpenPictures. The
    // position 2 sent below needs a range above 1.
    EXPECT_GT(Panel().m_posBar.m_max, 1) << "the view's step set the slider's range";
    const int page = layout->m_cols * layout->m_rows;

    // The test sends the notification itself, so it first puts the thumb where a real drag would
    // have left it.
    Panel().m_posBar.SetPos(2);
    ::SendMessageW(Panel().m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2),
                   reinterpret_cast<LPARAM>(Panel().m_posBar.m_hWnd));
    // No tick lies between the message and this check, so the new first index must have been set
    // while the message was handled.
    EXPECT_EQ(layout->RowToIndex(2, page), View().GetLayout()->m_first);

    // Fetched again, because the thumb's move may have given the view another layout object than
    // the one held above.
    const fvt::CLayoutPtr before = View().GetLayout();
    ::SendMessageW(Panel().m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 3),
                   reinterpret_cast<LPARAM>(Panel().m_posBar.m_hWnd));
    ASSERT_FALSE(IsViewIdle());
    EXPECT_NE(nullptr, dynamic_cast<fvt::CActionPage*>(View().GetAction().get()));
    // The same object proves that the page step has changed nothing yet. It would run on a later
    // tick, and none is sent here.
    EXPECT_EQ(before, View().GetLayout()) << "queued, not run";
}

TEST_F(PlayPanel, TheRowsSliderSetsTheRows)
{
    m_bed->m_setting.Layout.Rows = 4;
    Frame().ApplySetting();
    ASSERT_TRUE(OpenPictures(20));
    EXPECT_EQ(4, Panel().m_rowsBar.m_pos);
    Panel().m_rowsBar.SetPos(2);
    ::SendMessageW(Panel().m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2),
                   reinterpret_cast<LPARAM>(Panel().m_rowsBar.m_hWnd));
    // The row count need not change within the message, so the view is ticked until it has two
    // rows and is at rest. The layout can be dereferenced because OpenPictures succeeds only once
    // there is one.
    ASSERT_TRUE(fvt_test::PollUntil([this] {
        TickView();
        return View().GetLayout()->m_rows == 2 && IsViewIdle();
    }));
    EXPECT_EQ(2, Panel().m_rowsBar.m_pos);
}

TEST_F(PlayPanel, AClickOnAShortcutButtonReachesTheFrame)
{
    MSG stale;
    // Commands already waiting for the frame are thrown away, so that the message found after the
    // click can only be the click's own.
    while (::PeekMessageW(&stale, Frame().m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    // The bed leaves ID_PAGE_DOWN's slot empty, so the idle pass disabled its button;
    // the click is the button's notification.
    const size_t runs = Script().runs.size();
    ::SendMessageW(Panel().m_hWnd, WM_COMMAND, MAKEWPARAM(ID_PAGE_DOWN, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Item(ID_PAGE_DOWN)));
    MSG msg{};
    // Taking the message out of the queue also keeps the command from running later. The id, the
    // notification code and the button's handle must arrive as the panel received them.
    ASSERT_TRUE(::PeekMessageW(&msg, Frame().m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(ID_PAGE_DOWN, LOWORD(msg.wParam));
    EXPECT_EQ(BN_CLICKED, HIWORD(msg.wParam));
    EXPECT_EQ(reinterpret_cast<LPARAM>(Item(ID_PAGE_DOWN)), msg.lParam);
    EXPECT_EQ(runs, Script().runs.size()) << "posted: the frame runs it when the loop delivers it";
}

TEST_F(PlayPanel, ThePlayButtonTogglesPlayingAndItsPicture)
{
    // Pinning shows the panel, which is otherwise auto-hidden, so that the button can be drawn and
    // captured.
    Frame().SetPlayPanelPinned(true);
    // Points of the 20-pixel picture centred on the button: its middle lies
    // inside the play triangle and between the two bars of the playing
    // picture; (13, 5) lies on the right bar, above the triangle.
    auto shows = [this](int x, int y) {
        ::RedrawWindow(Item(ID_PLAY), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        fvt_test::PumpMessages();
        const fvt_test::CPixels pixels = fvt_test::CaptureWindow(Item(ID_PLAY));
        // The offset centres the picture: in a capture 46 pixels wide it is (46 - 20) / 2 = 13, so
        // x = 10 reads column 23. The colour must match exactly, so a probed point has to lie well
        // inside a glyph, away from blended edges.
        return pixels.At((pixels.width - 20) / 2 + x, (pixels.height - 20) / 2 + y) == kAccent;
    };
    EXPECT_TRUE(shows(10, 10)) << "313, the play triangle";
    EXPECT_FALSE(shows(13, 5));
    ::SendMessageW(Item(ID_PLAY), BM_CLICK, 0, 0);
    EXPECT_TRUE(Panel().IsPlaying());
    EXPECT_TRUE(Frame().IsPlaying());
    EXPECT_FALSE(shows(10, 10)) << "315, the two bars";
    EXPECT_TRUE(shows(13, 5));
    ::SendMessageW(Item(ID_PLAY), BM_CLICK, 0, 0);
    EXPECT_FALSE(Panel().IsPlaying());
    EXPECT_TRUE(shows(10, 10));
}

TEST_F(PlayPanel, ThePlayMenuButtonRunsItsSlotAndARightClickOverTheLoupeItsSettings)
{
    ::SendMessageW(Item(CPlayPanel::kPlayMenuButtonId), BM_CLICK, 0, 0);
    EXPECT_EQ(1u, Script().CountSlot(fvt::kPlayMenuSlot));
    RECT loupe{};
    ::GetWindowRect(Item(ID_SHOW_LOUPE), &loupe);
    ::SendMessageW(Panel().m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(ID_SHOW_LOUPE)),
                   MAKELPARAM(loupe.left + 2, loupe.top + 2));
    EXPECT_EQ(1u, Script().CountSlot(fvt::kLoupeSettingsSlot));
    ::SendMessageW(Panel().m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(ID_PLAY)),
                   MAKELPARAM(loupe.left - 40, loupe.top + 2));
    // The count is still 1, so the click over the play button, to the left of the loupe, added no
    // run.
    EXPECT_EQ(1u, Script().CountSlot(fvt::kLoupeSettingsSlot));
}

TEST_F(PlayPanel, TheFullScreenButtonShowsPressedAfterAnIdlePass)
{
    Frame().SetFullScreen(true);
    // The button takes its pressed state from the idle pass. No message loop runs here, so the
    // test makes that pass itself, once for each state.
    Frame().OnIdle();
    EXPECT_EQ(BST_CHECKED, ::SendMessageW(Item(ID_FULLSCREEN), BM_GETCHECK, 0, 0));
    Frame().SetFullScreen(false);
    Frame().OnIdle();
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(Item(ID_FULLSCREEN), BM_GETCHECK, 0, 0));
}

TEST_F(PlayPanel, TheHideVetoHoldsWhileTheCaptureIsInside)
{
    bool cancel = false;
    Panel().CanHide(nullptr, &cancel);
    // Without a capture the panel leaves the caller's flag as it was. The second call reuses the
    // same variable, so only the capture can have set it.
    EXPECT_FALSE(cancel);
    ::SetCapture(Panel().m_posBar.m_hWnd);
    Panel().CanHide(nullptr, &cancel);
    ::ReleaseCapture();
    EXPECT_TRUE(cancel);
}

TEST_F(PlayPanel, PinnedWithTheSidePanelHiddenItSpansTheWidthAndRaisesTheViewsBottom)
{
    Frame().SetSidePanelPinned(false);
    Frame().SetPlayPanelPinned(true);
    RECT client{};
    ::GetClientRect(Frame().m_hWnd, &client);
    // Both windows are measured in the frame's client coordinates, so their edges compare directly
    // with its client rectangle.
    const RECT panel = GetWindowRectIn(Panel().m_hWnd, Frame().m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(Panel().m_hWnd));
    EXPECT_EQ(client.left, panel.left);
    EXPECT_EQ(client.bottom, panel.bottom);
    const RECT view = GetWindowRectIn(View().m_hWnd, Frame().m_hWnd);
    // The view must end exactly where the panel begins, with neither a gap nor an overlap.
    EXPECT_EQ(panel.top, view.bottom);
    EXPECT_EQ(client.right, panel.right);
}

TEST_F(PlayPanelUnapplied, ASaveBeforeTheFirstApplyKeepsTheStoredPlaySection)
{
    m_bed->m_setting.Play.SlideshowTime = 7000;
    m_bed->m_setting.Play.Loop = true;
    // The panel has not taken the play section yet, so writing its own values back here would
    // overwrite the stored 7000 ms and the loop flag.
    Frame().SaveSetting();
    EXPECT_EQ(7000u, m_bed->m_setting.Play.SlideshowTime);
    EXPECT_TRUE(m_bed->m_setting.Play.Loop);
}

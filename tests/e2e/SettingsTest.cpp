#include "E2eTest.h"

#include "UserInput.h"
#include "support/MessagePump.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace e2e {

namespace {

constexpr wchar_t kSheetCaption[] = L"Settings";
// The Layout page is the seventh tab; its horizontal margin, the gap
// between the cells of a row, starts at 16 pixels.
constexpr int kLayoutPage = 6;
constexpr int kHorizontalMarginId = 559;
constexpr LONG kDefaultGap = 16;
constexpr LONG kNewGap = 4;
// Spot edges move by a pixel or two with JPEG and scaling.
constexpr LONG kEdgeTolerance = 2;

class Settings : public E2eTest
{
};

// The gaps between neighbouring photos of the first row, left to right,
// each named by the photo on its left.
using CGaps = std::vector<std::pair<int, LONG>>;

CGaps FirstRowGaps(const std::vector<CPhotoSpot>& spots)
{
    CGaps gaps;
    for (size_t i = 1; i < FirstRowLength(spots); ++i)
        gaps.emplace_back(spots[i - 1].photo, spots[i].bounds.left - spots[i - 1].bounds.right);
    return gaps;
}

// Every gap of the first row is the one before changed by the change.
bool GapsChangedBy(const CGaps& before, const CGaps& now, LONG change)
{
    if (before.empty() || now.size() < before.size())
        return false;
    for (size_t i = 0; i < before.size(); ++i) {
        if (now[i].first != before[i].first || std::abs(now[i].second - before[i].second - change) > kEdgeTolerance)
            return false;
    }
    return true;
}

std::string DescribeGaps(const CGaps& gaps)
{
    std::ostringstream out;
    for (const auto& [photo, gap] : gaps)
        out << (photo + 1) << "|" << (photo + 2) << ": " << gap << "; ";
    return out.str();
}

HWND TabsOf(HWND sheet)
{
    return ::FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
}

LRESULT SelectedTab(HWND sheet)
{
    return ::SendMessageW(TabsOf(sheet), TCM_GETCURSEL, 0, 0);
}

// The page the sheet shows; null before it shows one.
HWND ShownPage(HWND sheet)
{
    for (HWND page = ::FindWindowExW(sheet, nullptr, L"#32770", nullptr); page;
         page = ::FindWindowExW(sheet, page, L"#32770", nullptr)) {
        if (::IsWindowVisible(page))
            return page;
    }
    return nullptr;
}

// The control with the id on the page the sheet shows; null when that page
// has none.
HWND ShownControl(HWND sheet, int id)
{
    const HWND page = ShownPage(sheet);
    return page ? ::GetDlgItem(page, id) : nullptr;
}

// The keyboard focus of the window's thread.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

POINT CentreOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Saves the sheet as the step once the control shows more than one colour:
// a loaded machine draws a new page a while after it made it.
void ShotOnceDrawn(CUserSession& session, HWND sheet, HWND control, const std::wstring& step)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    fvt_test::PollUntil(
        [&] {
            const fvt_test::CPixels pixels = fvt_test::CaptureScreen(rect);
            return std::any_of(pixels.bits.begin(), pixels.bits.end(),
                               [&](uint32_t rgb) { return rgb != pixels.bits.front(); });
        },
        kDeadline);
    EXPECT_TRUE(session.ShotOfDrawn(sheet, step, DialogFace()));
}

// Opens the sheet from the File menu of the menu bar, as a user does with
// the keyboard: Alt+F, then the item's letter.
HWND OpenSettings(CUserSession& session)
{
    EXPECT_TRUE(session.BringToFront()) << "the frame did not come to the front";
    PressKey('F', {VK_MENU});
    const bool menu = fvt_test::PollUntil([&] { return session.WindowOfClass(kPopupMenuClass) != nullptr; }, kDeadline);
    EXPECT_TRUE(menu) << "Alt+F showed no File menu; keys go to " << session.KeyTarget();
    if (!menu)
        return nullptr;
    EXPECT_TRUE(session.ShotOfDrawn(session.WindowOfClass(kPopupMenuClass), L"file menu", MenuFace()));
    PressKey('S');
    const HWND sheet = session.Process().WaitForDialog(kSheetCaption, kDeadline);
    EXPECT_NE(nullptr, sheet) << "\"&Settings...\" showed no settings";
    if (sheet) {
        EXPECT_TRUE(session.ShotOfDrawn(sheet, L"settings", DialogFace()));
    }
    return sheet;
}

// Shows the Layout page as a user does with the mouse and the arrows: a
// click on the strip of tabs, then the arrow keys from the tab clicked to
// the seventh. (Ctrl+Tab has a test of its own: WindowsKeys.)
bool ShowLayoutPage(CUserSession& session, HWND sheet)
{
    ::SetForegroundWindow(sheet);
    if (!fvt_test::PollUntil([sheet] { return ::GetForegroundWindow() == sheet; }, kDeadline)) {
        ADD_FAILURE() << "the settings did not come to the front";
        return false;
    }
    const HWND tabs = TabsOf(sheet);
    RECT strip{};
    RECT page{};
    ::GetWindowRect(tabs, &strip);
    ::GetWindowRect(ShownPage(sheet), &page);
    // A quarter down the strip: in its first row of tabs, which fill it.
    Click({(strip.left + strip.right) / 2, strip.top + (page.top - strip.top) / 4});
    if (!fvt_test::PollUntil([&] { return FocusOf(sheet) == tabs; }, kDeadline)) {
        session.ShotOf(sheet, L"tab not clicked");
        ADD_FAILURE() << "the click on the tabs did not reach them; keys go to " << session.KeyTarget();
        return false;
    }
    for (LRESULT tab = SelectedTab(sheet); tab != kLayoutPage; tab = SelectedTab(sheet)) {
        const LRESULT next = tab < kLayoutPage ? tab + 1 : tab - 1;
        PressKey(tab < kLayoutPage ? VK_RIGHT : VK_LEFT);
        if (!fvt_test::PollUntil([&] { return SelectedTab(sheet) == next; }, kDeadline)) {
            session.ShotOf(sheet, L"tab not changed");
            ADD_FAILURE() << "the arrow key did not go from tab " << tab << " to " << next << "; keys go to "
                          << session.KeyTarget();
            return false;
        }
    }
    const bool shown = fvt_test::PollUntil([&] { return ShownControl(sheet, kHorizontalMarginId); }, kDeadline);
    EXPECT_TRUE(shown) << "the seventh tab shows no horizontal margin";
    if (shown)
        ShotOnceDrawn(session, sheet, ShownControl(sheet, kHorizontalMarginId), L"layout page");
    return shown;
}

// Types the value over the horizontal margin's text: a click into its
// field, the whole text selected with the keys, the digits.
void TypeHorizontalMargin(CUserSession& session, HWND sheet, LONG value)
{
    const HWND combo = ShownControl(sheet, kHorizontalMarginId);
    const HWND field = ::FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ASSERT_NE(nullptr, field) << "the horizontal margin has no field to type in";
    EXPECT_EQ(std::to_wstring(kDefaultGap), fvt_test::ControlText(field)) << "not the default margin";
    Click(CentreOf(field));
    PressKey(VK_END);
    PressKey(VK_HOME, {VK_SHIFT});
    for (const wchar_t digit : std::to_wstring(value))
        PressKey(static_cast<WORD>(digit));
    std::wstring shown;
    EXPECT_TRUE(fvt_test::PollUntil([&] { return (shown = fvt_test::ControlText(field)) == std::to_wstring(value); },
                                    kDeadline))
        << "the field shows \"" << std::string(shown.begin(), shown.end()) << "\"";
    ShotOnceDrawn(session, sheet, combo, L"margin typed");
}

void PressOk(HWND sheet)
{
    Click(CentreOf(::GetDlgItem(sheet, IDOK)));
    EXPECT_TRUE(fvt_test::PollUntil([sheet] { return !::IsWindowVisible(sheet); }, kDeadline))
        << "OK did not close the settings";
}

// Waits until the first row's gaps are the ones before changed by the
// change, saved as the step.
bool WaitForGaps(CUserSession& session, const std::wstring& step, const CGaps& before, LONG change)
{
    CGaps gaps;
    const bool shown = session.WaitForView(step, [&](const fvt_test::CPixels& pixels) {
        gaps = FirstRowGaps(FindPhotoSpots(pixels));
        return GapsChangedBy(before, gaps, change);
    });
    EXPECT_TRUE(shown) << "the gaps were " << DescribeGaps(before) << "and are " << DescribeGaps(gaps);
    return shown;
}

TEST_F(Settings, TheHorizontalMarginTypedOnTheLayoutPageSetsTheGapsAtOnceAndAfterTheNextStart)
{
    const std::wstring folder = PhotoPath(L"photos");
    CGaps before;
    {
        CUserSession session({folder});
        before = FirstRowGaps(WaitForGrid(session, L"grid"));
        ASSERT_FALSE(before.empty()) << "no two photos side by side";
        const HWND sheet = OpenSettings(session);
        ASSERT_NE(nullptr, sheet);
        ASSERT_TRUE(ShowLayoutPage(session, sheet));
        TypeHorizontalMargin(session, sheet, kNewGap);
        PressOk(sheet);
        WaitForGaps(session, L"gaps follow", before, kNewGap - kDefaultGap);
        EXPECT_EQ(1u, session.Close());
    }

    CUserSession again({folder});
    WaitForGrid(again, L"grid again");
    WaitForGaps(again, L"gaps kept", before, kNewGap - kDefaultGap);
    EXPECT_EQ(1u, again.Close());
}

}  // namespace

}  // namespace e2e

#include "E2eTest.h"
#include "resources/CommandIds.h"

#include "Colours.h"
#include "HelpGuide.h"
#include "InkRuns.h"
#include "MenuBarShape.h"
#include "MissingFile.h"
#include "UserInput.h"
#include "ViewFrames.h"
#include "WindowsKeys.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace e2e {

namespace {

using fvt_test::CPixels;

// The menu bar's menus up to "Effect": File, Edit, View, Layout, Sort.
constexpr size_t kEffectMenu = 5;
// In the Effect menu, "Color balance" is the second line of text.
constexpr size_t kColorBalanceLine = 1;
// The title line of the folded context menu lies within its top rows.
constexpr LONG kTitleRows = 30;
constexpr double kFoldedTitleFaceShare = 0.15;
// Below its title line a folded menu shows the photos under it as they were.
constexpr double kUnderFoldShare = 0.8;
constexpr int kUnchangedTolerance = 24;

bool OnDesktop()
{
    return ::_wgetenv(L"FOTIVA_E2E_DESKTOP") != nullptr;
}

// The share of the rectangle's pixels that kept their colour.
double UnchangedShare(const CPixels& before, const CPixels& now, const RECT& area)
{
    size_t kept = 0;
    size_t all = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            ++all;
            kept += IsNear(before.At(x, y), now.At(x, y), kUnchangedTolerance) ? 1 : 0;
        }
    }
    return all ? static_cast<double>(kept) / all : 0.0;
}

// On a Linux desktop: a window manager on the screen and Wine managing the
// viewer's windows. Set up by tests/e2e/desktop-run, which runs this suite
// alone; elsewhere it is skipped.
class Desktop : public E2eTest
{
protected:
    void SetUp() override
    {
        if (!OnDesktop())
            GTEST_SKIP() << "runs on a desktop of its own: tests/e2e/desktop-run";
        E2eTest::SetUp();
        // A copy: the deletion is answered No, but a fault must not cost the
        // other tests their photos.
        std::filesystem::copy(PhotoPath(L"photos"), m_folder.Path(), std::filesystem::copy_options::recursive);
    }

    // Waits for a dialog of the viewer that was not open before; null at
    // the deadline.
    static HWND WaitForNewDialog(const CUserSession& session, const std::vector<HWND>& before)
    {
        HWND found = nullptr;
        fvt_test::PollUntil(
            [&] {
                for (HWND dialog : session.Process().VisibleDialogs(L"")) {
                    if (std::find(before.begin(), before.end(), dialog) == before.end())
                        found = dialog;
                }
                return found != nullptr;
            },
            kDeadline);
        return found;
    }

    // Opens a dialog over the photos with the action, checks that the screen
    // shows it drawn and closes it as its Cancel button does.
    static void CheckDialog(CUserSession& session, const std::wstring& step, const std::function<void()>& open)
    {
        SCOPED_TRACE(std::string(step.begin(), step.end()));
        const std::vector<HWND> before = session.Process().VisibleDialogs(L"");
        open();
        const HWND dialog = WaitForNewDialog(session, before);
        if (!dialog)
            session.ShotOf(session.Frame(), step + L" without its dialog");
        ASSERT_NE(nullptr, dialog) << "no dialog opened; keys go to " << session.KeyTarget();
        EXPECT_TRUE(session.ShotOfDrawn(dialog, step + L" " + fvt_test::WindowText(dialog), DialogFace()));
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(fvt_test::PollUntil([dialog] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); },
                                        kDeadline))
            << "the dialog did not close";
    }

    void Command(CUserSession& session, UINT id) { ::PostMessageW(session.Frame(), WM_COMMAND, id, 0); }

    // Right-clicks "Color balance" in the menu bar's Effect menu, as a user
    // asks for a filter's parameters: the words of the bar and the lines of
    // the menu are found in their pictures.
    static void RightClickColorBalance(CUserSession& session)
    {
        ASSERT_TRUE(session.BringToFront());
        // The menu panel hides at the frame's top edge until the pointer
        // reaches that edge.
        POINT edge{0, 0};
        ::ClientToScreen(session.Frame(), &edge);
        const RECT view = session.ViewRect();
        MoveMouse({(view.left + view.right) / 2, edge.y + 1});
        // Until the panel shows, the view is the window along the top: the
        // bar once the slimmest there is bar-shaped and all its words show.
        HWND bar = nullptr;
        std::vector<std::pair<LONG, LONG>> words;
        ASSERT_TRUE(fvt_test::PollUntil(
            [&] {
                bar = MenuBar(session.Frame());
                if (!bar || !IsBarShaped(WindowRect(bar)))
                    return false;
                words = WordColumns(fvt_test::CaptureWindow(bar), MenuFace().ink);
                return words.size() > kEffectMenu;
            },
            kDeadline))
            << "the menu bar shows " << words.size() << " words";
        session.ShotOf(bar, L"menu bar");
        const RECT barRect = WindowRect(bar);
        const LONG wordX = barRect.left + (words[kEffectMenu].first + words[kEffectMenu].second) / 2;
        Click({wordX, (barRect.top + barRect.bottom) / 2});
        HWND menu = nullptr;
        ASSERT_TRUE(fvt_test::PollUntil([&] { return (menu = session.WindowOfClass(kPopupMenuClass)) != nullptr; },
                                        kDeadline))
            << "the Effect menu did not open";
        ASSERT_TRUE(session.ShotOfDrawn(menu, L"effect menu", MenuFace()));
        const RECT menuRect = WindowRect(menu);
        const std::vector<std::pair<LONG, LONG>> lines = TextLines(fvt_test::CaptureWindow(menu), MenuFace().ink);
        ASSERT_GT(lines.size(), kColorBalanceLine) << "the Effect menu shows " << lines.size() << " lines";
        const LONG lineY = menuRect.top + (lines[kColorBalanceLine].first + lines[kColorBalanceLine].second) / 2;
        Click({(menuRect.left + menuRect.right) / 2, lineY}, true);
    }

    fvt_test::CTempDir m_folder;
};

// Every dialog over a page of photos, and the context menu, shows its text
// on the screen, with Wine's windows managed by a window manager.
TEST_F(Desktop, DialogsAndTheContextMenuShowOverThePhotos)
{
    CUserSession session({m_folder.Path().wstring()});
    const std::vector<CPhotoSpot> spots = WaitForGrid(session, L"grid");
    ASSERT_FALSE(spots.empty());

    // Folded to its title before the pointer moves: the title's face and
    // text, and below it the photos as they were.
    const RECT view = session.ViewRect();
    const CPixels before = fvt_test::CaptureScreen(view);
    ASSERT_TRUE(session.BringToFront());
    Click(session.ScreenPoint(spots.front().centre), true);
    HWND menu = nullptr;
    ASSERT_TRUE(
        fvt_test::PollUntil([&] { return (menu = session.WindowOfClass(kPopupMenuClass)) != nullptr; }, kDeadline))
        << "no context menu";
    RECT title = WindowRect(menu);
    title.bottom = std::min(title.bottom, title.top + kTitleRows);
    EXPECT_TRUE(fvt_test::PollUntil(
        [&] { return ShowsFace(fvt_test::CaptureScreen(title), MenuFace(), kFoldedTitleFaceShare); }, kDeadline))
        << "the menu's title line does not show: " << DescribeFace(fvt_test::CaptureScreen(title), MenuFace());
    RECT under{};
    RECT below = WindowRect(menu);
    below.top = title.bottom;
    if (::IntersectRect(&under, &below, &view)) {
        ::OffsetRect(&under, -view.left, -view.top);
        EXPECT_GE(UnchangedShare(before, fvt_test::CaptureScreen(view), under), kUnderFoldShare)
            << "the folded menu covers the photos under its title";
    }
    session.ShotOf(menu, L"context menu folded");
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(fvt_test::PollUntil([&] { return !::IsWindow(menu); }, kDeadline)) << "the menu did not close";

    CheckDialog(session, L"about", [&] { Command(session, ID_APP_ABOUT); });
    CheckDialog(session, L"settings", [&] { Command(session, ID_SETTING); });
    CheckDialog(session, L"filter", [&] { RightClickColorBalance(session); });
    // "R" with no photo selected asks before it turns the whole page.
    CheckDialog(session, L"question", [&] { Command(session, ID_ROTATE_90); });
    // The system's own confirmation before a photo goes to the recycle bin.
    CheckDialog(session, L"deletion", [&] {
        ASSERT_TRUE(session.BringToFront());
        ClickHolding(session.ScreenPoint(spots.front().centre), {VK_CONTROL});
        // Printed for a failure: once the Delete went nowhere, with the
        // keys on the view again when the wait ended.
        std::printf("deletion: Delete pressed with keys going to %s\n", session.KeyTarget().c_str());
        PressKey(VK_DELETE);
    });
    EXPECT_EQ(1u, session.Close());
}

// The Help menu's guide with Wine's windows managed, the reader's among
// them.
TEST_F(Desktop, OpenUsageShowsTheUsersGuide)
{
    CUserSession session({m_folder.Path().wstring()});
    ASSERT_FALSE(WaitForGrid(session, L"grid").empty());
    CheckOpenUsageShowsTheUsersGuide(session);
    EXPECT_EQ(1u, session.Close());
}

// The error that names a missing file, in a dialog the window manager
// frames.
TEST_F(Desktop, AMissingFileIsNamedAndItsFolderShown)
{
    CUserSession session({(m_folder.Path() / L"no such photo.jpg").wstring()});
    CheckMissingFileMessage(session);
    EXPECT_FALSE(WaitForGrid(session, L"grid").empty());
    EXPECT_EQ(1u, session.Close());
}

// The same keys with Wine's windows managed by a window manager, where
// the focus and the foreground are the manager's to give.
TEST_F(Desktop, TheKeysEveryWindowsProgramAnswers)
{
    CUserSession session({m_folder.Path().wstring()});
    ASSERT_FALSE(WaitForGrid(session, L"grid").empty());
    ASSERT_TRUE(session.BringToFront());
    CheckWindowsKeys(session);
    EXPECT_EQ(1u, session.Close());
}

// Under a window manager too, the view shows its background from the start
// and a notice over the photos fades without darkening.
TEST_F(Desktop, StartUpAndNoticeFramesAreDrawn)
{
    CUserSession session({m_folder.Path().wstring()});
    EXPECT_TRUE(StartUpFramesAreDrawn(session));
    ASSERT_FALSE(WaitForLoadedGrid(session, L"grid").empty());
    EXPECT_TRUE(NoticeFadesWithoutDarkening(session));
    EXPECT_EQ(1u, session.Close());
}

// Under a window manager, which applies the full-screen size after the
// viewer asked for it, the first full-screen picture is the view laid out
// for it, and so is the picture it settles at.
TEST_F(Desktop, FullScreenShowsACorrectFirstFrame)
{
    CUserSession session({m_folder.Path().wstring()});
    ASSERT_FALSE(WaitForLoadedGrid(session, L"grid").empty());
    EXPECT_TRUE(FullScreenFirstFrameIsDrawn(session));
    EXPECT_EQ(1u, session.Close());
}

}  // namespace

}  // namespace e2e

/*
 * Opens the About dialog through a runner table and checks its texts, colours, cursors, link and
 * reaction to a DPI change. Run returns only when the dialog has closed, so a fixture test first
 * queues a lambda with m_driver.Then; the lambda gets the dialog's window, makes the checks and
 * presses OK. The homepage in the program's record and the shell launcher are shared beyond one
 * test, so the fixture and CLauncherScope put them back. The colour mixing is tested on its own,
 * without a dialog.
 */
#include "DialogTesting.h"
#include "resources/strings/foundation.h"

#include "app/DialogRunners.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/FrameAndFileDialogs.h"
#include "foundation/AppInfo.h"
#include "foundation/Exception.h"
#include "foundation/ShellExecute.h"
#include "support/DialogDpiManager.h"
#include "support/DialogDriver.h"
#include "support/DialogFit.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "uikit/drawing/FontSetting.h"
#include "uikit/windows/Dpi.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using namespace dialogs_test;

namespace {

constexpr wchar_t kAboutCaption[] = L"About";

bool IsUnderlined(HWND control)
{
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a control that uses the system font; that counts as not
    // underlined.
    return handle && ::GetObjectW(handle, sizeof(font), &font) && font.lfUnderline;
}

HICON IconOf(HWND dialog)
{
    return reinterpret_cast<HICON>(::SendDlgItemMessageW(dialog, CAboutDlg::kIconId, STM_GETICON, 0, 0));
}

// The program's record, as the start-up fills it, with the homepage the
// test wants; put back afterwards.
class AboutDlg : public testing::Test
{
protected:
    AboutDlg()
    {
        AppInfo& info = GetAppInfo();
        info.Init(IDS_COMPANY_NAME, IDS_PRODUCT_NAME, IDS_PROGRAM_TITLE, 137);
        info.SetHomepageId(IDS_HOMEPAGE_ADDRESS);
        // Taken once the record is filled: it is both the text the link is expected to show and
        // the value the destructor puts back.
        m_homepage = info.m_homepage;
        fvt::RegisterFrameAndFileDialogs(m_runners);
        m_owner.ShowOnTop();
    }
    ~AboutDlg() override { GetAppInfo().m_homepage = m_homepage; }

    void Run()
    {
        m_runners.about(m_owner.Handle(), CSimpleFontSetting());
        // Checks made inside a queued step are skipped if its dialog never appears; this makes
        // such a run fail instead of passing unnoticed.
        EXPECT_TRUE(m_driver.Finished());
    }

    std::wstring m_homepage;
    fvt::CDialogRunners m_runners;
    fvt_test::CDialogDriver m_driver;
    fvt_test::CHiddenWindow m_owner{{}, {100, 100, 700, 600}};
};

}  // namespace

TEST_F(AboutDlg, ShowsTheVersionTheNoticeAndAnUnderlinedLinkInItsColour)
{
    // Guards the link check below: with an empty address the link keeps its resource text.
    ASSERT_FALSE(m_homepage.empty());
    m_driver.Then(kAboutCaption, [&](HWND dialog) {
        ExpectTheRunsDpi();
        EXPECT_TRUE(fvt_test::FitsWorkArea(dialog));
        EXPECT_NE(IconOf(dialog), nullptr);
        const std::wstring version = Text(dialog, CAboutDlg::kVersionId);
        // regex_match must match the whole text, so the two spaces before the four-part number and
        // the three after it count too.
        EXPECT_TRUE(std::regex_match(version, std::wregex(LR"(Fotiva  \d+\.\d+\.\d+\.\d+   x64)")))
            << std::string(version.begin(), version.end());
        EXPECT_FALSE(Text(dialog, CAboutDlg::kLegalNoticeId).empty());
        EXPECT_EQ(Text(dialog, CAboutDlg::kLegalNoticeId), GetAppInfo().m_legalNotice);
        const HWND link = ::GetDlgItem(dialog, CAboutDlg::kLinkId);
        EXPECT_EQ(Text(dialog, CAboutDlg::kLinkId), m_homepage);
        EXPECT_TRUE(IsUnderlined(link));

        const HDC dc = ::GetDC(link);
        // Asks the dialog as a static control does before it paints: the background brush is the
        // result, and the text colour is set on the DC passed in, where GetTextColor finds it.
        EXPECT_EQ(::SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(link)),
                  reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE)));
        EXPECT_EQ(::GetTextColor(dc), CAboutDlg::MixColors(::GetSysColor(COLOR_HIGHLIGHT), ::GetSysColor(COLOR_BTNTEXT)));
        ::SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CAboutDlg::kVersionId)));
        // The DC still held the link's colour when the version text asked, so this also shows that
        // the blend does not carry over to other controls.
        EXPECT_EQ(::GetTextColor(dc), ::GetSysColor(COLOR_BTNTEXT));
        ::ReleaseDC(link, dc);

        // WM_SETCURSOR takes the hit-test code in the low word and the mouse message in the high
        // word. Its wParam names the window under the cursor, so the link gets the hand and the
        // dialog itself the arrow.
        const LPARAM move = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
        EXPECT_TRUE(::SendMessageW(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), move));
        EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
        ::SendMessageW(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog), move);
        EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
        Press(dialog, IDOK);
    });
    Run();
}

LOGFONTW FontOf(HWND window)
{
    // Zeroed first, so a window that reports no font gives a height of 0 and no underline.
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// Windows scales the dialog only when its procedure leaves WM_DPICHANGED to
// the dialog manager; the icon and the underlined link follow once it has,
// in the new dialog font, though the manager gave every control that font.
// Without a homepage address the link keeps its resource text and the
// dialog font until the DPI changes.
TEST_F(AboutDlg, ADpiChangeIsLeftToTheDialogManagerAndTheIconAndLinkFollowIt)
{
    GetAppInfo().m_homepage.clear();
    // Outlives the dialog, whose controls keep the manager's font.
    std::unique_ptr<fvt_test::CDialogDpiManager> manager;
    m_driver.Then(kAboutCaption, [&](HWND dialog) {
        const HWND link = ::GetDlgItem(dialog, CAboutDlg::kLinkId);
        EXPECT_EQ(Text(dialog, CAboutDlg::kLinkId), L"https://tembrakoda.example/fotiva/");
        EXPECT_FALSE(IsUnderlined(link));
        const HICON before = IconOf(dialog);
        const LONG heightBefore = FontOf(dialog).lfHeight;
        // The manager needs the dialog's window, so it can only be made in here, while the pointer
        // outside keeps it alive until Run has returned.
        manager = std::make_unique<fvt_test::CDialogDpiManager>(dialog, 96);
        EXPECT_TRUE(manager->ChangeDpi(192)) << "the dialog kept WM_DPICHANGED from the dialog manager";
        // Delivers the queued messages before the checks, since the icon and the link follow only
        // after the manager has rescaled the dialog.
        fvt_test::PumpMessages();

        // 192 / 96 = 2, so the height must double; comparing by factor works for negative heights
        // too.
        EXPECT_EQ(FontOf(dialog).lfHeight, 2 * heightBefore);
        const LOGFONTW linkFont = FontOf(link);
        EXPECT_TRUE(linkFont.lfUnderline);
        EXPECT_EQ(linkFont.lfHeight, FontOf(dialog).lfHeight) << "the link's font was made from the old dialog font";
        const HICON after = IconOf(dialog);
        EXPECT_NE(after, nullptr);
        EXPECT_NE(after, before);
        const RECT icon = fvt_test::ChildRect(dialog, CAboutDlg::kIconId);
        // Compares the icon's own width with the control's width after the change, so an old icon
        // merely stretched to fit would not pass.
        EXPECT_EQ(GetIconSize(after).cx, icon.right - icon.left) << "the icon was loaded at its control's old size";
        Press(dialog, IDOK);
    });
    Run();
}

// The shell's launcher replaced for one test, so that no browser starts.
class CLauncherScope
{
public:
    // Keeps the launcher that was in place, so nested scopes must end in reverse order to bring
    // back the first one.
    explicit CLauncherScope(ShellExecuteFunction launcher) : m_previous(SetShellExecuteFunction(std::move(launcher))) {}
    ~CLauncherScope() { SetShellExecuteFunction(std::move(m_previous)); }
    CLauncherScope(const CLauncherScope&) = delete;
    CLauncherScope& operator=(const CLauncherScope&) = delete;

private:
    ShellExecuteFunction m_previous;
};

// Sends the notification a clicked static control sends its parent, so no mouse input is needed.
// The text is set first because the dialog opens whatever the link shows at the click.
void ClickLink(HWND dialog, const std::wstring& text)
{
    const HWND link = ::GetDlgItem(dialog, CAboutDlg::kLinkId);
    ::SetWindowTextW(link, text.c_str());
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CAboutDlg::kLinkId, STN_CLICKED), reinterpret_cast<LPARAM>(link));
}

// A launcher that fails only beeps: the dialog goes on. The file name the
// program ships as its homepage is the file beside the program, not one of
// the working folder.
TEST_F(AboutDlg, AClickOnTheLinkOpensItsTrimmedText)
{
    std::vector<std::pair<std::wstring, std::wstring>> opened;
    // Declared after opened, which the lambda refers to, so the previous launcher is back before
    // the vector is destroyed.
    const CLauncherScope launcher([&](const std::wstring& file, const std::wstring& parameters) {
        // Recorded before the throw, so the refused address appears in the expected list as well.
        opened.emplace_back(file, parameters);
        if (file == L"refused:")
            throw my::CException(IDS_FAILED_SHELL_EXECUTE, E_FAIL, file);
    });
    m_driver.Then(kAboutCaption, [&](HWND dialog) {
        ClickLink(dialog, L" \thttps://x.example/page \r\n");
        ClickLink(dialog, L"refused:");
        ClickLink(dialog, L"README.md");
        // A click on another control must open nothing: four clicks are sent, but three entries
        // are expected.
        const HWND version = ::GetDlgItem(dialog, CAboutDlg::kVersionId);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CAboutDlg::kVersionId, STN_CLICKED),
                       reinterpret_cast<LPARAM>(version));
        Press(dialog, IDOK);
    });
    Run();
    const std::vector<std::pair<std::wstring, std::wstring>> expected{{L"https://x.example/page", L""},
                                                                     {L"refused:", L""},
                                                                     {GetProgramFolder() + L"README.md", L""}};
    EXPECT_EQ(opened, expected);
}

TEST(AboutColors, EachByteIsTheMeanRoundedDown)
{
    // Byte by byte: (255 + 0) / 2 = 127.5 becomes 127, 0 and 0 give 0, and (3 + 5) / 2 = 4.
    EXPECT_EQ(CAboutDlg::MixColors(RGB(255, 0, 3), RGB(0, 0, 5)), RGB(127, 0, 4));
    EXPECT_EQ(CAboutDlg::MixColors(RGB(200, 100, 50), RGB(200, 100, 50)), RGB(200, 100, 50));
    // Each byte sums to 509 and gives 254. Halving the sum of the two packed colours as a whole
    // would let bits of one byte spill into the next.
    EXPECT_EQ(CAboutDlg::MixColors(RGB(255, 255, 255), RGB(254, 254, 254)), RGB(254, 254, 254));
}

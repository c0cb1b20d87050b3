/*
 * Shows real modal message boxes and inspects them while they are open. A test queues a step with
 * the driver, giving the caption to expect and a callback, and then calls Show, which blocks until
 * the callback's answer ends the dialog. The step must therefore be queued before Show. Checks on
 * the font, owner and buttons sit inside the callbacks, since the dialog exists just for that
 * time.
 */
#include "uikit/messages/ProgramMsg.h"

#include "support/DialogDriver.h"
#include "support/HiddenWindow.h"
#include "uikit/drawing/FontSetting.h"

#include <gtest/gtest.h>

namespace {

LOGFONTW DialogLogFont(HWND dialog)
{
    // WM_GETFONT gives null when a dialog uses the system font; GetObjectW then fails and the
    // zeroed structure is returned.
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// Posted and not sent, so the callback returns before the dialog handles the command and closes. A
// zero high word in wParam is BN_CLICKED, so this looks like a button press.
void Answer(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, id, 0);
}

bool IsDefaultButton(HWND dialog, int id)
{
    // Button types are numbers within BS_TYPEMASK, not separate bits: BS_AUTOCHECKBOX is 3 and
    // shares a bit with BS_DEFPUSHBUTTON, which is 1. The whole field has to be compared.
    return (::GetWindowLongPtrW(::GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// Overrides nothing; the sink test needs just an object with its own address.
class CNullMsg : public ::CMsg
{
};

}  // namespace

TEST(ProgramMsg, CaptionsFollowTheIcon)
{
    fvt::CMsg msg;
    fvt_test::CDialogDriver driver;
    driver.Then(L"Error", [](HWND dialog) { Answer(dialog, IDOK); });
    EXPECT_EQ(msg.Show(L"Broken", MB_OK | MB_ICONERROR), IDOK);
    driver.Then(L"Query", [](HWND dialog) { Answer(dialog, IDCANCEL); });
    // Cancel counts as a refusal to lose the work.
    EXPECT_FALSE(msg.ConfirmLoseWork());
    EXPECT_TRUE(driver.Finished());
}

TEST(ProgramMsg, AFontAppliedBeforeTheFirstMessageShowsInIt)
{
    fvt::CMsg msg;
    const CSimpleFontSetting font(L"Liberation Serif", FontStyle::BOLD, -16);
    msg.ApplyFontSetting(font);
    // Applying a font does not build the template; the setting waits until a message is shown.
    EXPECT_TRUE(msg.m_dlg.m_Template.IsEmpty());
    fvt_test::CDialogDriver driver;
    driver.Then(L"Query", [&](HWND dialog) {
        const LOGFONTW shown = DialogLogFont(dialog);
        EXPECT_STREQ(shown.lfFaceName, L"Liberation Serif");
        EXPECT_EQ(shown.lfWeight, 700);
        CDlgTemplate& built = msg.m_dlg.m_Template;
        // A height of -16 pixels at 96 dpi is 16 * 72 / 96 = 12 points.
        EXPECT_EQ(built.GetPointSize(), 12);
        // The same font again changes nothing; another face goes into the
        // template at once.
        const std::vector<BYTE> before = built.GetData();
        msg.ApplyFontSetting(font);
        EXPECT_EQ(built.GetData(), before);
        msg.ApplyFontSetting(CSimpleFontSetting(L"Tahoma", FontStyle::BOLD, -16));
        EXPECT_STREQ(built.GetTypeface(), L"Tahoma");
        EXPECT_EQ(built.GetPointSize(), 12);
        Answer(dialog, IDOK);
    });
    EXPECT_EQ(msg.Show(L"Font", MB_OK), IDOK);
    EXPECT_TRUE(driver.Finished());
}

TEST(ProgramMsg, AnUnsetFontLeavesTheResourcesOwn)
{
    fvt::CMsg msg;
    // An empty face, style -1 and height 0 mean "not set". The members keep these markers, and the
    // template shown below still has its own face, size and style.
    msg.ApplyFontSetting(CSimpleFontSetting(L"", static_cast<DWORD>(-1), 0));
    EXPECT_TRUE(msg.m_dlg.m_fontFace.empty());
    EXPECT_EQ(msg.m_dlg.m_fontStyle, -1);
    EXPECT_EQ(msg.m_dlg.m_fontPointSize, 0);
    fvt_test::CDialogDriver driver;
    driver.Then(L"Query", [&](HWND dialog) {
        const CDlgTemplate& built = msg.m_dlg.m_Template;
        EXPECT_STREQ(built.GetTypeface(), L"MS Shell Dlg");
        EXPECT_EQ(built.GetPointSize(), 8);
        EXPECT_EQ(built.GetFontStyle(), 0);
        Answer(dialog, IDOK);
    });
    msg.Show(L"Plain", MB_OK);
    EXPECT_TRUE(driver.Finished());
}

TEST(ProgramMsg, OwnerIsTheActiveWindowElseTheFallback)
{
    // A window already active on this thread would become the owner and spoil the first half of
    // the test, so stop here if there is one.
    ASSERT_EQ(::GetActiveWindow(), nullptr);
    fvt::CMsg msg;
    fvt_test::CDialogDriver driver;
    driver.Then(L"Query", [](HWND dialog) {
        EXPECT_EQ(::GetWindow(dialog, GW_OWNER), nullptr);
        Answer(dialog, IDOK);
    });
    msg.Show(L"Start-up", MB_OK);

    fvt_test::CHiddenWindow frame;
    // The frame is hidden and so does not become active, which leaves the fallback as the one
    // source of an owner.
    msg.m_fallbackOwner = frame.Handle();
    driver.Then(L"Query", [&](HWND dialog) {
        EXPECT_EQ(::GetWindow(dialog, GW_OWNER), frame.Handle());
        Answer(dialog, IDOK);
    });
    msg.Show(L"Running", MB_OK);
    EXPECT_TRUE(driver.Finished());
}

TEST(ProgramMsg, EachMessageMarksItsOwnDefaultButton)
{
    fvt::CMsg msg;
    fvt_test::CDialogDriver driver;
    driver.Then(L"Query", [](HWND dialog) {
        EXPECT_TRUE(IsDefaultButton(dialog, IDCANCEL));
        Answer(dialog, IDCANCEL);
    });
    EXPECT_EQ(msg.Show(L"First", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    // The template is dropped once the message closes. Were it kept, the third button marked here
    // could still be the default in the next message.
    EXPECT_TRUE(msg.m_dlg.m_Template.IsEmpty());
    driver.Then(L"Query", [](HWND dialog) {
        EXPECT_TRUE(IsDefaultButton(dialog, IDYES));
        EXPECT_FALSE(IsDefaultButton(dialog, IDCANCEL));
        Answer(dialog, IDYES);
    });
    EXPECT_EQ(msg.Show(L"Second", MB_YESNO), IDYES);
    EXPECT_TRUE(driver.Finished());
}

TEST(ProgramMsg, TestsCanPutAnotherSinkInPlace)
{
    EXPECT_EQ(&fvt::GetMsgSink(), &fvt::GetProgramMsg());
    CNullMsg scripted;
    ::CMsg* previous = fvt::SetMsgSink(&scripted);
    EXPECT_EQ(&fvt::GetMsgSink(), &scripted);
    // The scripted sink is a local object, so the former one must be put back before the test
    // returns, or later messages would go to a dead object.
    fvt::SetMsgSink(previous);
    EXPECT_EQ(&fvt::GetMsgSink(), &fvt::GetProgramMsg());
}

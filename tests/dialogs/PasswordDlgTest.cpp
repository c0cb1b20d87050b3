/*
 * Runs the password prompt end to end across two threads. A worker asks the password manager,
 * which sends a message to a window of the test thread; that window's handler opens the dialog
 * through the registered runner and returns the typed text. Meanwhile the test thread has to pump
 * messages, or the prompt could not be answered. A test therefore queues its dialog step on the
 * driver first and asks for the password afterwards.
 */
#include "DialogTesting.h"

#include "app/DialogRunners.h"
#include "archive/PasswordManager.h"
#include "dialogs/FrameAndFileDialogs.h"
#include "dialogs/PasswordDlg.h"
#include "support/DialogDriver.h"
#include "support/DialogFit.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace dialogs_test;

namespace {

// From the WM_APP range, so it cannot collide with a system message that the owner window also
// receives.
constexpr UINT kPrompt = WM_APP + 1;
constexpr wchar_t kPasswordCaption[] = L"Password";

// The password cache of an owner window that answers its prompts through
// the registered runner, keeping the reply as the main frame does; the
// archives ask from a worker thread.
class PasswordDlg : public testing::Test
{
protected:
    // Members are built in declaration order: the runners and the reply exist before the window
    // whose handler uses them, and the manager comes last because it takes the window's handle.
    // Keep that order when adding members.
    PasswordDlg()
        : m_owner([this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
              // For other messages the && stops before Answer, so false is returned and result
              // stays untouched.
              return message == kPrompt && Answer(wParam, lParam, result);
          },
                  {100, 100, 700, 600}),
          m_passwords(m_owner.Handle(), kPrompt)
    {
        fvt::RegisterFrameAndFileDialogs(m_runners);
        m_owner.ShowOnTop();
    }

    // The asker passes the address of a LONG in wParam and the archive path in lParam. The LONG
    // receives 0 for a confirmed prompt and 1 for a cancelled one, and the message result carries
    // the address of the password text.
    bool Answer(WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        std::wstring typed;
        const bool confirmed = m_runners.password(m_owner.Handle(), reinterpret_cast<const wchar_t*>(lParam), typed);
        *reinterpret_cast<LONG*>(wParam) = confirmed ? 0 : 1;
        // The returned pointer must outlive this call, so the text is kept in a member; typed is
        // destroyed on return. The next prompt overwrites it.
        m_reply = confirmed ? typed : std::wstring();
        result = reinterpret_cast<LRESULT>(m_reply.c_str());
        return true;
    }

    // Pumps this thread's messages while a worker asks for the archive.
    std::wstring AskOnWorker(const std::wstring& archive, bool& cancelled)
    {
        // Set last by the worker, after password is written; the polling thread reads nothing but
        // this flag while the worker runs.
        std::atomic<bool> done{false};
        std::wstring password;
        bool workerCancelled = false;
        std::thread worker([&] {
            password = m_passwords.GetPassword(archive, L"", PASSWORD_ASK_ONLY, workerCancelled);
            done = true;
        });
        // EXPECT and not ASSERT: the function must go on to the join, since destroying a joinable
        // std::thread ends the process. The results are read after the join.
        EXPECT_TRUE(fvt_test::PollUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        worker.join();
        cancelled = workerCancelled;
        return password;
    }

    fvt::CDialogRunners m_runners;
    std::wstring m_reply;
    fvt_test::CTempDir m_dir;
    fvt_test::CDialogDriver m_driver;
    fvt_test::CHiddenWindow m_owner;
    CPasswordManager m_passwords;
};

}  // namespace

TEST_F(PasswordDlg, OkFollowsTheTextAndHandsOnTheFocusBeforeItIsDisabled)
{
    const std::wstring archive = m_dir / L"locked.zip";
    m_driver.Then(kPasswordCaption, [&](HWND dialog) {
        ExpectTheRunsDpi();
        EXPECT_TRUE(fvt_test::FitsWorkArea(dialog));
        EXPECT_EQ(Text(dialog, CPasswordDlg::kPathId), archive);
        const HWND edit = ::GetDlgItem(dialog, CPasswordDlg::kPasswordId);
        const HWND ok = ::GetDlgItem(dialog, IDOK);
        EXPECT_EQ(::GetFocus(), edit);
        EXPECT_EQ(::IsDlgButtonChecked(dialog, CPasswordDlg::kHideId), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(Enabled(dialog, IDOK));
        // One character is enough to enable OK.
        TypeChar(edit, L'a');
        EXPECT_TRUE(Enabled(dialog, IDOK));
        ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok), TRUE);
        // The next check means something only if OK really holds the focus at the moment it is
        // disabled.
        ASSERT_EQ(::GetFocus(), ok);
        // Backspace empties the edit and so disables OK. Windows does not move the focus off a
        // control that gets disabled, so the dialog has to pass it on itself or the keyboard would
        // go dead. The two focus checks cover this: not on OK, yet not lost.
        TypeChar(edit, VK_BACK);
        EXPECT_FALSE(Enabled(dialog, IDOK));
        EXPECT_NE(::GetFocus(), ok);
        EXPECT_NE(::GetFocus(), nullptr);
        Press(dialog, IDCANCEL);
    });
    bool cancelled = false;
    AskOnWorker(archive, cancelled);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_TRUE(cancelled);
}

// Two spaces count as a password and arrive untrimmed. On cancel the text "pw" has been typed as
// well, yet the worker receives an empty string and the cancelled flag.
TEST_F(PasswordDlg, TheWorkerGetsTheTypedTextOnOkAndNothingOnCancel)
{
    const struct
    {
        const wchar_t* name;
        int button;
        const wchar_t* password;
        bool cancelled;
    } cases[] = {
        {L"ok.zip", IDOK, L"pw", false},
        {L"spaces.zip", IDOK, L"  ", false},
        {L"cancel.zip", IDCANCEL, L"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button);
        m_driver.Then(kPasswordCaption, [&](HWND dialog) {
            const HWND edit = ::GetDlgItem(dialog, CPasswordDlg::kPasswordId);
            TypeChar(edit, L'p');
            TypeChar(edit, L'w');
            // True for the spaces case alone: "ok.zip" already expects the typed "pw", and the
            // cancel case leaves it in the edit to show that it is dropped.
            if (c.button == IDOK && std::wstring(c.password) != L"pw")
                Retype(edit, c.password);
            Press(dialog, c.button);
        });
        bool cancelled = false;
        EXPECT_EQ(AskOnWorker(m_dir / c.name, cancelled), c.password);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_TRUE(m_driver.Finished());
    }
}

TEST_F(PasswordDlg, HideCharsShowsTheTextAndMasksItAgainWithTheEditsOwnCharacter)
{
    m_driver.Then(kPasswordCaption, [&](HWND dialog) {
        const HWND edit = ::GetDlgItem(dialog, CPasswordDlg::kPasswordId);
        const HWND hide = ::GetDlgItem(dialog, CPasswordDlg::kHideId);
        TypeChar(edit, L'p');
        // The mask character is read from the control instead of being assumed, as it depends on
        // the control and its theme. Nonzero here proves that the text starts out masked.
        const auto own = static_cast<wchar_t>(::SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0));
        EXPECT_NE(own, 0);
        ::SendMessageW(hide, BM_CLICK, 0, 0);
        // Zero means that the edit shows its text in the clear.
        EXPECT_EQ(::SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
        ::SendMessageW(hide, BM_CLICK, 0, 0);
        EXPECT_EQ(::SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), own);
        // Toggling the mask twice must not alter what was typed.
        EXPECT_EQ(Text(dialog, CPasswordDlg::kPasswordId), L"p");
        Press(dialog, IDCANCEL);
    });
    bool cancelled = false;
    AskOnWorker(m_dir / L"hide.zip", cancelled);
    EXPECT_TRUE(m_driver.Finished());
}

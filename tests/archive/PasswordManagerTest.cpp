/*
 * Checks where CPasswordManager takes an archive's password from: its own stored one, the latest
 * of another archive, or a prompt sent to a window. CPromptWindow answers those prompts from a
 * queue of replies. Ask calls the manager on the window's thread, while CWorkerAsk calls it on a
 * second thread and needs the test thread to pump messages. A caller passes the password that
 * failed last, and the manager then moves on to the next source. Overlapping requests are started
 * from whileOpen, while the first prompt is still open.
 */
#include "ArchiveTestSupport.h"
#include "resources/strings/foundation.h"

#include "archive/PasswordManager.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <thread>

using namespace archive_test;

namespace {

constexpr UINT kPromptMessage = WM_APP + 7;

struct CReply
{
    // When false, the reply raises the cancel flag but still carries its text, which the manager
    // then has to ignore.
    bool confirm = true;
    std::wstring text;
    // The window answers without any text.
    bool noText = false;
};

// Plays the main frame's part: answers prompts from a script on the test
// thread and records what it was asked.
class CPromptWindow
{
public:
    // m_depth and m_answer are constructed after m_window, so the handler leaves messages other
    // than a prompt alone: they can arrive while the window is still being created.
    CPromptWindow()
        : m_window([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
              if (msg != kPromptMessage)
                  return false;
              result = OnPrompt(wParam, lParam);
              return true;
          })
    {
    }

    HWND Handle() const { return m_window.Handle(); }

    std::deque<CReply> replies;
    std::vector<std::wstring> paths;
    int maxDepth = 0;
    // Runs inside each prompt before it answers, as a dialog's loop would.
    std::function<void()> whileOpen;

private:
    // wParam points to the asker's cancel flag, a LONG, and lParam to the archive's path. The
    // result is a pointer to the password text, or 0 for none.
    LRESULT OnPrompt(WPARAM wParam, LPARAM lParam)
    {
        ++m_depth;
        maxDepth = std::max(maxDepth, m_depth);
        paths.push_back(reinterpret_cast<const wchar_t*>(lParam));
        // A copy: the hook may clear itself while it runs.
        const std::function<void()> hook = whileOpen;
        if (hook)
            hook();
        // An empty queue declines, so a prompt the test did not expect shows up as a cancel
        // instead of a password.
        const CReply reply = replies.empty() ? CReply{false, L""} : replies.front();
        if (!replies.empty())
            replies.pop_front();
        if (!reply.confirm)
            *reinterpret_cast<LONG*>(wParam) = 1;
        m_answer = reply.text;
        --m_depth;
        return reply.noText ? 0 : reinterpret_cast<LRESULT>(m_answer.c_str());
    }

    fvt_test::CHiddenWindow m_window;
    int m_depth = 0;
    // The text handed out stays valid until the next prompt.
    std::wstring m_answer;
};

// Ask leaves errorId at 0 and lets an exception reach the test; only CWorkerAsk fills it in.
struct CAnswer
{
    std::wstring password;
    bool cancelled = false;
    UINT errorId = 0;
};

// Asks on a worker thread, as archivers do; the test thread pumps meanwhile.
class CWorkerAsk
{
public:
    // The strings are copied into the thread, but the manager and the canceller are not: both must
    // outlive this object.
    CWorkerAsk(CPasswordManager& manager, std::wstring path, std::wstring lastTried, UINT32 flags = 0,
               const CTerminable* canceller = nullptr)
        : m_thread([this, &manager, path, lastTried, flags, canceller] {
              m_answer.errorId = ThrownId([&] {
                  m_answer.password = manager.GetPassword(path, lastTried, flags, m_answer.cancelled, canceller);
              });
              // Set last, so that a reader who sees true also sees the finished answer.
              m_done = true;
          })
    {
    }

    // Joining pumps no messages. A worker still waiting for a prompt on this thread would never
    // finish, so Wait comes first.
    ~CWorkerAsk() { m_thread.join(); }

    bool IsDone() const { return m_done; }
    // Pumps until the worker has its answer.
    const CAnswer& Wait()
    {
        EXPECT_TRUE(fvt_test::PollUntil([this] { return IsDone(); }));
        return m_answer;
    }

private:
    CAnswer m_answer;
    std::atomic<bool> m_done{false};
    // Declared last: the thread starts during construction and writes to the two members above,
    // which must exist by then.
    std::thread m_thread;
};

class PasswordManagerTest : public ::testing::Test
{
protected:
    // Asked on the window's own thread: the prompt runs directly.
    CAnswer Ask(const std::wstring& path, const std::wstring& lastTried, UINT32 flags = 0)
    {
        CAnswer answer;
        answer.password = m_manager.GetPassword(path, lastTried, flags, answer.cancelled);
        return answer;
    }

    CPromptWindow m_window;
    // Declared after the window because it needs the window's handle, and so it is also destroyed
    // first.
    CPasswordManager m_manager{m_window.Handle(), kPromptMessage};
};

}  // namespace

TEST_F(PasswordManagerTest, RegistersItselfWhileItLives)
{
    EXPECT_EQ(CPasswordManager::GetInstance(), &m_manager);
    {
        CPasswordManager other(nullptr, kPromptMessage);
        EXPECT_EQ(CPasswordManager::GetInstance(), &other);
    }
    // The earlier instance is not restored: m_manager still lives, yet the pointer is null.
    EXPECT_EQ(CPasswordManager::GetInstance(), nullptr);
}

TEST_F(PasswordManagerTest, AsksOnceAndCachesTheAnswer)
{
    m_window.replies = {{true, L"secret"}};

    const CAnswer first = Ask(L"C:\\a.zip", L"");
    // The only reply is used up by now, so a second prompt would come back cancelled.
    const CAnswer again = Ask(L"C:\\a.zip", L"");

    EXPECT_EQ(first.password, L"secret");
    EXPECT_FALSE(first.cancelled);
    EXPECT_EQ(again.password, L"secret");
    EXPECT_EQ(m_window.paths, (std::vector<std::wstring>{L"C:\\a.zip"}));
    EXPECT_EQ(m_manager.GetCount(), 1u);
}

TEST_F(PasswordManagerTest, OffersTheLatestPasswordOfAnotherArchiveFirst)
{
    m_manager.SetPassword(L"C:\\old.zip", L"old");
    m_manager.SetPassword(L"C:\\other.zip", L"recent");
    m_window.replies = {{true, L"mine"}};

    // The new archive has no password of its own, so the one stored last is offered without a
    // prompt.
    EXPECT_EQ(Ask(L"C:\\new.zip", L"").password, L"recent");
    EXPECT_TRUE(m_window.paths.empty());
    // Once "recent" has failed, the manager prompts and does not go on to "old".
    EXPECT_EQ(Ask(L"C:\\new.zip", L"recent").password, L"mine");
    EXPECT_EQ(m_window.paths.size(), 1u);
    EXPECT_EQ(Ask(L"C:\\new.zip", L"").password, L"mine");
}

TEST_F(PasswordManagerTest, AskOnlyAlwaysPromptsForAnUnknownArchive)
{
    m_manager.SetPassword(L"C:\\other.zip", L"recent");
    m_window.replies = {{true, L"mine"}};

    // Without the flag the answer would be "recent", as in the test above.
    EXPECT_EQ(Ask(L"C:\\new.zip", L"", PASSWORD_ASK_ONLY).password, L"mine");
    EXPECT_EQ(m_window.paths.size(), 1u);
}

TEST_F(PasswordManagerTest, AFailedOwnPasswordLeadsToAPromptNotToAnotherArchives)
{
    m_manager.SetPassword(L"C:\\a.zip", L"a");
    m_manager.SetPassword(L"C:\\b.zip", L"b");
    m_window.replies = {{true, L"a2"}};

    // "b" failed, but it is not this archive's own password, so the stored "a" is still worth a
    // try.
    EXPECT_EQ(Ask(L"C:\\a.zip", L"b").password, L"a");
    EXPECT_TRUE(m_window.paths.empty());
    // Offering "b" here would let a caller alternate a, b, a, b... for ever.
    EXPECT_EQ(Ask(L"C:\\a.zip", L"a").password, L"a2");
    EXPECT_EQ(m_window.paths.size(), 1u);
}

TEST_F(PasswordManagerTest, CancelIsRememberedUntilCleared)
{
    m_manager.SetPassword(L"C:\\kept.zip", L"kept");
    m_window.replies = {{false, L"ignored"}, {true, L"second"}};

    // Passing "kept" as the failed password rules out that offer and forces the prompt.
    const CAnswer declined = Ask(L"C:\\a.zip", L"kept");
    // No password is marked as failed here, so "kept" would be offered if the cancel were not
    // remembered.
    const CAnswer later = Ask(L"C:\\a.zip", L"");

    EXPECT_TRUE(declined.cancelled);
    EXPECT_EQ(declined.password, L"");
    EXPECT_TRUE(later.cancelled);
    EXPECT_EQ(m_window.paths.size(), 1u);
    m_manager.ClearCanceledPath();
    // Clearing removes the cancel but leaves the stored password in place.
    EXPECT_EQ(m_manager.GetCount(), 1u);
    EXPECT_EQ(Ask(L"C:\\a.zip", L"kept").password, L"second");
    EXPECT_EQ(m_window.paths.size(), 2u);
}

TEST_F(PasswordManagerTest, PromptsThatGiveNoPassword)
{
    struct CCase
    {
        const char* title;
        CReply reply;
        bool cancelled;
    };
    // A confirmed empty field is not a cancel, but an answer without text is one even though the
    // flag stays down.
    const CCase cases[] = {
        {"confirmed empty field", {true, L""}, false},
        {"declined", {false, L"typed"}, true},
        {"no text at all", {true, L"", true}, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.title);
        m_manager.SetPassword(L"C:\\a.zip", L"");
        m_window.replies = {c.reply};

        const CAnswer answer = Ask(L"C:\\a.zip", L"", PASSWORD_ASK_ONLY);
        // Cancelled in each case: no password was stored, and a fresh prompt would meet an empty
        // queue, which declines.
        const CAnswer later = Ask(L"C:\\a.zip", L"");

        EXPECT_EQ(answer.password, L"");
        EXPECT_EQ(answer.cancelled, c.cancelled);
        EXPECT_TRUE(later.cancelled);
    }
}

TEST_F(PasswordManagerTest, SetPasswordStoresMovesAndForgets)
{
    m_manager.SetPassword(L"C:\\a.zip", L"1");
    m_manager.SetPassword(L"C:\\b.zip", L"2");
    // Storing again replaces "1" and makes a.zip the newest: the count stays 2, and c.zip is
    // offered "3", not "2".
    m_manager.SetPassword(L"C:\\a.zip", L"3");
    EXPECT_EQ(m_manager.GetCount(), 2u);
    EXPECT_EQ(Ask(L"C:\\c.zip", L"").password, L"3");

    m_manager.SetPassword(L"C:\\missing.zip", L"");
    // Still 2: forgetting an unknown path changes nothing, and the offer made to c.zip was not
    // stored under its path.
    EXPECT_EQ(m_manager.GetCount(), 2u);
    m_manager.SetPassword(L"C:\\a.zip", L"");
    EXPECT_EQ(m_manager.GetCount(), 1u);
    EXPECT_EQ(Ask(L"C:\\c.zip", L"").password, L"2");
}

TEST_F(PasswordManagerTest, PathsAreComparedExactly)
{
    m_manager.SetPassword(L"C:\\A.zip", L"upper");
    m_window.replies = {{true, L"lower"}};

    // The paths differ only in case, yet the archive counts as unknown, is prompted for and gets
    // an entry of its own.
    EXPECT_EQ(Ask(L"C:\\a.zip", L"", PASSWORD_ASK_ONLY).password, L"lower");
    EXPECT_EQ(m_manager.GetCount(), 2u);
}

TEST_F(PasswordManagerTest, KeepsTheNewestThousand)
{
    // Runs from 0 to 1000, which is 1001 entries: one more than the manager keeps, so 0.zip drops
    // out.
    for (int i = 0; i <= 1000; ++i)
        m_manager.SetPassword(L"C:\\" + std::to_wstring(i) + L".zip", L"p" + std::to_wstring(i));
    m_window.replies = {{true, L"asked"}};

    EXPECT_EQ(m_manager.GetCount(), 1000u);
    // A stored password of the archive itself is used even with PASSWORD_ASK_ONLY. It is asked for
    // before 0.zip, whose answer becomes a new entry and could push the oldest one out.
    EXPECT_EQ(Ask(L"C:\\1.zip", L"", PASSWORD_ASK_ONLY).password, L"p1");
    EXPECT_EQ(Ask(L"C:\\0.zip", L"", PASSWORD_ASK_ONLY).password, L"asked");
}

TEST_F(PasswordManagerTest, WorkerGetsTheWindowsAnswers)
{
    struct CCase
    {
        const char* title;
        std::deque<CReply> replies;
        std::vector<std::wstring> tries;
        bool cancelled;
        size_t prompts;
    };
    // The worker retries with each password it was given until "right".
    const CCase cases[] = {
        {"right", {{true, L"right"}}, {L"right"}, false, 1},
        {"wrong then right", {{true, L"wrong"}, {true, L"right"}}, {L"wrong", L"right"}, false, 2},
        {"cancel", {{false, L""}}, {L""}, true, 1},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh window and manager for each case, so that no stored password or remembered
        // cancel carries over.
        CPromptWindow window;
        CPasswordManager manager(window.Handle(), kPromptMessage);
        window.replies = c.replies;
        std::wstring lastTried;
        std::vector<std::wstring> tries;
        CAnswer answer;
        // For "wrong then right", the first round gets "wrong" from a prompt; passed back as
        // failed, it leads to a second prompt, which gives "right". The limit of 5 ends the loop
        // if the manager keeps repeating an answer.
        do {
            CWorkerAsk worker(manager, L"C:\\locked.zip", lastTried);
            answer = worker.Wait();
            tries.push_back(answer.password);
            lastTried = answer.password;
        } while (!answer.cancelled && answer.password != L"right" && tries.size() < 5);

        EXPECT_EQ(tries, c.tries);
        EXPECT_EQ(answer.cancelled, c.cancelled);
        EXPECT_EQ(window.paths.size(), c.prompts);
    }
}

TEST_F(PasswordManagerTest, TwoWorkersOnOneArchiveShareOnePrompt)
{
    m_window.replies = {{true, L"shared"}};
    std::unique_ptr<CWorkerAsk> second;
    // Runs on the test thread inside the first prompt, and clears itself so that another prompt
    // would not start one more worker.
    m_window.whileOpen = [&] {
        m_window.whileOpen = nullptr;
        second = std::make_unique<CWorkerAsk>(m_manager, L"C:\\a.zip", L"");
        // Holds the first prompt open until the second worker is waiting; a later arrival would
        // merely find the stored password and prove nothing about waiting.
        EXPECT_TRUE(fvt_test::PollUntil([&] { return m_manager.GetWaitingCount() == 1; }));
    };
    CWorkerAsk first(m_manager, L"C:\\a.zip", L"");

    EXPECT_EQ(first.Wait().password, L"shared");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Wait().password, L"shared");
    EXPECT_EQ(m_window.paths.size(), 1u);
}

TEST_F(PasswordManagerTest, SecondWorkerTakesTheFirstOnesCancel)
{
    m_window.replies = {{false, L""}};
    std::unique_ptr<CWorkerAsk> second;
    m_window.whileOpen = [&] {
        m_window.whileOpen = nullptr;
        second = std::make_unique<CWorkerAsk>(m_manager, L"C:\\a.zip", L"");
        EXPECT_TRUE(fvt_test::PollUntil([&] { return m_manager.GetWaitingCount() == 1; }));
    };
    CWorkerAsk first(m_manager, L"C:\\a.zip", L"");

    EXPECT_TRUE(first.Wait().cancelled);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Wait().cancelled);
    // This count is the proof: a second prompt would also have been declined, by the empty queue,
    // but its path would have been recorded.
    EXPECT_EQ(m_window.paths.size(), 1u);
}

TEST_F(PasswordManagerTest, PromptsForTwoArchivesComeOneAfterTheOther)
{
    m_window.replies = {{true, L"first"}, {true, L"second"}};
    std::unique_ptr<CWorkerAsk> other;
    m_window.whileOpen = [&] {
        // The hook stays set and runs again inside the second prompt, where it must not start a
        // third worker.
        if (other)
            return;
        // Without PASSWORD_ASK_ONLY, this worker could be offered "first" from a.zip and would
        // need no prompt.
        other = std::make_unique<CWorkerAsk>(m_manager, L"C:\\b.zip", L"", PASSWORD_ASK_ONLY);
        EXPECT_TRUE(fvt_test::PollUntil([&] { return m_manager.GetWaitingCount() == 1; }));
    };
    CWorkerAsk first(m_manager, L"C:\\a.zip", L"", PASSWORD_ASK_ONLY);

    EXPECT_EQ(first.Wait().password, L"first");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Wait().password, L"second");
    EXPECT_EQ(m_window.paths, (std::vector<std::wstring>{L"C:\\a.zip", L"C:\\b.zip"}));
    EXPECT_EQ(m_window.maxDepth, 1);
}

TEST_F(PasswordManagerTest, WaitingWorkerCanBeCancelled)
{
    m_window.replies = {{true, L"pw"}};
    // Stops only after the worker has begun to wait.
    const CCountdownCanceller stopped(3);
    UINT waitingError = 0;
    m_window.whileOpen = [&] {
        m_window.whileOpen = nullptr;
        // Starts and ends while the first prompt is still open, so the error comes from the
        // canceller and not from the prompt's end.
        CWorkerAsk waiting(m_manager, L"C:\\a.zip", L"", 0, &stopped);
        waitingError = waiting.Wait().errorId;
    };
    CWorkerAsk first(m_manager, L"C:\\a.zip", L"");

    EXPECT_EQ(first.Wait().password, L"pw");
    EXPECT_EQ(waitingError, IDS_TERMINATED_BY_USER);
}

TEST_F(PasswordManagerTest, WindowThreadAskingDuringAPromptIsNotNested)
{
    m_window.replies = {{true, L"pw"}};
    CAnswer nested;
    m_window.whileOpen = [&] {
        m_window.whileOpen = nullptr;
        // The thread that runs the open prompt cannot wait for it to end, so the request comes
        // back cancelled at once.
        nested = Ask(L"C:\\b.zip", L"", PASSWORD_ASK_ONLY);
    };
    CWorkerAsk first(m_manager, L"C:\\a.zip", L"");

    EXPECT_EQ(first.Wait().password, L"pw");
    EXPECT_TRUE(nested.cancelled);
    EXPECT_EQ(m_window.maxDepth, 1);
    // Only a.zip was stored. A nested prompt would have taken the single reply and left the first
    // worker with a cancel.
    EXPECT_EQ(m_manager.GetCount(), 1u);
}

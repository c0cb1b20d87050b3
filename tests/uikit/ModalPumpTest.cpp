/*
 * Checks a message pump that serves one message per call, can be limited to a modal window, and
 * waits for a while when the queue is empty. The tests post messages to counting windows, pump
 * until the queue has nothing more to offer, and compare how many arrived. The queue belongs to
 * the thread and is shared by the tests, so those that depend on an empty one drain it first. Quit
 * messages, filters and the trace text are covered as well.
 */
#include "uikit/windows/ModalPump.h"

#include "atl/AtlApp.h"
#include "foundation/MessageLog.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace {

// Counts the messages of the test range a window received.
class CPaintCountingWindow
{
public:
    explicit CPaintCountingWindow(HWND parent = nullptr)
        : m_window([this](UINT msg, WPARAM, LPARAM, LRESULT&) {
              // These are the four kinds that the modal test posts once to each window, so a count
              // of 4 means that nothing was dropped.
              if (msg == WM_LBUTTONDOWN || msg == WM_KEYDOWN || msg == WM_TIMER || msg == WM_USER + 1)
                  ++m_count;
              return false;
          })
    {
        // SetParent does not change the style itself, so WS_CHILD is set first to make this a real
        // child.
        if (parent) {
            ::SetWindowLongPtrW(m_window.Handle(), GWL_STYLE, WS_CHILD);
            ::SetParent(m_window.Handle(), parent);
        }
    }

    HWND Handle() const { return m_window.Handle(); }

    int m_count = 0;

private:
    // Declared after m_count, so the counter is ready when the first message arrives and outlives
    // the window.
    fvt_test::CHiddenWindow m_window;
};

// Pumps what is queued now through PumpMessage.
void PumpQueued(HWND modal, WTL::CMessageFilter* filter = nullptr, const wchar_t* trace = nullptr)
{
    MSG msg{};
    // The limit keeps the test from hanging if messages keep coming.
    for (int i = 0; i < 1000 && HasPendingMessage(msg); ++i)
        ASSERT_TRUE(PumpMessage(modal, 0, filter, trace));
}

class CSwallowAll : public WTL::CMessageFilter
{
public:
    BOOL PreTranslateMessage(MSG*) override { return TRUE; }
};

}  // namespace

TEST(PumpMessage, AnEmptyQueueReturnsTrue)
{
    fvt_test::PumpMessages();
    MSG msg{};
    EXPECT_FALSE(HasPendingMessage(msg));
    EXPECT_TRUE(PumpMessage(nullptr, 1, nullptr, nullptr));
}

// A message another thread posts ends the idle wait: the thread waits for
// the pump to have returned far less long than the pump would idle.
TEST(PumpMessage, AnEmptyQueueWakesForAMessagePostedMeanwhile)
{
    fvt_test::PumpMessages();
    const DWORD pumpThread = ::GetCurrentThreadId();
    const HANDLE returned = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(returned, nullptr);
    DWORD wait = WAIT_FAILED;
    std::thread poster([&] {
        ::PostThreadMessageW(pumpThread, WM_USER + 1, 0, 0);
        // This wait ends after 20 seconds, the pump's idle wait after 60. If the posted message
        // did not wake the pump, the result would be WAIT_TIMEOUT.
        wait = ::WaitForSingleObject(returned, 20000);
    });
    EXPECT_TRUE(PumpMessage(nullptr, 60000, nullptr, nullptr));
    ::SetEvent(returned);
    // Joined before the handle is closed and before wait is read, since the thread uses both.
    poster.join();
    ::CloseHandle(returned);
    EXPECT_EQ(wait, WAIT_OBJECT_0);
    fvt_test::PumpMessages();
}

TEST(PumpMessage, StopsAtQuitAndLeavesItQueued)
{
    fvt_test::PumpMessages();
    ::PostQuitMessage(7);
    MSG msg{};
    EXPECT_FALSE(HasPendingMessage(msg));
    EXPECT_FALSE(PumpMessage(nullptr, 0, nullptr, nullptr));
    // The second call gives the same answer because the first left WM_QUIT in the queue, where an
    // outer loop can still find it.
    EXPECT_FALSE(PumpMessage(nullptr, 0, nullptr, nullptr));
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(PumpMessage, InputOutsideTheModalWindowIsDropped)
{
    CPaintCountingWindow modal;
    CPaintCountingWindow child(modal.Handle());
    CPaintCountingWindow outside;
    ASSERT_TRUE(::IsChild(modal.Handle(), child.Handle()));

    for (HWND target : {modal.Handle(), child.Handle(), outside.Handle()}) {
        ::PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        ::PostMessageW(target, WM_KEYDOWN, VK_SPACE, 0);
        ::PostMessageW(target, WM_TIMER, 1, 0);
        ::PostMessageW(target, WM_USER + 1, 0, 0);
    }
    PumpQueued(modal.Handle());
    EXPECT_EQ(modal.m_count, 4);
    EXPECT_EQ(child.m_count, 4);
    // The timer message and WM_USER + 1 still arrive; the mouse and key messages are dropped.
    EXPECT_EQ(outside.m_count, 2);
}

TEST(PumpMessage, AFilterConsumesMessages)
{
    CPaintCountingWindow window;
    CSwallowAll filter;
    ::PostMessageW(window.Handle(), WM_USER + 1, 0, 0);
    PumpQueued(nullptr, &filter);
    EXPECT_EQ(window.m_count, 0);
}

TEST(PumpMessage, TracesNamedMessagesButNotPaintOrTimer)
{
    CPaintCountingWindow window;
    auto stream = std::make_unique<std::wostringstream>();
    // The log owns the stream, and the local shared pointer keeps the log alive after it is
    // uninstalled, so the text can still be read.
    std::wostringstream* text = stream.get();
    const auto log = std::make_shared<CLogFile>(std::move(stream));
    SetMessageLog(log);
    ::PostMessageW(window.Handle(), WM_TIMER, 1, 0);
    ::PostMessageW(window.Handle(), WM_USER + 1, 0, 0);
    PumpQueued(nullptr, nullptr, L"Loading");
    SetMessageLog(nullptr);

    std::wostringstream expected;
    expected << L"Loading: WM_USER+1 hwnd: " << static_cast<void*>(window.Handle()) << L" sParam: "
             << static_cast<void*>(nullptr) << L" lParam: " << static_cast<void*>(nullptr) << L"\n";
    EXPECT_EQ(text->str(), expected.str());
    // Both messages were dispatched; the timer message was just left out of the trace.
    EXPECT_EQ(window.m_count, 2);
}

/*
 * Tests a mix-in that makes a window a clipboard viewer, using the session's real clipboard and
 * viewer chain. The latest window to join is the head of the chain and passes messages on, so
 * viewers created before the watcher come after it. Joining can itself bring a change notice, so
 * tests that count changes let the messages settle and reset the counters before they write text.
 */
#include "uikit/clipboard_drop/ClipboardWatcher.h"

#include "MixinHostWindow.h"
#include "Settle.h"
#include "support/HiddenWindow.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using fvt_test::Settle;

// The watcher mix-in and a message map, counting the changes it is told of.
class CWatcherMap : public CClipboardWatcherImpl<CWatcherMap>
{
public:
    using CWatcher = CClipboardWatcherImpl<CWatcherMap>;

    void OnClipboardChanged() { ++m_changes; }

    // The mix-in's map comes first, so OnDestroy is reached only if the mix-in leaves WM_DESTROY
    // unhandled.
    BEGIN_MSG_MAP(CWatcherMap)
        CHAIN_MSG_MAP(CWatcher)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    END_MSG_MAP()

    HWND m_hWnd = nullptr;
    int m_changes = 0;
    bool m_sawDestroy = false;

private:
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
    {
        m_sawDestroy = true;
        return 0;
    }
};

using CWatcherWindow = fvt_test::CMixinHostWindow<CWatcherMap>;

// A plain viewer of the chain that records what reaches it and passes it
// on, as other programs' viewers do.
class CPlainViewer
{
public:
    CPlainViewer()
        : m_window([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
              if (msg == WM_DRAWCLIPBOARD) {
                  ++m_changes;
                  if (m_next)
                      ::SendMessageW(m_next, msg, wParam, lParam);
              }
              // wParam is the window that leaves and lParam the one after it. Both are recorded
              // before the choice between relinking and passing on.
              if (msg == WM_CHANGECBCHAIN) {
                  m_chainLeaving = reinterpret_cast<HWND>(wParam);
                  m_chainFollowing = reinterpret_cast<HWND>(lParam);
                  // If the leaving window is our neighbour, we link past it; otherwise the news
                  // concerns a link further down and must travel on.
                  if (m_chainLeaving == m_next)
                      m_next = m_chainFollowing;
                  else if (m_next)
                      ::SendMessageW(m_next, msg, wParam, lParam);
              }
              return false;
          })
    {
        // The call returns the former head, which from now on is the next window to forward to.
        m_next = ::SetClipboardViewer(m_window.Handle());
        m_joined = true;
    }
    ~CPlainViewer() { Leave(); }

    // The flag makes a second call do nothing, so a test may leave early and the destructor can
    // still call this.
    void Leave()
    {
        if (m_joined)
            ::ChangeClipboardChain(m_window.Handle(), m_next);
        m_joined = false;
    }

    int m_changes = 0;
    HWND m_chainLeaving = nullptr;
    HWND m_chainFollowing = nullptr;

private:
    HWND m_next = nullptr;
    bool m_joined = false;
    // Declared last: the links are initialised before the window can receive a message, and they
    // outlive it.
    fvt_test::CHiddenWindow m_window;
};

// Puts text on the clipboard from the test, as any program would.
void SetClipboardText(HWND owner, const std::wstring& text)
{
    // The clipboard can be open in only one window at a time, so opening is retried while another
    // program holds it.
    ASSERT_TRUE(fvt_test::PollUntil([&] { return ::OpenClipboard(owner) != FALSE; }));
    ::EmptyClipboard();
    // The terminating null counts too: "text" takes (4 + 1) * 2 = 10 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_TRUE(memory);
    std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    // After success the system owns the memory and it must not be freed here; after a failure it
    // is still ours.
    if (!::SetClipboardData(CF_UNICODETEXT, memory))
        ::GlobalFree(memory);
    ::CloseClipboard();
}

}  // namespace

TEST(ClipboardWatcher, IsToldOfChangesOnlyWhileWatching)
{
    // Other viewers may already be in the chain, so the head is compared with this one and not
    // with null.
    const HWND before = ::GetClipboardViewer();
    CWatcherWindow watcher;
    // An empty chain answers no next window; an old error must not count as a failure.
    ::SetLastError(ERROR_ACCESS_DENIED);
    ASSERT_EQ(watcher.StartWatching(), 0u);
    EXPECT_TRUE(watcher.IsWatching());
    EXPECT_EQ(::GetClipboardViewer(), watcher.m_hWnd);
    Settle();

    watcher.m_changes = 0;
    SetClipboardText(watcher.m_hWnd, L"first");
    ASSERT_TRUE(fvt_test::PollUntil([&] { return watcher.m_changes == 1; }));

    watcher.StopWatching();
    EXPECT_FALSE(watcher.IsWatching());
    EXPECT_EQ(::GetClipboardViewer(), before);
    SetClipboardText(watcher.m_hWnd, L"second");
    // An unwanted notice can only be ruled out after it had time to arrive.
    Settle();
    EXPECT_EQ(watcher.m_changes, 1);
}

TEST(ClipboardWatcher, PassesChangesAndChainNewsToTheNextViewer)
{
    // Joins before the watcher and so comes directly after it.
    CPlainViewer next;
    CWatcherWindow watcher;
    ASSERT_EQ(watcher.StartWatching(), 0u);
    Settle();
    next.m_changes = 0;
    watcher.m_changes = 0;
    SetClipboardText(watcher.m_hWnd, L"text");
    ASSERT_TRUE(fvt_test::PollUntil([&] { return watcher.m_changes == 1 && next.m_changes == 1; }));

    // News about a window further down goes on unchanged.
    const auto leaving = reinterpret_cast<HWND>(0x1234);
    // Made-up handles will do: they are compared and passed on, and must only differ from the real
    // next window.
    const auto following = reinterpret_cast<HWND>(0x5678);
    ::SendMessageW(watcher.m_hWnd, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(leaving),
                   reinterpret_cast<LPARAM>(following));
    EXPECT_EQ(next.m_chainLeaving, leaving);
    EXPECT_EQ(next.m_chainFollowing, following);
}

TEST(ClipboardWatcher, RelinksWhenItsNextViewerLeaves)
{
    // The chain becomes watcher, leaving, last. Once the middle one is gone, a change reaches last
    // only if the watcher has relinked to it.
    CPlainViewer last;
    CPlainViewer leaving;
    CWatcherWindow watcher;
    ASSERT_EQ(watcher.StartWatching(), 0u);
    // The system tells the head of the chain, the watcher, that its next viewer left.
    leaving.Leave();
    Settle();
    last.m_changes = leaving.m_changes = watcher.m_changes = 0;
    SetClipboardText(watcher.m_hWnd, L"after");
    ASSERT_TRUE(fvt_test::PollUntil([&] { return watcher.m_changes == 1 && last.m_changes == 1; }));
    Settle();
    EXPECT_EQ(leaving.m_changes, 0);
}

TEST(ClipboardWatcher, DestroyLeavesTheChainAndLetsTheMessageOn)
{
    const HWND before = ::GetClipboardViewer();
    CWatcherWindow watcher;
    ASSERT_EQ(watcher.StartWatching(), 0u);
    // StopWatching is not called, so leaving the chain is up to the mix-in's handling of
    // WM_DESTROY, which must also let the class's own handler run.
    watcher.Destroy();
    EXPECT_TRUE(watcher.m_sawDestroy);
    EXPECT_FALSE(watcher.IsWatching());
    EXPECT_EQ(::GetClipboardViewer(), before);
}

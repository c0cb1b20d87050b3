/*
 * Drives a real main frame through window messages and checks what reaches its view, settings,
 * title, cursors and dialogs. The bed owns the frame and its settings, while the shared script
 * records the commands that ran and decides beforehand whether a step fails or a drop is accepted.
 * Most tests send a message or command and then read the script, the settings or the window;
 * posted work needs the message queue pumped first. Dialogs are replaced by runner callbacks,
 * which are shared state and so are put back afterwards.
 */
#include "FrameBed.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"

#include "AppTestSupport.h"
#include "app/DialogRunners.h"
#include "app/DropOpenCtrler.h"
#include "app/MainFrameInstance.h"
#include "archive/PasswordManager.h"
#include "document/Navi.h"
#include "imaging/GlobalMemory.h"
#include "shell/DropFormats.h"
#include "shell/LocationParser.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"
#include "shell/SimpleDataObject.h"
#include "support/DialogDriver.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"
#include "uikit/controls/AutoHideManager.h"
#include "uikit/windows/WindowUtil.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace {

using app_test::CFrameBed;
using app_test::Script;

std::wstring WindowText(HWND window)
{
    std::wstring text;
    GetWindowTextString(window, text);
    return text;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

// What one window of this thread was sent: its WM_SETTEXT count and the
// z-order places asked for. Wine does not mark a window that owns popups
// WS_EX_TOPMOST when it is moved there (the popups are, the window goes
// right below them), so the place asked for is what the tests read.
class CMessageSpy
{
public:
    explicit CMessageSpy(HWND window)
    {
        // A hook callback gets no user pointer, so the watched window and the counts are static.
        // Only one spy can therefore be used at a time, and each new one starts from zero.
        s_window = window;
        s_setTexts = 0;
        s_zOrders.clear();
        // This hook sees messages that are sent, before the window procedure gets them. With the
        // current thread's id it needs no module handle and leaves other threads alone.
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CMessageSpy() { ::UnhookWindowsHookEx(m_hook); }
    int SetTexts() const { return s_setTexts; }
    const std::vector<HWND>& ZOrders() const { return s_zOrders; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->hwnd == s_window) {
            if (call->message == WM_SETTEXT)
                ++s_setTexts;
            // The cast is done for whatever message comes by, but lParam points to a WINDOWPOS
            // only for the position messages. The message test in the next condition must stay in
            // front of the read of the flags.
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(call->lParam);
            // With SWP_NOZORDER the insert-after handle is ignored by Windows, so plain moves and
            // resizes are not recorded as z-order requests.
            if (call->message == WM_WINDOWPOSCHANGING && !(pos->flags & SWP_NOZORDER))
                s_zOrders.push_back(pos->hwndInsertAfter);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline HWND s_window = nullptr;
    static inline int s_setTexts = 0;
    static inline std::vector<HWND> s_zOrders;
    HHOOK m_hook;
};

// Counts the listener's calls.
class CCountingListener : public CEventListener
{
public:
    void OnEvent(void*, void*) override { ++m_count; }
    int m_count = 0;
};

// Puts the dialog runners back when the test ends.
class CRunnersScope
{
public:
    // The runners are reached through a reference to shared state. A copy is taken here, so
    // whatever a test assigns later does not alter what the destructor writes back.
    CRunnersScope() : m_saved(fvt::GetDialogRunners()) {}
    ~CRunnersScope() { fvt::GetDialogRunners() = m_saved; }

private:
    fvt::CDialogRunners m_saved;
};

class MainFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        // Built after the check on the texts. Tests that must prepare something between
        // construction and Create use a bed of their own instead of this fixture.
        m_bed.emplace();
        ASSERT_TRUE(Bed().Create());
    }

    CFrameBed& Bed() { return *m_bed; }
    fvt::CMainFrame& Frame() { return Bed().Frame(); }

    std::optional<CFrameBed> m_bed;
};

}  // namespace

TEST_F(MainFrame, CreationHostsTheViewAsClientAndRunsTheFrameStepOnce)
{
    EXPECT_EQ(g_mainFrame, &Frame());
    const HWND view = Frame().GetMainView()->m_hWnd;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Frame().m_hWndClient, view);
    EXPECT_EQ(::GetParent(view), Bed().Window());
    RECT client{};
    Frame().GetClientRect(&client);
    // The view's rectangle is taken relative to the frame, so it can be compared directly with the
    // client rectangle, which starts at 0,0.
    EXPECT_TRUE(SameRect(GetWindowRectIn(view, Bed().Window()), client)) << "the view fills the frame";
    EXPECT_EQ(Script().CountSlot(fvt::kInitFrameSlot), 1u);
    EXPECT_EQ(Script().CountSlot(fvt::kQuitSlot), 0u);
    EXPECT_EQ(WindowText(Bed().Window()), L"Fotiva");
    EXPECT_TRUE(Frame().GetStyle() & WS_CLIPCHILDREN);
    EXPECT_TRUE(Frame().GetExStyle() & WS_EX_APPWINDOW);
    EXPECT_EQ(::GetMenu(Bed().Window()), nullptr) << "menu 137 does not exist";
    EXPECT_NE(CPasswordManager::GetInstance(), nullptr);
    EXPECT_EQ(Frame().GetDropTarget()->m_hWnd, Bed().Window());
    for (int kind = 0; kind < fvt::CursorKindCount; ++kind)
        EXPECT_NE(Frame().GetCursor(kind), nullptr) << kind;
}

TEST_F(MainFrame, SizeAndThemeChangesLayOutAgain)
{
    const HWND view = Frame().GetMainView()->m_hWnd;
    auto fills = [&] {
        RECT client{};
        Frame().GetClientRect(&client);
        return SameRect(GetWindowRectIn(view, Bed().Window()), client);
    };
    Frame().SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(fills());
    ::MoveWindow(view, 0, 0, 10, 10, FALSE);
    // The view was just shrunk to 10 by 10 while the frame kept its size, so only the handling of
    // this message can make it fill the frame again.
    Frame().SendMessageW(WM_THEMECHANGED, 0, 0);
    EXPECT_TRUE(fills());
}

TEST_F(MainFrame, DestroyRunsTheQuitStepOnceAndEndsTheLoopWithOne)
{
    EXPECT_TRUE(Frame().CanLayOut());
    EXPECT_EQ(Bed().DestroyAndTakeQuit(), 1);
    EXPECT_EQ(Script().CountSlot(fvt::kQuitSlot), 1u);
    EXPECT_FALSE(Frame().CanLayOut()) << "the managers are released";
    EXPECT_FALSE(Frame().GetDropTarget()->m_hWnd) << "revoked";
    // No expectation follows: the test passes this step if a forced layout returns normally once
    // the managers are gone.
    Frame().UpdateLayout(true);
}

TEST_F(MainFrame, EndSessionQuitsOnlyWhenWindowsEnds)
{
    // FALSE means that the session is not ending after all, so the quit step must not run and the
    // frame must still be able to lay out.
    EXPECT_EQ(Frame().SendMessageW(WM_ENDSESSION, FALSE, 0), 0);
    EXPECT_EQ(Script().CountSlot(fvt::kQuitSlot), 0u);
    EXPECT_TRUE(Frame().CanLayOut());
    // With TRUE the quit step must have run before the call returns, since Windows may end the
    // process at any time after that.
    EXPECT_EQ(Frame().SendMessageW(0x0016, TRUE, ENDSESSION_LOGOFF), 0);
    EXPECT_EQ(Script().CountSlot(fvt::kQuitSlot), 1u);
    EXPECT_FALSE(Frame().CanLayOut());
}

TEST(MainFrameCreation, FailingFrameStepIsShownAndClosesTheFrame)
{
    ASSERT_GLOBAL_TEXTS();
    CFrameBed bed;
    // The error has to be scripted before Create, because the frame step runs inside it. That is
    // why this test does not use the fixture, whose SetUp creates the frame.
    Script().initFrameError = IDS_FAILED_LOAD_LIBRARY;
    ASSERT_TRUE(bed.Create());
    EXPECT_EQ(bed.m_msg.m_errors, (std::vector<UINT>{IDS_FAILED_LOAD_LIBRARY}));
    MSG msg;
    // Create still succeeds, and the close is waiting in the queue as a posted message. The test
    // takes it out and dispatches it by hand, and the window is gone only after that.
    ASSERT_TRUE(::PeekMessageW(&msg, bed.Window(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
    ::DispatchMessageW(&msg);
    EXPECT_FALSE(::IsWindow(bed.Window()));
    EXPECT_EQ(Script().CountSlot(fvt::kQuitSlot), 1u);
    // The quit code 1 is still to be had although the window no longer exists.
    EXPECT_EQ(bed.DestroyAndTakeQuit(), 1);
}

TEST(MainFrameCreation, ShowStartTimeShowsTheStartAsOneNumberBeforeTheFrameStep)
{
    ASSERT_GLOBAL_TEXTS();
    CFrameBed bed;
    bed.Frame().m_showStartTime = true;
    std::wstring text;
    // Starts at 1 so that the check for 0 fails if the box never appears and the callback never
    // runs.
    size_t stepsBefore = 1;
    fvt_test::CDialogDriver driver;
    // The callback runs while Create is still under way. It copies the text, notes how often the
    // frame step has run so far, and closes the box with OK, so it must be registered before
    // Create is called.
    driver.Then(L"/ShowStartTime", [&](HWND box) {
        wchar_t buffer[64] = {};
        ::GetDlgItemTextW(box, 0xFFFF, buffer, 64);
        text = buffer;
        stepsBefore = Script().CountSlot(fvt::kInitFrameSlot);
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    FILETIME before{};
    ::GetSystemTimeAsFileTime(&before);
    ASSERT_TRUE(bed.Create());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(stepsBefore, 0u);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_not_of(L"0123456789"), std::wstring::npos) << text;
    const ULONGLONG start = std::stoull(text);
    // The high half must be widened before it is shifted by 32 bits, since a DWORD has only 32.
    // The shift binds tighter than the OR: a high half of 1 and a low half of 5 give 4294967301.
    // The time was read before Create, so the start shown cannot be smaller.
    EXPECT_GE(start, static_cast<ULONGLONG>(before.dwHighDateTime) << 32 | before.dwLowDateTime);
}

TEST_F(MainFrame, CommandsOfTheTableRunThroughTheRouting)
{
    Bed().Command(ID_PAGE_UP);
    Bed().Command(ID_PAGE_UP);
    EXPECT_EQ(Script().CountSlot(fvt::kPageUpSlot), 2u) << "a fixed id reuses its slot's command";

    // Emptied so that the indexes below count from the next command on.
    Script().runs.clear();
    Bed().Command(ID_LOUPE_RATE_1_10);
    Bed().Command(ID_LOUPE_RATE_1_10);
    Bed().Command(20005);
    ASSERT_EQ(Script().runs.size(), 3u);
    EXPECT_EQ(Script().runs[0].id, UINT{ID_LOUPE_RATE_1_10});
    EXPECT_EQ(Script().runs[1].id, UINT{ID_LOUPE_RATE_1_10});
    EXPECT_NE(Script().runs[0].serial, Script().runs[1].serial) << "a fresh command each time";
    EXPECT_EQ(Script().runs[2].id, 20005u);

    Script().runs.clear();
    Bed().Command(ID_OPEN_HOMEPAGE);
    Bed().Command(ID_OPEN_USAGE);
    EXPECT_EQ(Script().addresses, (std::vector<UINT>{IDS_HOMEPAGE_ADDRESS, IDS_USAGE_ADDRESS}));
    EXPECT_EQ(Script().CountSlot(fvt::kOpenUrlSlot), 2u);

    Script().runs.clear();
    Bed().Command(ID_PAGE_DOWN);  // the empty slot
    Bed().Command(31000);  // nobody's
    // The high word (accelerator, control notification) is not looked at.
    Frame().SendMessageW(WM_COMMAND, MAKEWPARAM(ID_PAGE_UP, 1), 0);
    // Three messages went out, but the empty slot and the unknown id leave neither a run nor an
    // error. The single record comes from the page-up message, whose high word is 1.
    ASSERT_EQ(Script().runs.size(), 1u);
    EXPECT_EQ(Script().runs[0].slot, fvt::kPageUpSlot);
    EXPECT_TRUE(Bed().m_msg.m_errors.empty());
}

TEST_F(MainFrame, InfoAndScrollBarCommandsInvertAndTellTheLayoutListeners)
{
    auto listener = std::make_shared<CCountingListener>();
    fvt::CSettingManager::Get()->m_layoutListeners.Add(listener);
    const HWND bar = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 16, 100, Bed().Window(), nullptr,
                                       nullptr, nullptr);
    // The plain child window plays the scroll bar. It is registered under the frame's scroll bar
    // entry so that there is something whose pinned state can be read.
    Frame().AddAutoHideBar(fvt::CMainFrame::kScrollBar, bar, CAutoHideManager::EDGE_RIGHT);
    fvt::CLayoutSetting& layout = Bed().m_setting.Layout;
    const bool info = layout.ShowInfo;
    Script().runs.clear();
    Bed().Command(ID_VIEW_INFO);
    EXPECT_EQ(layout.ShowInfo, !info);
    EXPECT_EQ(listener->m_count, 1);

    ASSERT_TRUE(layout.ShowScrollBar);
    EXPECT_FALSE(Frame().IsScrollPanelPinned());
    // The setting starts as true, so three toggles give false, true, false, and the pinned state
    // must follow each of them.
    for (bool shown : {false, true, false}) {
        Bed().Command(ID_VIEW_SCROLL_BAR);
        EXPECT_EQ(layout.ShowScrollBar, shown);
        EXPECT_EQ(Frame().IsScrollPanelPinned(), shown) << "a shown scroll bar is pinned";
    }
    // One call came from the info command and three from the scroll bar toggles.
    EXPECT_EQ(listener->m_count, 4);
    EXPECT_TRUE(Script().runs.empty()) << "the frame's own ids run no command";
}

TEST_F(MainFrame, SearchCommandsFlipTheirSettings)
{
    const bool keep = Bed().m_setting.Search.KeepText;
    Bed().Command(ID_KEEP_SEARCH_TEXT);
    EXPECT_EQ(Bed().m_setting.Search.KeepText, !keep);
    fvt::CSearchText& filter = Bed().m_setting.InitialPath.SearchFilter;
    // Sets one flag beforehand to show that the regex command leaves it alone: the value goes from
    // 1 to 3 and back to 1, so only the bit worth 2 is flipped.
    filter.SetFlags(fvt::SearchTextFlags::NOT);
    Bed().Command(ID_REGEX_SEARCH);
    EXPECT_EQ(filter.GetFlags(), 3u);
    Bed().Command(ID_REGEX_SEARCH);
    EXPECT_EQ(filter.GetFlags(), 1u);
}

TEST_F(MainFrame, TopMostAndFullScreenCommandsSwitchTheWindow)
{
    const CMessageSpy spy(Bed().Window());
    Bed().Command(ID_TOPMOST);
    EXPECT_TRUE(Bed().m_setting.MainFrame.TopMost);
    Bed().Command(ID_TOPMOST);
    EXPECT_FALSE(Bed().m_setting.MainFrame.TopMost);
    // The whole list is compared, so each command must ask for a z-order place exactly once, first
    // topmost and then not topmost.
    EXPECT_EQ(spy.ZOrders(), (std::vector<HWND>{HWND_TOPMOST, HWND_NOTOPMOST}));

    RECT before{};
    Frame().GetWindowRect(&before);
    Bed().Command(ID_FULLSCREEN);
    EXPECT_TRUE(Frame().IsFullScreen());
    EXPECT_FALSE(Frame().GetStyle() & WS_CAPTION);
    Bed().Command(ID_FULLSCREEN);
    EXPECT_FALSE(Frame().IsFullScreen());
    RECT after{};
    Frame().GetWindowRect(&after);
    // Leaving full screen must bring back the exact position and size, not merely the caption.
    EXPECT_TRUE(SameRect(before, after));
}

TEST_F(MainFrame, AboutRunsThroughItsRunnerWithTheDialogFont)
{
    CRunnersScope runners;
    Bed().Command(ID_APP_ABOUT);  // no runner: nothing happens
    std::vector<const CSimpleFontSetting*> fonts;
    HWND owner = nullptr;
    fvt::GetDialogRunners().about = [&](HWND window, const CSimpleFontSetting& font) {
        owner = window;
        fonts.push_back(&font);
    };
    ::SetActiveWindow(Bed().Window());
    Bed().Command(ID_APP_ABOUT);
    // Addresses are compared, so the runner must be given the font object inside the settings and
    // not a copy. The single entry also shows that the runner was called once.
    EXPECT_EQ(fonts, (std::vector<const CSimpleFontSetting*>{&Bed().m_setting.Design.DlgFont}));
    EXPECT_EQ(owner, ::GetActiveWindow());
}

TEST_F(MainFrame, ExitClosesTheFrame)
{
    Bed().Command(ID_APP_EXIT);
    // The window need not be gone when the command returns, so the test pumps messages until it
    // is.
    EXPECT_TRUE(fvt_test::PollUntil([this] { return !::IsWindow(Bed().Window()); }));
    EXPECT_EQ(Script().CountSlot(fvt::kQuitSlot), 1u);
}

namespace {

// Asks the frame's password cache for an archive on a worker thread while
// the test pumps the frame's messages.
std::wstring AskOnWorker(const std::wstring& archive, bool& cancelled)
{
    // The worker sets this last, after the password and the cancel flag are written.
    std::atomic<bool> done{false};
    std::wstring password;
    bool workerCancelled = false;
    std::thread worker([&] {
        password = CPasswordManager::GetInstance()->GetPassword(archive, L"", PASSWORD_ASK_ONLY, workerCancelled);
        done = true;
    });
    // The frame lives on this thread and can answer the worker only while messages are pumped
    // here. Joining straight away would leave both threads waiting for each other.
    const bool answered = fvt_test::PollUntil([&] { return done.load(); });
    worker.join();
    EXPECT_TRUE(answered);
    // Read after the join, so the worker can no longer be writing to it.
    cancelled = workerCancelled;
    return password;
}

// Sends the request as a raw message: the address for the declined flag goes in wParam, the
// archive path in lParam, and the result is a pointer to the reply text. The caller does not own
// that text and must not free it.
LPCWSTR Request(HWND frame, const wchar_t* archive, LONG& declined)
{
    return reinterpret_cast<LPCWSTR>(::SendMessageW(frame, fvt::CMainFrame::kPasswordRequest,
                                                    reinterpret_cast<WPARAM>(&declined),
                                                    reinterpret_cast<LPARAM>(archive)));
}

}  // namespace

TEST_F(MainFrame, PasswordRequestsRunThroughTheRunnerOrCancel)
{
    CRunnersScope runners;
    bool cancelled = false;
    EXPECT_EQ(AskOnWorker(L"C:\\none.7z", cancelled), L"");
    EXPECT_TRUE(cancelled) << "without a dialog the worker is told cancel";

    std::vector<std::wstring> asked;
    bool confirm = true;
    fvt::GetDialogRunners().password = [&](HWND owner, const std::wstring& path, std::wstring& password) {
        EXPECT_NE(owner, nullptr);
        asked.push_back(path);
        // Text is filled in even when the prompt is declined, so the empty result for the second
        // archive shows that typed text is dropped and not handed to the worker.
        password = confirm ? L"secret" : L"typed";
        return confirm;
    };
    EXPECT_EQ(AskOnWorker(L"C:\\a.7z", cancelled), L"secret");
    EXPECT_FALSE(cancelled);
    confirm = false;
    EXPECT_EQ(AskOnWorker(L"C:\\b.7z", cancelled), L"");
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"C:\\a.7z", L"C:\\b.7z"}));
}

TEST_F(MainFrame, PasswordReplyStaysValidUntilTheNextRequest)
{
    CRunnersScope runners;
    std::wstring next = L"first";
    fvt::GetDialogRunners().password = [&](HWND, const std::wstring&, std::wstring& password) {
        password = next;
        return next != L"cancel";
    };
    // Starts at -1, so reading 0 afterwards proves that the handler wrote the flag.
    LONG declined = -1;
    const LPCWSTR first = Request(Bed().Window(), L"C:\\x.7z", declined);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(declined, 0);
    fvt_test::PumpMessages();
    // Pumping and an unrelated command come between the reply and its use, to show that neither of
    // them disturbs the text.
    Bed().Command(ID_PAGE_UP);
    EXPECT_STREQ(first, L"first");
    next = L"cancel";
    // From this request on the first pointer may be stale, so it is not read again.
    const LPCWSTR second = Request(Bed().Window(), L"C:\\x.7z", declined);
    EXPECT_EQ(declined, 1);
    EXPECT_STREQ(second, L"") << "a cancelled prompt hands back no text";
}

namespace {

ATL::CComPtr<IDataObject> MakeFileDrop(const std::wstring& path)
{
    ATL::CComPtr<IDataObject> data;
    CSimpleDataObject::CreateInstance(data);
    CGlobalMemory block;
    // In a CF_HDROP block each path ends with a null and the list with one more, hence the null
    // added to the path.
    EXPECT_HRESULT_SUCCEEDED(CreateDropFiles(block, path + L'\0'));
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    // Detach gives up the handle because SetData is called with TRUE, which makes the data object
    // the owner of the medium. If the block kept it, the memory would be freed twice.
    medium.hGlobal = block.Detach();
    EXPECT_HRESULT_SUCCEEDED(data->SetData(&format, &medium, TRUE));
    return data;
}

// Takes one WM_COMMAND out of the queue without dispatching it, so the command itself does not
// run. The answer is false when there is none, and also when the one removed is not the
// open-dropped command.
bool TakePostedOpenDropped(HWND frame)
{
    MSG msg;
    if (!::PeekMessageW(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        return false;
    return msg.wParam == ID_OPEN_DROPPED && msg.lParam == 0;
}

}  // namespace

TEST_F(MainFrame, DropTargetAcceptsWhatTheOpenDataCommandCanOpen)
{
    const ATL::CComPtr<IDataObject> data = MakeFileDrop(L"C:\\pictures\\a.png");
    IDropTarget* target = Frame().GetDropTarget().get();
    const POINTL point{100, 100};
    for (bool runs : {true, false}) {
        SCOPED_TRACE(runs);
        // Decides whether the open-data command claims to be able to run, and with it the effect
        // that all three drag calls must report.
        Script().openDataRuns = runs;
        Script().dropData.clear();
        const DWORD expected = runs ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        // On entry the effect holds what the drag source allows, and on return what the target
        // chose. It is filled again before each call because the previous one has overwritten it.
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, point, &effect), S_OK);
        EXPECT_EQ(effect, expected);
        EXPECT_TRUE(Frame().GetDropTarget()->IsDragging());
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragOver(MK_LBUTTON, point, &effect), S_OK);
        EXPECT_EQ(effect, expected);
        EXPECT_FALSE(TakePostedOpenDropped(Bed().Window())) << "only the drop opens";
        effect = DROPEFFECT_COPY;
        EXPECT_EQ(target->Drop(data, 0, point, &effect), S_OK);
        EXPECT_EQ(effect, expected);
        EXPECT_FALSE(Frame().GetDropTarget()->IsDragging());
        EXPECT_TRUE(TakePostedOpenDropped(Bed().Window())) << "posted either way";
        // Enter, over and drop each ask the command once. DragOver is not passed a data object, so
        // the target has to hold on to the one from DragEnter.
        ASSERT_EQ(Script().dropData.size(), 3u);
        EXPECT_EQ(Script().dropData.back(), data.p);
    }
    // A drag that leaves without a drop must end the dragging state too.
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(data, 0, point, &effect), S_OK);
    EXPECT_EQ(target->DragLeave(), S_OK);
    EXPECT_FALSE(Frame().GetDropTarget()->IsDragging());
}

TEST_F(MainFrame, PostedOpenDroppedReachesTheOpenDataCommand)
{
    const ATL::CComPtr<IDataObject> data = MakeFileDrop(L"C:\\pictures\\a.png");
    DWORD effect = DROPEFFECT_COPY;
    // Drop is called without a DragEnter before it, so it has to work from the data object it is
    // given.
    EXPECT_EQ(Frame().GetDropTarget()->Drop(data, 0, POINTL{10, 10}, &effect), S_OK);
    EXPECT_EQ(Script().CountSlot(fvt::kOpenDataSlot), 0u) << "not inside the drop call";
    fvt_test::PumpMessages();
    EXPECT_EQ(Script().CountSlot(fvt::kOpenDataSlot), 1u);
}

namespace {

fvt::CDocChangeEvent EventFor(const std::wstring& path)
{
    fvt::CDocChangeEvent event;
    event.m_navi = std::make_shared<fvt::CNavi>();
    event.m_navi->m_path = path;
    return event;
}

}  // namespace

TEST_F(MainFrame, TitleNamesTheOpenedPlaceAndIsNotSetAgainWhenUnchanged)
{
    // Installed after the frame was created, so the title set during creation is not counted.
    const CMessageSpy spy(Bed().Window());
    Bed().Doc().FireTargetsChanged(EventFor(L"C:\\Pictures"));
    EXPECT_EQ(WindowText(Bed().Window()), L"C:\\Pictures - Fotiva");
    EXPECT_EQ(spy.SetTexts(), 1);
    Bed().Doc().FireTargetsChanged(EventFor(L"C:\\Pictures"));
    EXPECT_EQ(spy.SetTexts(), 1) << "the same title is not set again";
    Bed().Doc().FireTargetsChanged(fvt::CDocChangeEvent());
    EXPECT_EQ(WindowText(Bed().Window()), L"C:\\Pictures - Fotiva") << "no record, no change";
    // With an empty path the title is the bare application name. This is the second real change,
    // which makes the count 2.
    Bed().Doc().FireTargetsChanged(EventFor(L""));
    EXPECT_EQ(WindowText(Bed().Window()), L"Fotiva");
    EXPECT_EQ(spy.SetTexts(), 2);
}

TEST_F(MainFrame, TitleNamesAShellLocationByItsFileSystemPathWhenItHasOne)
{
    // The parent-folder command stores the shell's text of the folder.
    const fvt_test::CTempDir dir;
    const std::wstring folder = dir.Path().wstring();
    const std::wstring computer = L"::/::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
    // The first two cases are the same folder, once as shell text and once as a plain path, and
    // both must show the plain path.
    const struct {
        std::wstring stored;
        std::wstring shown;
    } cases[] = {
        {IDListToShellPath(ParseShellPath(folder), kShgdnInFolderParsing), folder},
        {folder, folder},
        {computer, computer},  // a virtual folder keeps its text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Bed().Doc().FireTargetsChanged(EventFor(c.stored));
        EXPECT_EQ(WindowText(Bed().Window()), c.shown + L" - Fotiva");
    }
}

namespace {

// The rectangle is a by-value copy whose address goes in lParam. That is enough because the
// message is sent, so the copy outlives its handling.
void SendDpiChange(HWND frame, int dpi, RECT rect)
{
    ::SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
}

bool IsLiveCursor(HCURSOR cursor)
{
    // GetIconInfo fails for a destroyed cursor, which makes it a test for a live handle. On
    // success it creates two bitmaps that the caller must delete, or this helper would itself leak
    // GDI objects.
    ICONINFO info{};
    if (!::GetIconInfo(cursor, &info))
        return false;
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return true;
}

}  // namespace

TEST_F(MainFrame, DpiChangeMovesTheFrameAndRebuildsCursorsAndFont)
{
    auto listener = std::make_shared<CCountingListener>();
    Frame().GetDpiChangeListeners().Add(listener);
    // Applied first so that there is a font for 96 DPI to compare with the one after the change.
    Frame().ApplyFont();
    const HFONT font96 = Frame().GetUIFont();
    const HCURSOR hand96 = Frame().GetCursor(fvt::CursorClearSelection);
    ASSERT_NE(hand96, nullptr);

    const RECT suggested{60, 50, 1000, 750};
    SendDpiChange(Bed().Window(), 144, suggested);
    RECT window{};
    Frame().GetWindowRect(&window);
    EXPECT_TRUE(SameRect(window, suggested));
    EXPECT_EQ(Frame().GetDpi(), 144);
    EXPECT_EQ(listener->m_count, 1);
    const HCURSOR hand144 = Frame().GetCursor(fvt::CursorClearSelection);
    EXPECT_NE(hand144, hand96) << "a larger cursor";
    // Only the handle from just before the change is checked. A window may still be showing that
    // cursor when the new set is made.
    EXPECT_TRUE(IsLiveCursor(hand96)) << "the previous generation stays alive";
    EXPECT_NE(Frame().GetUIFont(), font96);
    EXPECT_GT(Frame().GetTextMetric().tmHeight, 0);
    RECT client{};
    Frame().GetClientRect(&client);
    EXPECT_TRUE(SameRect(GetWindowRectIn(Frame().GetMainView()->m_hWnd, Bed().Window()), client)) << "laid out";

    // 120 DPI gives the cursors of 96: they stay.
    SendDpiChange(Bed().Window(), 96, suggested);
    const HCURSOR back96 = Frame().GetCursor(fvt::CursorClearSelection);
    SendDpiChange(Bed().Window(), 120, suggested);
    EXPECT_EQ(Frame().GetCursor(fvt::CursorClearSelection), back96);
    // The listener hears of each of the three changes, to 144, 96 and 120, even though the last
    // one kept its cursors.
    EXPECT_EQ(listener->m_count, 3);
}

TEST_F(MainFrame, RepeatedDpiChangesLeaveNoGdiObjects)
{
    const RECT suggested{60, 50, 1000, 750};
    // One round ends at the DPI it started from, so the counts before and after whole rounds can
    // be compared.
    auto round = [&] {
        SendDpiChange(Bed().Window(), 144, suggested);
        SendDpiChange(Bed().Window(), 96, suggested);
    };
    // The frame keeps the previous set of cursors alive next to the current one, so the object
    // count may still grow at first. The baseline is taken only after these two rounds.
    round();
    round();  // both generations are full now
    const DWORD before = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (before == 0)
        GTEST_SKIP() << "the platform does not count GDI objects";
    for (int i = 0; i < 10; ++i)
        round();
    // Ten rounds make 20 changes, so one object lost per change would leave the count 20 too high.
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), before);
}

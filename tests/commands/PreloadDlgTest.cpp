#include "app/GlobalResources.h"
#include "app/TipSelector.h"
#include "archive/ArchiverManager.h"
#include "archive/ArchiverRegistryFactories.h"
#include "commands/loading/PreloadDlg.h"
#include "document/ListTask.h"
#include "document/ListTaskChecker.h"
#include "document/Target.h"
#include "foundation/Terminable.h"
#include "resources/Dialogs.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "support/DialogDpiManager.h"
#include "support/DialogDriver.h"
#include "support/HiddenWindow.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using fvt::CPreloadDlg;

// The listing thread sends this to a hidden window of the test's thread, which plays the part of a
// prompt.
constexpr UINT kPromptMessage = WM_APP + 9;

// What a held place's listing does on the listing thread; set by the test.
std::function<void(CArchiver&)> g_heldListing;

// A place ending in ".held" lists nothing, after running g_heldListing: the
// test holds the listing there to look at the dialog meanwhile.
class CHeldArchiver : public CArchiver
{
public:
    void Open(const CItemIDListHandle&) override {}
    void Close() override {}
    void GetItem(std::shared_ptr<CFileItem>&, const std::wstring&) override {}
    void GetItems(CFileItemList& items) override
    {
        // The place stays empty even after the hook has run, so a released listing ends with no
        // targets and nothing to preload.
        items.clear();
        if (g_heldListing)
            g_heldListing(*this);
    }
    void OpenStream(ATL::CComPtr<IStream>&, const CFileItem&, ULONGLONG) override {}
};

// Recognises the place by its extension alone, compared without the dot, so an empty file named
// place.held is enough to reach the held archiver.
class CHeldFactory : public CArchiverFactory
{
public:
    const wchar_t* GetName() const override { return L"Held"; }
    std::shared_ptr<CArchiver> CreateArchiver() const override { return std::make_shared<CHeldArchiver>(); }
    int IsSupported(const CItemIDListHandle&, const std::wstring&, const std::wstring& extension, const BYTE*,
                    size_t) const override
    {
        return extension == L"held" ? ARCHIVER_SUPPORTED : ARCHIVER_UNSUPPORTED;
    }
};

// Waits on the listing thread until released, ending early when stopped.
void HoldUntil(CArchiver& archiver, const std::atomic<bool>& released)
{
    // Polls because the flag is set from the dialog's thread. CheckTerminated is the way out when
    // the listing is stopped first; tests that never release the flag rely on it.
    while (!released.load()) {
        archiver.CheckTerminated();
        ::Sleep(1);
    }
}

// A listed picture whose reading waits until its reader is stopped: a
// preload that holds one never finishes by itself.
class CStoppedOnlyItem : public CFileItem
{
public:
    explicit CStoppedOnlyItem(const CFileItem& listed) : CFileItem(listed) {}

    void OpenStream(ATL::CComPtr<IStream>& stream, ULONGLONG memoryLimit, const CTerminable* canceller) const override
    {
        // Without a canceller nobody could end the wait, so the picture is then read at once.
        while (canceller && !canceller->IsTerminated())
            ::Sleep(1);
        CFileItem::OpenStream(stream, memoryLimit, canceller);
    }
};

// Calls a function of the test every 20 ms from a thread timer, which fires
// inside the dialog's own loop.
class CTicker
{
public:
    using Tick = std::function<void()>;

    explicit CTicker(Tick tick) : m_tick(std::move(tick))
    {
        // A thread timer's callback carries no user data, so the running ticker is found through
        // this static. Only one ticker may live at a time.
        s_current = this;
        // With no window the system picks the timer's id, and KillTimer needs that returned id.
        // The callback runs when a message loop of this thread dispatches the timer message, hence
        // between the dialog's other messages and without any locking.
        m_timer = ::SetTimer(nullptr, 0, 20, OnTimer);
    }
    ~CTicker()
    {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    CTicker(const CTicker&) = delete;
    CTicker& operator=(const CTicker&) = delete;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        // Run makes a ticker even when the test gave no function, and calling an empty
        // std::function would throw.
        if (s_current && s_current->m_tick)
            s_current->m_tick();
    }

    static inline CTicker* s_current = nullptr;
    Tick m_tick;
    UINT_PTR m_timer = 0;
};

// Sends the click to the dialog itself and not through the button, so a disabled button does not
// hold it back. Being sent and not posted, it has been handled when Press returns.
void Press(const CPreloadDlg& dlg, int id)
{
    ::SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// True while the window exists, whether or not it is visible: false before the dialog is created
// and again once it is destroyed.
bool IsShown(const CPreloadDlg& dlg)
{
    return dlg.m_hWnd && ::IsWindow(dlg.m_hWnd);
}

// Records every text set into a control of this thread, with the control's
// id, while it lives: what a dialog shows just before it closes is kept.
class CTextRecorder
{
public:
    CTextRecorder()
    {
        s_current = this;
        // The hook sees messages sent to windows of this thread before their window procedures do,
        // so a text is kept even if the dialog closes right after setting it. It covers the whole
        // thread, so several dialogs in a row add to one recorder.
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, OnCall, nullptr, ::GetCurrentThreadId());
    }
    ~CTextRecorder()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    CTextRecorder(const CTextRecorder&) = delete;
    CTextRecorder& operator=(const CTextRecorder&) = delete;

    // The texts set into controls of the id, in order.
    std::vector<std::wstring> TextsOf(int id) const
    {
        std::vector<std::wstring> texts;
        // Keeps the order in which the texts were set, and repeated texts as well, so tests can
        // count the changes.
        for (const auto& [control, text] : m_texts) {
            if (control == id)
                texts.push_back(text);
        }
        return texts;
    }

private:
    static LRESULT CALLBACK OnCall(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // The text is copied here because the sender's buffer need not outlive the message. A
        // WM_SETTEXT without a text is passed over.
        if (code == HC_ACTION && s_current && call->message == WM_SETTEXT && call->lParam)
            s_current->m_texts.emplace_back(::GetDlgCtrlID(call->hwnd), reinterpret_cast<const wchar_t*>(call->lParam));
        // Passed on in each case so that other hooks still run; the first argument is ignored by
        // Windows.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline CTextRecorder* s_current = nullptr;
    HHOOK m_hook = nullptr;
    std::vector<std::pair<int, std::wstring>> m_texts;
};

class PreloadDlgTest : public ::testing::Test
{
protected:
    // The registry is shared by the whole process, so its factories are saved before the body
    // below replaces them.
    PreloadDlgTest() : m_savedFactories(CArchiverManager::GetInstance().GetFactories())
    {
        CArchiverRegistryFactories factories(&fvt::CListTaskChecker::GetItemChecker());
        fvt::CSettingManager().RebuildArchiverFactories(factories, L"");
        CArchiverManager& registry = CArchiverManager::GetInstance();
        // Taken before the registry is cleared, so the rebuilt factories can be added again behind
        // the held one.
        CArchiverManager::Factories all = registry.GetFactories();
        registry.Clear();
        registry.AddFactory(std::make_shared<CHeldFactory>());
        for (const CArchiverManager::FactoryPtr& factory : all)
            registry.AddFactory(factory);
        m_setting.System.ThreadCount = 2;
    }

    ~PreloadDlgTest() override
    {
        // The function may hold references to locals of a test that has already ended, so it must
        // not stay behind for the next one.
        g_heldListing = nullptr;
        CArchiverManager& registry = CArchiverManager::GetInstance();
        registry.Clear();
        for (const CArchiverManager::FactoryPtr& factory : m_savedFactories)
            registry.AddFactory(factory);
    }

    // Builds a request to open a path with no item to focus. A skips value other than 0 asks for a
    // folder that many steps away, as -1 does for the one before.
    static fvt::CNaviPtr Request(const std::wstring& path, int skips = 0)
    {
        auto navi = std::make_shared<fvt::CNavi>();
        navi->Set(path, L"");
        navi->m_skips = skips;
        return navi;
    }

    std::wstring WritePictures(const std::wstring& folder, int count)
    {
        // Each picture is one pixel wider than the one before: p0.png is 8 by 6, p1.png 9 by 6.
        for (int i = 0; i < count; ++i)
            m_dir.WriteFile(folder + L"\\p" + std::to_wstring(i) + L".png",
                            fvt_test::WritePng({fvt_test::SolidFrame(8 + i, 6, 0xFF102030u)}));
        return m_dir / folder;
    }

    // The folder's targets as a dialog lists them, without information.
    fvt::CTargets ListWithoutInfo(const std::wstring& folder)
    {
        // A count of 0 reads no picture, so the targets come back listed but without information.
        // The old count is restored for the run under test. A failed listing gives an empty list,
        // which the callers assert against.
        const int preload = m_setting.System.PreloadCount;
        m_setting.System.PreloadCount = 0;
        CPreloadDlg listing;
        const int result = Run(listing, Request(folder));
        m_setting.System.PreloadCount = preload;
        return result == IDOK ? listing.GetResult() : fvt::CTargets();
    }

    // Runs the dialog over the owner window with the request; tick, when
    // given, sees the dialog every 20 ms while it runs.
    int Run(CPreloadDlg& dlg, fvt::CNaviPtr request, CTicker::Tick tick = {})
    {
        dlg.SetRequest(std::move(request));
        // Made just before the dialog runs and gone when Run returns, so the tick cannot reach a
        // dialog of a later run.
        CTicker ticker(std::move(tick));
        return dlg.Run(m_owner.Handle());
    }

    CArchiverManager::Factories m_savedFactories;
    CSetting m_setting;
    // Needs m_setting to be made before it, and ends before it since members are destroyed in
    // reverse order.
    CCurrentSettingScope m_settingScope{m_setting};
    CGlobalResources m_resources;
    CTipSelector m_tips{static_cast<int>(m_resources.GetTips().size())};
    fvt_test::CHiddenWindow m_owner;
    fvt_test::CTempDir m_dir;
};

bool HasInfo(const fvt::CTargetPtr& target)
{
    return target->m_imgCache.m_info != nullptr;
}

TEST_F(PreloadDlgTest, ListsThenPreloadsThenClosesByItself)
{
    const std::wstring folder = WritePictures(L"pics", 3);
    CPreloadDlg dlg;
    const fvt::CNaviPtr request = Request(folder);

    EXPECT_EQ(Run(dlg, request), IDOK);

    EXPECT_EQ(dlg.GetErr().m_id, 0u);
    // Without a step the dialog hands back the very request it was given, not a copy.
    EXPECT_EQ(dlg.GetNavi(), request);
    ASSERT_EQ(dlg.GetResult().size(), 3u);
    EXPECT_TRUE(std::all_of(dlg.GetResult().begin(), dlg.GetResult().end(), HasInfo));
    EXPECT_FALSE(IsShown(dlg));
}

TEST_F(PreloadDlgTest, StatusTextsFollowThePhasesAndAbortWaitsForThePreload)
{
    std::atomic<bool> released{false};
    g_heldListing = [&released](CArchiver& archiver) { HoldUntil(archiver, released); };
    CPreloadDlg dlg;
    CTextRecorder recorder;
    bool abortEnabledWhileListing = false;

    const int result = Run(dlg, Request(m_dir.WriteFile(L"place.held", "")), [&] {
        if (!IsShown(dlg) || dlg.GetPhase() != CPreloadDlg::PHASE_LISTING)
            return;
        // Gathers over all ticks, so a button enabled for even one of them is noticed.
        abortEnabledWhileListing |= ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDABORT)) != FALSE;
        // Abort is no way out while listing.
        Press(dlg, IDABORT);
        // Three recorded texts are the bare one, one dot and two dots. Only then may the listing
        // end, which makes the preload's text at least the fourth.
        if (recorder.TextsOf(IDC_LOADING_STATUS).size() >= 3)
            released = true;
    });

    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(abortEnabledWhileListing);
    const std::vector<std::wstring> statuses = recorder.TextsOf(IDC_LOADING_STATUS);
    ASSERT_GE(statuses.size(), 4u);
    // One more dot per tick of the dialog; the preload phase starts again
    // without dots, and an empty listing is complete at its first tick.
    for (size_t i = 0; i + 1 < statuses.size(); ++i)
        EXPECT_EQ(statuses[i], L"Creating file list" + std::wstring(i, L'.'));
    EXPECT_EQ(statuses.back(), L"Getting file attributes");
}

TEST_F(PreloadDlgTest, PreloadCountLimitsWhatIsRead)
{
    const std::wstring folder = WritePictures(L"pics", 3);
    // -1 reads every picture.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {-1, 3}};
    for (const auto& [count, read] : cases) {
        SCOPED_TRACE(count);
        // Read from the current settings when the dialog runs, so each round needs a dialog of its
        // own.
        m_setting.System.PreloadCount = count;
        CPreloadDlg dlg;

        EXPECT_EQ(Run(dlg, Request(folder)), IDOK);

        const fvt::CTargets& targets = dlg.GetResult();
        ASSERT_EQ(targets.size(), 3u);
        EXPECT_EQ(std::count_if(targets.begin(), targets.end(), HasInfo), read);
    }
}

TEST_F(PreloadDlgTest, AnEmptyFolderClosesWithNoTargets)
{
    std::filesystem::create_directory(m_dir.Path() / L"empty");
    CPreloadDlg dlg;

    EXPECT_EQ(Run(dlg, Request(m_dir / L"empty")), IDOK);

    EXPECT_EQ(dlg.GetErr().m_id, 0u);
    EXPECT_TRUE(dlg.GetResult().empty());
}

TEST_F(PreloadDlgTest, TargetsHandedInSkipTheListing)
{
    const std::wstring folder = WritePictures(L"pics", 2);
    CPreloadDlg dlg;
    // A list filled in before Run is taken as the finished listing, and the dialog goes straight
    // to preloading.
    dlg.GetResult() = ListWithoutInfo(folder);
    ASSERT_FALSE(dlg.GetResult().empty());
    // Made after the helper's dialog has closed, or that dialog's listing texts would be recorded
    // as well.
    CTextRecorder recorder;

    // A place that cannot be listed: a listing would fail the open.
    EXPECT_EQ(Run(dlg, Request(m_dir / L"missing")), IDOK);

    EXPECT_EQ(dlg.GetErr().m_id, 0u);
    const std::vector<std::wstring> statuses = recorder.TextsOf(IDC_LOADING_STATUS);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses[0], L"Getting file attributes");
    ASSERT_EQ(dlg.GetResult().size(), 2u);
    EXPECT_TRUE(std::all_of(dlg.GetResult().begin(), dlg.GetResult().end(), HasInfo));
}

TEST_F(PreloadDlgTest, AbortOpensWithoutThePreloadButWithFreshRandomKeys)
{
    const std::wstring folder = WritePictures(L"pics", 5);
    CPreloadDlg dlg;
    dlg.GetResult() = ListWithoutInfo(folder);
    ASSERT_FALSE(dlg.GetResult().empty());
    // No shuffled key is negative, so a key left at -1 would show that Abort passed that target
    // by.
    for (const fvt::CTargetPtr& target : dlg.GetResult())
        target->m_randomKey = -1;
    // The dialog ends as soon as the preload has finished; one picture held
    // keeps it running until Abort.
    dlg.GetResult()[0]->m_item = std::make_shared<CStoppedOnlyItem>(*dlg.GetResult()[0]->m_item);

    const int result = Run(dlg, Request(folder), [&] {
        if (IsShown(dlg) && dlg.GetPhase() == CPreloadDlg::PHASE_PRELOADING)
            Press(dlg, IDABORT);
    });

    EXPECT_EQ(result, IDABORT);
    std::vector<INT32> keys;
    for (const fvt::CTargetPtr& target : dlg.GetResult())
        keys.push_back(target->m_randomKey);
    // The keys are some order of 0 to 4, for instance 3, 0, 4, 1, 2. Sorting them and comparing
    // with 0, 1, 2, 3, 4 catches gaps and repeats without depending on the shuffle.
    std::sort(keys.begin(), keys.end());
    std::vector<INT32> expected(5);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(keys, expected);
    EXPECT_FALSE(std::any_of(dlg.GetResult().begin(), dlg.GetResult().end(), HasInfo));
}

TEST_F(PreloadDlgTest, AStepOpensTheFolderReachedAsANewLocation)
{
    WritePictures(L"tree\\a", 1);
    const std::wstring b = WritePictures(L"tree\\b", 2);
    CPreloadDlg dlg;
    // One step back from b leads to a. The two folders hold different numbers of pictures, so the
    // size of the result also tells which one was listed.
    const fvt::CNaviPtr request = Request(b, -1);

    EXPECT_EQ(Run(dlg, request), IDOK);

    const fvt::CNaviPtr reached = dlg.GetNavi();
    ASSERT_TRUE(reached);
    // The folder reached comes as a new object with its steps used up; the caller must take the
    // location from GetNavi and not from its own request.
    EXPECT_NE(reached, request);
    EXPECT_EQ(reached->m_skips, 0);
    EXPECT_TRUE(reached->m_itemName.empty());
    EXPECT_EQ(fvt::ToFileSystemPath(reached->m_path, false), m_dir / L"tree\\a");
    EXPECT_EQ(dlg.GetResult().size(), 1u);
}

TEST_F(PreloadDlgTest, AFailedListingEndsAsCancelWithItsError)
{
    CPreloadDlg dlg;

    EXPECT_EQ(Run(dlg, Request(m_dir / L"missing")), IDCANCEL);

    EXPECT_NE(dlg.GetErr().m_id, 0u);
    EXPECT_EQ(dlg.GetPhase(), CPreloadDlg::PHASE_FAILED);
}

TEST_F(PreloadDlgTest, AQuitMessageEndsItAsCancelAndStaysQueued)
{
    // Stays false to the end, so the listing can finish only by being stopped.
    std::atomic<bool> released{false};
    g_heldListing = [&released](CArchiver& archiver) { HoldUntil(archiver, released); };
    CPreloadDlg dlg;
    ::PostQuitMessage(7);

    EXPECT_EQ(Run(dlg, Request(m_dir.WriteFile(L"place.held", ""))), IDCANCEL);

    MSG msg{};
    // The quit has to be left for the outer message loop, with its exit code unchanged. Removing
    // it here also keeps it from ending the loops of later tests on this thread.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(dlg.GetListThread().IsRunning());
}

TEST_F(PreloadDlgTest, CancelDuringALongListingReturnsOnceTheListingEnded)
{
    const std::filesystem::path many = m_dir.Path() / L"many";
    std::filesystem::create_directory(many);
    // Four makers at once: one file costs milliseconds under Wine.
    std::atomic<int> made{0};
    std::vector<std::thread> makers;
    for (int part = 0; part < 4; ++part) {
        makers.emplace_back([&many, &made, part] {
            // Each thread takes every fourth number, so thread 1 makes f1, f5, f9 and so on. No
            // two of them try the same name, which CREATE_NEW would refuse.
            for (int i = part; i < 10000; i += 4) {
                const std::wstring name = (many / (L"f" + std::to_wstring(i) + L".jpg")).wstring();
                const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
                made += file != INVALID_HANDLE_VALUE;
                ::CloseHandle(file);
            }
        });
    }
    for (std::thread& maker : makers)
        maker.join();
    ASSERT_EQ(made, 10000);
    CPreloadDlg dlg;
    int cancelledPhase = 0;
    // Posted before the dialog starts the listing, so it comes ahead of the
    // listing's end however long a busy machine keeps this thread waiting.
    constexpr UINT kCancelNow = WM_APP + 10;
    fvt_test::CHiddenWindow canceller([&](UINT msg, WPARAM, LPARAM, LRESULT& answer) {
        if (msg != kCancelNow || !IsShown(dlg))
            return false;
        // Remembered before the press, which may change the phase. It shows that Cancel really met
        // a running listing.
        cancelledPhase = dlg.GetPhase();
        Press(dlg, IDCANCEL);
        answer = 0;
        return true;
    });
    ::PostMessageW(canceller.Handle(), kCancelNow, 0, 0);

    const int result = Run(dlg, Request(many.wstring()));

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(cancelledPhase, CPreloadDlg::PHASE_LISTING);
    // The dialog must not return while the listing still runs, and a user's Cancel is not reported
    // as an error.
    EXPECT_EQ(dlg.GetListThread().GetThreadHandle(), nullptr);
    EXPECT_FALSE(dlg.HasErr());
}

// A listing that asks this thread something (a password prompt) once Cancel
// has told it to stop: the stop answers it while it waits, so Cancel finishes.
TEST_F(PreloadDlgTest, CancelFinishesWhileTheListingWaitsInAPrompt)
{
    int prompts = 0;
    fvt_test::CHiddenWindow prompt([&](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        // Counts only the prompt's own message; others the window receives are left unanswered by
        // this handler.
        prompts += msg == kPromptMessage;
        result = 0;
        return msg == kPromptMessage;
    });
    const HWND promptWindow = prompt.Handle();
    std::atomic<bool> listing{false};
    g_heldListing = [promptWindow, &listing](CArchiver& archiver) {
        listing = true;
        // Asks only after the stop. The thread then sits in SendMessage until this thread handles
        // the message, so a Cancel that merely blocked until the thread ended would leave both
        // waiting for each other.
        while (!archiver.IsTerminated())
            ::Sleep(1);
        ::SendMessageW(promptWindow, kPromptMessage, 0, 0);
    };
    CPreloadDlg dlg;
    bool pressed = false;

    const int result = Run(dlg, Request(m_dir.WriteFile(L"place.held", "")), [&] {
        // Waits for the listing to be under way, and presses once only, since ticks can still
        // arrive while the cancelled dialog is closing.
        if (IsShown(dlg) && listing && !pressed) {
            pressed = true;
            Press(dlg, IDCANCEL);
        }
    });

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(dlg.GetListThread().IsRunning());
}

// Cancel pressed while this thread shows the listing's prompt: the end waits
// until the prompt returned, since the listing waits for that answer.
TEST_F(PreloadDlgTest, CancelPressedInsideTheListingsPromptEndsAfterIt)
{
    CPreloadDlg dlg;
    bool shownDuringPrompt = false;
    fvt_test::CHiddenWindow prompt([&](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != kPromptMessage)
            return false;
        Press(dlg, IDCANCEL);
        // Cancel was pressed one line earlier, yet the window must still exist: the listing thread
        // is waiting for this very handler to return.
        shownDuringPrompt = IsShown(dlg);
        result = 0;
        return true;
    });
    const HWND promptWindow = prompt.Handle();
    g_heldListing = [promptWindow](CArchiver& archiver) {
        ::SendMessageW(promptWindow, kPromptMessage, 0, 0);
        // This flag can never become true, so once the prompt has been answered only the stop ends
        // the listing.
        HoldUntil(archiver, std::atomic<bool>{false});
    };

    EXPECT_EQ(Run(dlg, Request(m_dir.WriteFile(L"place.held", ""))), IDCANCEL);

    EXPECT_TRUE(shownDuringPrompt);
    EXPECT_FALSE(dlg.GetListThread().IsRunning());
}

// Width in pixels of the icon a static control holds, or 0 when it holds none.
int IconWidth(HWND iconStatic)
{
    const auto icon = reinterpret_cast<HICON>(::SendMessageW(iconStatic, STM_GETICON, 0, 0));
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info))
        return 0;
    // GetIconInfo hands out copies of the bitmaps, which the caller has to delete. A black and
    // white icon has no colour bitmap, so the mask is measured instead.
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// The dialog manager scales the dialog and its icon's control (Wine's does
// not: the stand-in does what Windows documents); the icon is loaded again
// once it has, at the control's new size.
TEST_F(PreloadDlgTest, ADpiChangeLoadsTheIconAtItsControlsNewSize)
{
    std::atomic<bool> released{false};
    g_heldListing = [&released](CArchiver& archiver) { HoldUntil(archiver, released); };
    CPreloadDlg dlg;
    // Outlives the dialog, whose controls keep the manager's font.
    std::unique_ptr<fvt_test::CDialogDpiManager> manager;
    bool leftToManager = false;
    int before = 0;
    int after = 0;
    int control = 0;

    const int result = Run(dlg, Request(m_dir.WriteFile(L"place.held", "")), [&] {
        // The listing is held, so the dialog stays open over several ticks. The first one measures
        // the icon and changes the DPI, the next one measures again and releases the listing.
        if (!IsShown(dlg) || released)
            return;
        const HWND icon = ::GetDlgItem(dlg.m_hWnd, IDC_DIALOG_ICON);
        if (!manager) {
            before = IconWidth(icon);
            manager = std::make_unique<fvt_test::CDialogDpiManager>(dlg.m_hWnd, 96);
            leftToManager = manager->ChangeDpi(192);
            return;
        }
        // The tick comes after the messages the change posted.
        after = IconWidth(icon);
        const RECT rect = fvt_test::ChildRect(dlg.m_hWnd, IDC_DIALOG_ICON);
        control = rect.right - rect.left;
        released = true;
    });

    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(leftToManager) << "the dialog kept WM_DPICHANGED from the dialog manager";
    EXPECT_GT(before, 0);
    // From 96 to 192 DPI the scale doubles, so an icon 32 pixels wide would have to come back 64
    // wide. Comparing it with the control as well rules out an icon of the right factor in a
    // control of another size.
    EXPECT_EQ(after, 2 * before);
    EXPECT_EQ(after, control);
}

TEST_F(PreloadDlgTest, TheTipAdvancesPerDialogAndWraps)
{
    std::filesystem::create_directory(m_dir.Path() / L"empty");
    // Starts at the last tip, so two dialogs in a row have to cross the end of the list. An empty
    // folder lets each of them close quickly.
    m_tips.SetCurrent(static_cast<int>(m_resources.GetTips().size()) - 1);
    CTextRecorder recorder;
    for (int i = 0; i < 2; ++i) {
        CPreloadDlg dlg;
        EXPECT_EQ(Run(dlg, Request(m_dir / L"empty")), IDOK);
    }

    // Exactly two texts for two dialogs: a tip is set once per dialog and does not change while it
    // is shown.
    EXPECT_EQ(recorder.TextsOf(IDC_LOADING_TIP), (std::vector<std::wstring>{L"\"Press and hold an image to show it at its original size\"",
                                                L"\"Right-click to show the context menu\""}));
}

}  // namespace

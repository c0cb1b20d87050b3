// The viewer's own start-up in this process, opening FOLDER with a data
// folder of its own, watched from the user-interface thread without changing
// what the program does: a thread timer and the main view's tick-status
// event read the view's presented-frame count, its layout and the load
// scheduler's budget. It prints the photos, the milliseconds from process
// start to the first presented frame in which every visible cell shows its
// picture, the frames per second while the view line-scrolls at a steady
// wheel rate for ten seconds (with the slowest 5 % of frame times), the peak
// working set and the image cache's peak charge against "CacheSize".
// Usage: view.exe FOLDER
#include "app/FrameCommandHost.h"
#include "document/LoadManager.h"
#include "document/LoadThread.h"
#include "foundation/AppInfo.h"
#include "program/Entry.h"
#include "program/RunSteps.h"
#include "support/Stopwatch.h"
#include "uikit/Msg.h"
#include "view/MainView.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr double kScrollSeconds = 10;
// One wheel notch every 100 ms: ten lines a second, a brisk but steady hand.
constexpr double kWheelInterval = 0.1;
constexpr double kFullPageDeadline = 120;
constexpr double kNoFrameWait = 1;
constexpr UINT kWatchPeriodMs = 10;
constexpr double kMiB = 1024.0 * 1024.0;

double FileTimeSeconds(const FILETIME& time)
{
    const ULARGE_INTEGER value{{time.dwLowDateTime, time.dwHighDateTime}};
    return static_cast<double>(value.QuadPart) / 1e7;
}

// Seconds since the system created this process.
double SecondsSinceProcessStart()
{
    FILETIME created, exited, kernel, user, now;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    ::GetSystemTimePreciseAsFileTime(&now);
    return FileTimeSeconds(now) - FileTimeSeconds(created);
}

// The data folder of the run is a temporary one: set as soon as the run has
// filled in the program's record, before any step reads it.
class CDataFolderRedirect : public IRunStepObserver
{
public:
    explicit CDataFolderRedirect(std::wstring folder) : m_folder(std::move(folder)) {}

    void OnMaking(size_t) override
    {
        AppInfo& info = GetAppInfo();
        if (!m_done && info.m_initialized) {
            info.m_dataFolder = m_folder;
            m_done = true;
        }
    }
    void OnReleased(size_t) override {}

private:
    std::wstring m_folder;
    bool m_done = false;
};

// A construction error goes to the console instead of a message box.
class CConsoleMsg : public CMsg
{
public:
    int Show(const std::wstring& text, UINT) override
    {
        std::fwprintf(stderr, L"%ls\n", text.c_str());
        return IDCANCEL;
    }
};

// The times between presented frames, from the view's count read at each
// sample; frames presented between two samples share the gap.
class CFrameTimes
{
public:
    void Sample(UINT64 count, double now)
    {
        if (m_started && count > m_count) {
            const UINT64 frames = count - m_count;
            for (UINT64 i = 0; i < frames; ++i)
                m_gaps.push_back((now - m_last) / static_cast<double>(frames));
            m_last = now;
        }
        if (!m_started) {
            m_started = true;
            m_last = now;
        }
        m_count = count;
    }

    void Print(double seconds) const
    {
        std::printf("scroll: %zu frames in %.1f s, %.1f frames/s\n", m_gaps.size(), seconds,
                    static_cast<double>(m_gaps.size()) / seconds);
        if (m_gaps.empty())
            return;
        std::vector<double> gaps = m_gaps;
        std::sort(gaps.begin(), gaps.end(), std::greater<>());
        const size_t slow = std::max<size_t>(1, gaps.size() / 20);
        const double slowMean = std::accumulate(gaps.begin(), gaps.begin() + static_cast<ptrdiff_t>(slow), 0.0) /
                                static_cast<double>(slow);
        std::printf("frame time: median %.1f ms; slowest 5 %% (%zu frames) from %.1f ms, mean %.1f ms, worst %.1f ms\n",
                    gaps[gaps.size() / 2] * 1000, slow, gaps[slow - 1] * 1000, slowMean * 1000, gaps[0] * 1000);
    }

private:
    bool m_started = false;
    UINT64 m_count = 0;
    double m_last = 0;
    std::vector<double> m_gaps;
};

// Follows the run through its phases: the view appears, its first page
// fills, the wheel scrolls it, the frame is closed.
class CViewWatch : public CEventListener
{
public:
    // The thread timer and the view's ticks both land here.
    void Step()
    {
        if (m_phase == Phase::Closing)
            return;
        const fvt::IFrameCommandHost* frame = fvt::IFrameCommandHost::Instance;
        fvt::CMainView* view = frame ? frame->GetMainView() : nullptr;
        if (!view)
            return;
        if (!m_listening) {
            m_listening = true;
            view->GetTickStatusListeners().Add(m_self.lock());
        }
        const CMemoryLimitter& memory = view->GetLoadThread().GetManager().GetMemory();
        m_peakCharge = std::max(m_peakCharge, memory.GetUsed());
        m_budget = memory.GetLimit();
        if (m_phase == Phase::FullPage)
            WatchFullPage(*view);
        else if (m_phase == Phase::Scroll)
            WatchScroll(*view);
    }

    void OnEvent(void*, void* argument) override
    {
        m_tickStatus = static_cast<const fvt::CTickStatus*>(argument)->m_status;
        m_ticked = true;
        Step();
    }

    void Print() const
    {
        std::printf("photos %zu\n", m_photos);
        if (m_fullPageSeconds < 0)
            std::printf("first full page: not within %.0f s\n", kFullPageDeadline);
        else
            std::printf("first full page %.1f ms after process start (the run began at %.1f ms)\n",
                        m_fullPageSeconds * 1000, m_runBegan * 1000);
        if (m_scrollSeconds > 0) {
            std::printf("wheel: a notch every %.0f ms, turning at each end of the list\n", kWheelInterval * 1000);
            m_frames.Print(m_scrollSeconds);
        }
        std::printf("image cache: peak charge %.1f MiB of a %.1f MiB budget (CacheSize), %.0f %%\n",
                    static_cast<double>(m_peakCharge) / kMiB, static_cast<double>(m_budget) / kMiB,
                    m_budget ? 100.0 * static_cast<double>(m_peakCharge) / static_cast<double>(m_budget) : 0.0);
    }

    void SetSelf(const std::shared_ptr<CViewWatch>& self) { m_self = self; }
    void MarkRunBegan() { m_runBegan = SecondsSinceProcessStart(); }

private:
    enum class Phase { FullPage, Scroll, Closing };

    // Every visible cell holds its picture in a tick that neither lists nor
    // moves; the frame presented next shows it. When none follows (the page
    // was whole already), the last one presented did.
    void WatchFullPage(fvt::CMainView& view)
    {
        const UINT64 count = view.GetPresentedFrameCount();
        const double now = SecondsSinceProcessStart();
        if (m_fullPageMarked) {
            if (count > m_fullPageFrame || now - m_fullPageSeen > kNoFrameWait) {
                m_fullPageSeconds = count > m_fullPageFrame ? now : m_lastPresent;
                m_photos = view.GetShownTargets().size();
                BeginScroll(view);
                return;
            }
        } else if (m_ticked && IsPageFull(view)) {
            m_fullPageMarked = true;
            m_fullPageFrame = count;
            m_fullPageSeen = now;
        }
        if (count != m_presented) {
            m_presented = count;
            m_lastPresent = now;
        }
        if (m_sinceStart.Seconds() > kFullPageDeadline)
            Close();
    }

    bool IsPageFull(const fvt::CMainView& view) const
    {
        constexpr DWORD kBusy = fvt::TickStatus::NotLoaded | fvt::TickStatus::MotionRunning | fvt::TickStatus::Listed;
        return view.GetLayout() && !view.GetShownTargets().empty() && (m_tickStatus & kBusy) == 0;
    }

    void BeginScroll(fvt::CMainView& view)
    {
        m_phase = Phase::Scroll;
        m_scroll = CStopwatch();
        m_frames.Sample(view.GetPresentedFrameCount(), 0);
        m_notches = 0;
    }

    void WatchScroll(fvt::CMainView& view)
    {
        const double now = m_scroll.Seconds();
        m_frames.Sample(view.GetPresentedFrameCount(), now);
        if (now >= kScrollSeconds) {
            m_scrollSeconds = now;
            Close();
            return;
        }
        if (now < m_notches * kWheelInterval)
            return;
        ++m_notches;
        const fvt::CLayoutPtr& layout = view.GetLayout();
        const int count = static_cast<int>(view.GetShownTargets().size());
        if (layout && layout->m_last >= count)
            m_delta = WHEEL_DELTA;
        else if (layout && layout->m_first <= 0)
            m_delta = -WHEEL_DELTA;
        const RECT client = view.GetClientRect();
        POINT center{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
        ::ClientToScreen(view.m_hWnd, &center);
        ::PostMessageW(view.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, m_delta), MAKELPARAM(center.x, center.y));
    }

    void Close()
    {
        m_phase = Phase::Closing;
        if (const fvt::IFrameCommandHost* frame = fvt::IFrameCommandHost::Instance)
            ::PostMessageW(frame->GetFrameWindow(), WM_CLOSE, 0, 0);
    }

    std::weak_ptr<CViewWatch> m_self;
    Phase m_phase = Phase::FullPage;
    bool m_listening = false;
    bool m_ticked = false;
    DWORD m_tickStatus = 0;
    CStopwatch m_sinceStart;
    double m_runBegan = 0;
    bool m_fullPageMarked = false;
    UINT64 m_fullPageFrame = 0;
    double m_fullPageSeen = 0;
    UINT64 m_presented = 0;
    double m_lastPresent = 0;
    double m_fullPageSeconds = -1;
    size_t m_photos = 0;
    CStopwatch m_scroll;
    double m_scrollSeconds = 0;
    int m_notches = 0;
    int m_delta = -WHEEL_DELTA;
    CFrameTimes m_frames;
    uint64_t m_peakCharge = 0;
    uint64_t m_budget = 0;
};

CViewWatch* g_watch = nullptr;

void CALLBACK OnWatchTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_watch)
        g_watch->Step();
}

void PrintPeakWorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters)))
        std::printf("peak working set %.1f MiB\n", static_cast<double>(counters.PeakWorkingSetSize) / kMiB);
}

std::wstring TemporaryDataFolder()
{
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    return (std::filesystem::path(temp) / (L"fotiva-view-bench-" + std::to_wstring(::GetCurrentProcessId())))
        .wstring();
}

std::wstring ProgramPath()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: view.exe FOLDER\n");
        return 2;
    }
    const std::wstring dataFolder = TemporaryDataFolder();
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
    const std::wstring commandLine = L"\"" + ProgramPath() + L"\" \"" + argv[1] + L"\"";

    auto watch = std::make_shared<CViewWatch>();
    watch->SetSelf(watch);
    g_watch = watch.get();
    CDataFolderRedirect redirect(dataFolder);
    CConsoleMsg errors;
    CRunHooks hooks;
    hooks.constructionErrors = &errors;
    hooks.observer = &redirect;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, kWatchPeriodMs, &OnWatchTimer);
    watch->MarkRunBegan();
    const int exitCode = RunEntry(::GetModuleHandleW(nullptr), commandLine.c_str(), SW_SHOWNORMAL, hooks);
    ::KillTimer(nullptr, timer);
    g_watch = nullptr;

    watch->Print();
    PrintPeakWorkingSet();
    std::printf("exit code %d\n", exitCode);
    std::filesystem::remove_all(dataFolder, ignored);
    return exitCode == 1 ? 0 : 1;
}

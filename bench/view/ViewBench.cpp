// The viewer's own start-up in this process, opening FOLDER with a data
// folder of its own, watched from the user-interface thread without changing
// what the program does: a thread timer and the main view's tick-status
// event read the view's presented-frame count, its layout and the load
// scheduler's budget. It prints the photos; the end of each start-up phase
// in milliseconds from process start (the run entered, the frame shown, the
// device made, the loading dialog closed, the listing applied, the first
// visible picture, the page complete: the first presented frame in which
// every visible cell shows its picture); the frames per second while the
// view line-scrolls at a steady wheel rate for ten seconds (with the slowest
// 5 % of frame times); then ten seconds at rest with the pointer outside
// the frame and the watch's own timer stopped: processor seconds of the
// whole process, presents and ticks per second; the memory at the page
// complete and at the end, broken down by kind, with the image cache's
// peak charge against "CacheSize" and the decoded pictures it holds. Last
// the start's trace up to the page complete (see StartTrace.h). With --start
// the run closes once the look-ahead is loaded (or 5 s after the page
// complete): the start's phases, memory and trace only.
// Usage: view.exe [--start] FOLDER
#include "app/FrameCommandHost.h"
#include "archive/FileItem.h"
#include "document/LoadManager.h"
#include "document/LoadThread.h"
#include "foundation/AppInfo.h"
#include "imaging/Img.h"
#include "program/Entry.h"
#include "program/RunSteps.h"
#include "ProcessFigures.h"
#include "StartTrace.h"
#include "support/Stopwatch.h"
#include "uikit/messages/Msg.h"
#include "view/MainView.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kScrollSeconds = 10;
// One wheel notch every 100 ms: ten lines a second, a brisk but steady hand.
constexpr double kWheelInterval = 0.1;
constexpr double kFullPageDeadline = 120;
constexpr double kNoFrameWait = 1;
// With --start, how long after the page complete the look-ahead may load.
constexpr double kLookAheadWait = 5;
constexpr UINT kWatchPeriodMs = 10;
// The scroll's last motion ends and the pointer leaves before the rest counts.
constexpr UINT kSettleMs = 2000;
constexpr UINT kRestMs = 10000;

// The data folder of the run is a temporary one: set as soon as the run has
// filled in the program's record, before any step reads it. Each step's
// start is kept, so that the slow ones can be named.
class CRunStepWatch : public IRunStepObserver
{
public:
    explicit CRunStepWatch(std::wstring folder) : m_folder(std::move(folder)) {}

    void OnMaking(size_t number) override
    {
        m_starts.resize(std::max(m_starts.size(), number), -1);
        m_starts[number - 1] = SecondsSinceProcessStart();
        AppInfo& info = GetAppInfo();
        if (!m_done && info.m_initialized) {
            info.m_dataFolder = m_folder;
            m_done = true;
        }
    }
    void OnReleased(size_t) override {}

    // Steps of 10 ms or more; the last one's end is the windows' start.
    void Print(double windowsBegan) const
    {
        for (size_t i = 0; i < m_starts.size(); ++i) {
            const double end = i + 1 < m_starts.size() ? m_starts[i + 1] : windowsBegan;
            if (end - m_starts[i] >= 0.01)
                std::printf("run step %zu%s took %.1f ms\n", i + 1,
                            i + 1 < m_starts.size() ? "" : " and the windows up to the frame shown",
                            (end - m_starts[i]) * 1000);
        }
    }

private:
    std::wstring m_folder;
    bool m_done = false;
    std::vector<double> m_starts;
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

// The decoded pictures the targets hold, each counted once, by kind.
struct CHeldImages
{
    uint64_t thumbnails = 0;
    uint64_t resized = 0;
    uint64_t originals = 0;
    size_t textured = 0;  // frame vectors holding a texture
};

void AddFrames(const CImgFrames& frames, uint64_t& bytes, std::set<const CImg*>& seen, size_t& textured)
{
    for (size_t i = 0; i < frames.GetSize(); ++i) {
        const std::shared_ptr<CImg> image = frames.GetFrame(i);
        if (image && seen.insert(image.get()).second)
            bytes += image->m_bits.size();
    }
    if (frames.HasTexture())
        ++textured;
}

CHeldImages CountHeldImages(const fvt::CTargets& targets)
{
    CHeldImages held;
    std::set<const CImg*> seen;
    for (const fvt::CTargetPtr& target : targets) {
        if (!target)
            continue;
        const CImgCacheSet& set = target->m_imgCache;
        AddFrames(set.m_thumbnail, held.thumbnails, seen, held.textured);
        AddFrames(set.m_resized, held.resized, seen, held.textured);
        AddFrames(set.m_original, held.originals, seen, held.textured);
    }
    return held;
}

// Start-up phases, each the first moment the watch saw it done.
enum Phase { PHASE_RUN, PHASE_FRAME, PHASE_DEVICE, PHASE_DIALOG_CLOSED, PHASE_LISTED, PHASE_FIRST_PICTURE,
             PHASE_PAGE, PHASE_LOADED, PHASE_COUNT };
constexpr const char* kPhaseNames[PHASE_COUNT] = {
    "run function entered", "frame shown", "device created", "loading dialog closed", "listing shown",
    "first visible picture", "page complete", "look-ahead loaded"};
// Held pictures are counted over every target: not at every step.
constexpr double kHeldSampleSeconds = 0.25;

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    if (::IsWindowVisible(window) && ::GetClassNameW(window, name, 16) && std::wcscmp(name, L"#32770") == 0) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

bool IsDialogShown()
{
    bool found = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

void CALLBACK OnWatchTimer(HWND, UINT, UINT_PTR, DWORD);

std::array<double, PHASE_COUNT> MakeUnseenPhases()
{
    std::array<double, PHASE_COUNT> phases;
    phases.fill(-1);
    return phases;
}

// Follows the run through its phases: the view appears, its first page
// fills, the wheel scrolls it, it rests, the frame is closed.
class CViewWatch : public CEventListener
{
public:
    void Start() { m_timer = ::SetTimer(nullptr, 0, kWatchPeriodMs, &OnWatchTimer); }
    void Stop()
    {
        if (m_timer)
            ::KillTimer(nullptr, m_timer);
        m_timer = 0;
    }

    // The thread timer and the view's ticks both land here.
    void Step(bool timer)
    {
        if (m_stage == Stage::Closing)
            return;
        WatchStartPhases();
        const fvt::IFrameCommandHost* frame = fvt::IFrameCommandHost::Instance;
        fvt::CMainView* view = frame ? frame->GetMainView() : nullptr;
        if (!view || !view->IsWindow())
            return;
        if (!m_listening) {
            m_listening = true;
            view->GetTickStatusListeners().Add(m_self.lock());
        }
        const CMemoryLimitter& memory = view->GetLoadThread().GetManager().GetMemory();
        m_peakCharge = std::max(m_peakCharge, memory.GetUsed());
        m_budget = memory.GetLimit();
        if (m_heldSample.Seconds() >= kHeldSampleSeconds) {
            m_heldSample = CStopwatch();
            const CHeldImages held = CountHeldImages(view->GetShownTargets());
            m_peakHeld = std::max(m_peakHeld, held.thumbnails + held.resized + held.originals);
        }
        if (m_stage == Stage::FullPage)
            WatchFullPage(*view);
        else if (m_stage == Stage::LookAhead)
            WatchLookAhead();
        else if (m_stage == Stage::Scroll)
            WatchScroll(*view);
        else if (m_stage == Stage::Rest ? timer || m_rest.Seconds() * 1000 >= kRestMs : timer)
            WatchRest(*view);
    }

    // The tick ends after its scheduling: an idle pool then has nothing
    // left to load within the budget.
    void OnEvent(void* sender, void* argument) override
    {
        m_tickStatus = static_cast<const fvt::CTickStatus*>(argument)->m_status;
        m_ticked = true;
        ++m_ticks;
        fvt::CLoadThread& pool = static_cast<fvt::CMainView*>(sender)->GetLoadThread();
        if (m_phases[PHASE_PAGE] >= 0 && pool.GetState() == fvt::CLoadThread::STATE_IDLE &&
            !pool.IsAnyWorkerRunning())
            Mark(PHASE_LOADED);
        Step(false);
    }

    void Print() const
    {
        std::printf("photos %zu\n", m_photos);
        for (int phase = 0; phase < PHASE_COUNT; ++phase) {
            if (m_phases[phase] < 0)
                std::printf("%-22s not seen\n", kPhaseNames[phase]);
            else
                std::printf("%-22s %8.1f ms after process start\n", kPhaseNames[phase], m_phases[phase] * 1000);
        }
        if (m_phases[PHASE_PAGE] < 0)
            std::printf("first full page: not within %.0f s\n", kFullPageDeadline);
        if (m_scrollSeconds > 0) {
            std::printf("wheel: a notch every %.0f ms, turning at each end of the list\n", kWheelInterval * 1000);
            m_frames.Print(m_scrollSeconds);
        }
        if (m_restSeconds > 0) {
            std::printf("rest %.1f s, pointer %s: process %.3f processor seconds (%.2f %% of one core), "
                        "%.1f presents/s, %.1f ticks/s\n",
                        m_restSeconds, m_pointerOutside ? "outside the frame" : "over the frame", m_restCpu,
                        100.0 * m_restCpu / m_restSeconds, static_cast<double>(m_restPresents) / m_restSeconds,
                        static_cast<double>(m_restTicks) / m_restSeconds);
        }
        PrintMemoryBreakdown("at page complete", m_pageMemory);
        PrintHeld("at page complete", m_pageHeld);
        PrintMemoryBreakdown("at the end", m_endMemory);
        PrintHeld("at the end", m_endHeld);
        std::printf("image cache: peak of the decoded pictures held %.1f MiB of a %.1f MiB budget (CacheSize), %.0f %%\n",
                    static_cast<double>(m_peakHeld) / kMiB, static_cast<double>(m_budget) / kMiB,
                    m_budget ? 100.0 * static_cast<double>(m_peakHeld) / static_cast<double>(m_budget) : 0.0);
        std::printf("image cache: scheduler's peak estimate over every target, dropped ones included, %.1f MiB\n",
                    static_cast<double>(m_peakCharge) / kMiB);
    }

    void SetSelf(const std::shared_ptr<CViewWatch>& self) { m_self = self; }
    void SetStartOnly() { m_startOnly = true; }
    double GetPageComplete() const { return m_phases[PHASE_PAGE]; }
    const CTracedPage& GetPage() const { return m_page; }
    void MarkRunBegan() { m_phases[PHASE_RUN] = SecondsSinceProcessStart(); }
    double GetFrameShown() const { return m_phases[PHASE_FRAME]; }

private:
    enum class Stage { FullPage, LookAhead, Scroll, Settle, Rest, Closing };

    void Mark(Phase phase)
    {
        if (m_phases[phase] >= 0)
            return;
        m_phases[phase] = SecondsSinceProcessStart();
        TraceMoment(kPhaseNames[phase]);
    }

    void WatchStartPhases()
    {
        if (m_phases[PHASE_DEVICE] >= 0)
            return;
        if (m_phases[PHASE_DIALOG_CLOSED] < 0 && IsDialogShown())
            m_dialogSeen = true;
        else if (m_dialogSeen)
            Mark(PHASE_DIALOG_CLOSED);
        const fvt::IFrameCommandHost* frame = fvt::IFrameCommandHost::Instance;
        if (!frame || !::IsWindow(frame->GetFrameWindow()))
            return;
        if (::IsWindowVisible(frame->GetFrameWindow()))
            Mark(PHASE_FRAME);
        fvt::CMainView* view = frame->GetMainView();
        if (view && view->IsWindow() && view->GetDevice())
            Mark(PHASE_DEVICE);
    }

    void WatchFirstPicture(const fvt::CMainView& view)
    {
        const fvt::CLayoutPtr& layout = view.GetLayout();
        const fvt::CTargets& targets = view.GetShownTargets();
        if (!targets.empty())
            Mark(PHASE_LISTED);
        if (!layout || m_phases[PHASE_FIRST_PICTURE] >= 0)
            return;
        const int last = std::min(layout->m_last, static_cast<int>(targets.size()));
        for (int i = std::max(layout->m_first, 0); i < last; ++i) {
            const CImgCacheSet& set = targets[static_cast<size_t>(i)]->m_imgCache;
            if (set.m_thumbnail.HasFrame(0) || set.m_resized.HasFrame(0)) {
                Mark(PHASE_FIRST_PICTURE);
                return;
            }
        }
    }

    // Every visible cell holds its picture in a tick that neither lists nor
    // moves; the frame presented next shows it. When none follows (the page
    // was whole already), the last one presented did.
    void WatchFullPage(fvt::CMainView& view)
    {
        WatchFirstPicture(view);
        const UINT64 count = view.GetPresentedFrameCount();
        const double now = SecondsSinceProcessStart();
        if (m_fullPageMarked) {
            // Before any frame, the page shows with the first one.
            if (count > m_fullPageFrame || (count > 0 && now - m_fullPageSeen > kNoFrameWait)) {
                m_phases[PHASE_PAGE] = count > m_fullPageFrame ? now : m_lastPresent;
                m_photos = view.GetShownTargets().size();
                m_pageMemory = ReadMemoryBreakdown();
                m_pageHeld = CountHeldImages(view.GetShownTargets());
                NotePage(view);
                if (m_startOnly)
                    m_stage = Stage::LookAhead;
                else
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

    void NotePage(const fvt::CMainView& view)
    {
        for (const fvt::CTargetPtr& target : view.GetShownTargets())
            m_page.names.push_back(target && target->m_item ? target->m_item->GetItemName() : std::wstring());
        if (const fvt::CLayoutPtr& layout = view.GetLayout()) {
            m_page.first = layout->m_first;
            m_page.last = layout->m_last;
        }
    }

    void WatchLookAhead()
    {
        if (m_phases[PHASE_LOADED] >= 0 || SecondsSinceProcessStart() - m_phases[PHASE_PAGE] > kLookAheadWait) {
            m_endMemory = ReadMemoryBreakdown();
            Close();
        }
    }

    bool IsPageFull(const fvt::CMainView& view) const
    {
        constexpr DWORD kBusy = fvt::TickStatus::NotLoaded | fvt::TickStatus::MotionRunning | fvt::TickStatus::Listed;
        return view.GetLayout() && !view.GetShownTargets().empty() && (m_tickStatus & kBusy) == 0;
    }

    void BeginScroll(fvt::CMainView& view)
    {
        m_stage = Stage::Scroll;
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
            BeginSettle();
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

    // The pointer goes to a corner of the screen the frame leaves free, and
    // the watch's timer fires only at the stage's ends, so that neither
    // wakes the program while it rests. A busy queue delays a thread
    // timer, so the view's ticks end the rest on time too.
    void BeginSettle()
    {
        m_stage = Stage::Settle;
        RECT frame{};
        ::GetWindowRect(fvt::IFrameCommandHost::Instance->GetFrameWindow(), &frame);
        const POINT corners[] = {{0, 0},
                                 {::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1},
                                 {::GetSystemMetrics(SM_CXSCREEN) - 1, 0},
                                 {0, ::GetSystemMetrics(SM_CYSCREEN) - 1}};
        for (const POINT& corner : corners) {
            if (!::PtInRect(&frame, corner)) {
                ::SetCursorPos(corner.x, corner.y);
                m_pointerOutside = true;
                break;
            }
        }
        Stop();
        m_timer = ::SetTimer(nullptr, 0, kSettleMs, &OnWatchTimer);
    }

    void WatchRest(fvt::CMainView& view)
    {
        if (m_stage == Stage::Settle) {
            m_stage = Stage::Rest;
            Stop();
            m_rest = CStopwatch();
            m_restCpu = ProcessCpuSeconds();
            m_restPresents = view.GetPresentedFrameCount();
            m_restTicks = m_ticks;
            m_timer = ::SetTimer(nullptr, 0, kRestMs, &OnWatchTimer);
            return;
        }
        m_restSeconds = m_rest.Seconds();
        m_restCpu = ProcessCpuSeconds() - m_restCpu;
        m_restPresents = view.GetPresentedFrameCount() - m_restPresents;
        m_restTicks = m_ticks - m_restTicks;
        m_endMemory = ReadMemoryBreakdown();
        m_endHeld = CountHeldImages(view.GetShownTargets());
        Close();
    }

    void Close()
    {
        Stop();
        m_stage = Stage::Closing;
        if (const fvt::IFrameCommandHost* frame = fvt::IFrameCommandHost::Instance)
            ::PostMessageW(frame->GetFrameWindow(), WM_CLOSE, 0, 0);
    }

    static void PrintHeld(const char* when, const CHeldImages& held)
    {
        std::printf("decoded pictures held %s: thumbnails %.1f MiB, cell-size %.1f MiB, full-size %.1f MiB; "
                    "%zu frame vectors with a texture\n",
                    when, static_cast<double>(held.thumbnails) / kMiB, static_cast<double>(held.resized) / kMiB,
                    static_cast<double>(held.originals) / kMiB, held.textured);
    }

    std::weak_ptr<CViewWatch> m_self;
    bool m_startOnly = false;
    CTracedPage m_page;
    UINT_PTR m_timer = 0;
    Stage m_stage = Stage::FullPage;
    std::array<double, PHASE_COUNT> m_phases = MakeUnseenPhases();
    bool m_dialogSeen = false;
    bool m_listening = false;
    bool m_ticked = false;
    DWORD m_tickStatus = 0;
    UINT64 m_ticks = 0;
    CStopwatch m_sinceStart;
    bool m_fullPageMarked = false;
    UINT64 m_fullPageFrame = 0;
    double m_fullPageSeen = 0;
    UINT64 m_presented = 0;
    double m_lastPresent = 0;
    size_t m_photos = 0;
    CStopwatch m_scroll;
    double m_scrollSeconds = 0;
    int m_notches = 0;
    int m_delta = -WHEEL_DELTA;
    CFrameTimes m_frames;
    bool m_pointerOutside = false;
    CStopwatch m_rest;
    double m_restSeconds = 0;
    double m_restCpu = 0;
    UINT64 m_restPresents = 0;
    UINT64 m_restTicks = 0;
    CMemoryBreakdown m_pageMemory;
    CMemoryBreakdown m_endMemory;
    CHeldImages m_pageHeld;
    CHeldImages m_endHeld;
    uint64_t m_peakCharge = 0;
    uint64_t m_budget = 0;
    CStopwatch m_heldSample;
    uint64_t m_peakHeld = 0;
};

CViewWatch* g_watch = nullptr;

void CALLBACK OnWatchTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_watch)
        g_watch->Step(true);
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
    const bool startOnly = argc == 3 && std::wcscmp(argv[1], L"--start") == 0;
    if (startOnly) {
        --argc;
        ++argv;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: view.exe [--start] FOLDER\n");
        return 2;
    }
    const std::wstring dataFolder = TemporaryDataFolder();
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
    const std::wstring commandLine = L"\"" + ProgramPath() + L"\" \"" + argv[1] + L"\"";

    SwitchStepTrace(true);
    auto watch = std::make_shared<CViewWatch>();
    watch->SetSelf(watch);
    if (startOnly)
        watch->SetStartOnly();
    g_watch = watch.get();
    CRunStepWatch steps(dataFolder);
    CConsoleMsg errors;
    CRunHooks hooks;
    hooks.constructionErrors = &errors;
    hooks.observer = &steps;
    watch->Start();
    watch->MarkRunBegan();
    const int exitCode = RunEntry(::GetModuleHandleW(nullptr), commandLine.c_str(), SW_SHOWNORMAL, hooks);
    watch->Stop();
    g_watch = nullptr;

    watch->Print();
    steps.Print(watch->GetFrameShown());
    if (watch->GetPageComplete() >= 0)
        PrintStartTrace(TakeStepTrace(), watch->GetPageComplete(), watch->GetPage());
    std::printf("exit code %d\n", exitCode);
    std::filesystem::remove_all(dataFolder, ignored);
    return exitCode == 1 ? 0 : 1;
}

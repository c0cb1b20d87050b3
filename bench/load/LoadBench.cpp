// Opens a folder through the document and loads the image information and
// the thumbnail of every target through the view's load pool with the
// default settings, then prints the files, the failures, the seconds, the
// images per second, the processor time and the page faults per image (over
// all images and over the last round) and the process's peak memory. With
// ROUNDS the folder's files are listed that many times over, so that the last
// round shows what an image costs once the workers have met every size. Every target lies in the
// scheduled range, so the memory budget drops nothing before it is counted.
// With --documented-flip-rotator the imaging factory's flip/rotators read
// their source as Windows' do (Wine's refuse quarter turns), and the JPEG
// decodes per image are printed beside the figures.
// With --page CELLS instead, the physical limit of a first page of CELLS
// cells: each of the first CELLS targets' thumbnails decoded alone on this
// thread, best of three, then the slowest (what no pool can beat) and all of
// them spread over the machine's cores; the larger of the two is the limit.
// Usage: load.exe [--documented-flip-rotator] FOLDER [WORKER_COUNT [ROUNDS]]
//        load.exe --page CELLS FOLDER

#include "archive/ArchiverManager.h"
#include "archive/ArchiverRegistryFactories.h"
#include "archive/FileItem.h"
#include "archive/LzmaDll.h"
#include "document/Doc.h"
#include "document/FolderCache.h"
#include "document/ListTask.h"
#include "document/ListTaskChecker.h"
#include "document/LoadThread.h"
#include "document/LoadView.h"
#include "document/SizeRule.h"
#include "foundation/Exception.h"
#include "foundation/StartupGlobals.h"
#include "imaging/DecodeArena.h"
#include "imaging/IjgSource.h"
#include "imaging/ImgInfo.h"
#include "imaging/WicFactory.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "shell/ItemIDList.h"
#include "support/DocumentedFlipRotator.h"
#include "support/PageFaults.h"
#include "support/ProcessClock.h"
#include "support/Stopwatch.h"

#include <objbase.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>

namespace {

// A main view whose one page shows every target of the document.
class CBenchView : public fvt::ILoadView
{
public:
    explicit CBenchView(const fvt::CDoc& doc) : m_doc(doc)
    {
        m_layout.m_columns = 4;
        m_layout.m_rows = 3;
        m_layout.m_cellSize = {240, 240};
        m_layout.m_viewWidth = 4 * 240;
    }

    const fvt::CTargets& GetShownTargets() const override { return m_doc.GetTargets(); }
    const CSetting& GetLoadSetting() const override { return m_setting; }
    bool GetLayoutValues(fvt::CLayoutValues& values) const override
    {
        values = m_layout;
        return true;
    }
    fvt::CTargetRange GetLayoutRange() const override
    {
        return {0, static_cast<int>(m_doc.GetTargets().size())};
    }
    bool GetMotionRange(fvt::CTargetRange&) const override { return false; }
    bool IsLoupeShown() const override { return false; }
    POINT GetMousePoint() const override { return {}; }
    int TargetIndexFromPoint(POINT) const override { return -1; }
    bool IsLoop() const override { return false; }
    int GetSpreadCells(int, bool) const override { return 1; }

    const CSetting& GetSetting() const { return m_setting; }

private:
    const fvt::CDoc& m_doc;
    CSetting m_setting;
    fvt::CLayoutValues m_layout;
};

// As the start-up command does it: the 7-Zip library by its bare name, which
// finds the one beside the program; without it, folders and zip only.
void LoadLzmaLibrary(CDll& library)
{
    try {
        library.Load(L"7z.dll");
    } catch (const my::CException& e) {
        std::fwprintf(stderr, L"7-Zip library not loaded: %ls\n", e.m_text.c_str());
    }
}

void RegisterArchivers()
{
    CArchiverRegistryFactories factories(&fvt::CListTaskChecker::GetItemChecker());
    fvt::CSettingManager().RebuildArchiverFactories(factories, L"");
}

// The listing the open command makes, rounds times over, handed to the
// document.
void OpenFolder(fvt::CDoc& doc, const std::wstring& folder, int rounds)
{
    fvt::CTargets targets;
    for (int round = 0; round < rounds; ++round) {
        fvt::CListTask task;
        CItemIDList list;
        list.ParseDisplayNameOrThrow(folder);
        task.SetFolder(list);
        task.List();
        targets.insert(targets.end(), task.m_targets.begin(), task.m_targets.end());
    }
    doc.SetTargets(targets, {});
}

bool IsLoaded(const fvt::CTarget& target)
{
    const CImgCacheSet& set = target.m_imgCache;
    if (!target.HasInfo())
        return false;
    if (set.m_info->m_err.m_id != 0)
        return true;
    const bool lowQuality = !set.m_info->m_frameInfos.empty() && set.m_info->m_frameInfos[0] &&
                            set.m_info->m_frameInfos[0]->m_lq;
    return set.HasThumbnail() && !lowQuality;
}

int CountLoaded(const fvt::CTargets& targets, int& failures)
{
    int loaded = 0;
    failures = 0;
    for (const fvt::CTargetPtr& target : targets) {
        if (!IsLoaded(*target))
            continue;
        ++loaded;
        if (target->m_imgCache.m_info->m_err.m_id != 0)
            ++failures;
    }
    return loaded;
}

// The page faults and processor time at the start of the loading, at the
// start of the last round and at its end.
struct CLoadFigures
{
    struct Point
    {
        int loaded = 0;
        uint64_t faults = 0;
        double cpu = 0;
    };

    static Point Now(int loaded) { return {loaded, ReadPageFaults(), ProcessCpuSeconds()}; }

    Point start;
    Point warm;
    Point end;
};

// The view's tick, as fast as the pool gives results. warmCount images come
// before the last round.
void LoadAll(fvt::CLoadThread& pool, const fvt::CTargets& targets, int warmCount, int& failures,
             CLoadFigures& figures)
{
    figures.start = CLoadFigures::Now(0);
    figures.warm = {};
    pool.Schedule();
    for (int loaded = 0; (loaded = CountLoaded(targets, failures)) < static_cast<int>(targets.size());) {
        if (figures.warm.loaded == 0 && warmCount > 0 && loaded >= warmCount)
            figures.warm = CLoadFigures::Now(loaded);
        pool.CollectResults();
        if (!pool.ScheduleIfIdle() && !pool.IsBusy() && pool.GetState() == fvt::CLoadThread::STATE_IDLE)
            break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

// The peak of the process's private bytes and of its working set, in MiB.
void PrintPeakMemory()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters)))
        return;
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("peak memory %.1f MiB (working set %.1f MiB)\n", static_cast<double>(counters.PeakPagefileUsage) / kMiB,
                static_cast<double>(counters.PeakWorkingSetSize) / kMiB);
}

void PrintLoadFigures(const CLoadFigures& figures)
{
    const auto perImage = [](double amount, int images) { return images > 0 ? amount / images : 0.0; };
    const CLoadFigures::Point& start = figures.start;
    const CLoadFigures::Point& end = figures.end;
    std::printf("processor seconds %.3f, per image %.1f ms\n", end.cpu - start.cpu,
                perImage((end.cpu - start.cpu) * 1000, end.loaded));
    std::printf("page faults per image %.0f", perImage(static_cast<double>(end.faults - start.faults), end.loaded));
    const CLoadFigures::Point& warm = figures.warm;
    if (warm.loaded > 0 && end.loaded > warm.loaded)
        std::printf(", in the last round (after %d images) %.0f", warm.loaded,
                    perImage(static_cast<double>(end.faults - warm.faults), end.loaded - warm.loaded));
    std::printf("\n");
}

int Run(const std::wstring& folder, int workers, int rounds)
{
    fvt::CDoc doc;
    const CStopwatch listing;
    OpenFolder(doc, folder, rounds);
    const double listSeconds = listing.Seconds();

    CBenchView view(doc);
    fvt::CLoadThread pool(view);
    if (workers > 0)
        pool.SetWorkerCount(workers);
    else
        pool.ApplySetting(view.GetSetting());
    const fvt::CTargets& targets = doc.GetTargets();
    int failures = 0;
    CLoadFigures figures;
    const int warmCount = static_cast<int>(targets.size() / rounds * (rounds - 1));
    const LONG decodes = wic::CIjgSource::GetDecodeCount();
    const long rotatorReads = CDocumentedFlipRotators::GetSourceReads();
    const CStopwatch loading;
    LoadAll(pool, targets, warmCount, failures, figures);
    const double seconds = loading.Seconds();
    const int loaded = CountLoaded(targets, failures);
    figures.end = CLoadFigures::Now(loaded);
    pool.CancelAll();

    std::printf("workers %zu\nfiles %zu (listed in %.3f s)\nloaded %d\nfailures %d\nseconds %.3f\n",
                pool.GetThreadCount(), targets.size(), listSeconds, loaded, failures, seconds);
    // From the first task's start to the last result, apart from the whole
    // run with the process's start-up and the listing.
    std::printf("images per second %.1f\n", seconds > 0 ? loaded / seconds : 0.0);
    const double run = SecondsSinceProcessStart();
    std::printf("whole run %.3f s from process start, images per second %.1f\n", run, run > 0 ? loaded / run : 0.0);
    PrintLoadFigures(figures);
    const auto perImage = [loaded](long count) { return loaded > 0 ? static_cast<double>(count) / loaded : 0.0; };
    std::printf("JPEG decodes per image %.2f, flip/rotator source reads per image %.1f\n",
                perImage(wic::CIjgSource::GetDecodeCount() - decodes),
                perImage(CDocumentedFlipRotators::GetSourceReads() - rotatorReads));
    PrintPeakMemory();
    return loaded == static_cast<int>(targets.size()) ? 0 : 1;
}

// The full-quality thumbnail of one target, as the view's pass makes it,
// decoded alone on this thread; seconds.
double DecodeThumbnailAlone(const fvt::CTarget& target, const CSetting& setting, CDecodeArenas& arenas)
{
    auto task = std::make_shared<fvt::CLoadTask>();
    task->SetTarget(target);
    task->m_flags = fvt::NEED_THUMBNAIL;
    task->m_sizeRule.m_thumbnailBox = setting.System.ThumbnailSize;
    task->m_settings = fvt::CLoadTaskSettings::FromSettings(setting);
    const CDecodeArenaScope scope(&arenas);
    const CStopwatch watch;
    task->Run();
    return watch.Seconds();
}

int RunPage(const std::wstring& folder, int cells)
{
    fvt::CDoc doc;
    OpenFolder(doc, folder, 1);
    const fvt::CTargets& targets = doc.GetTargets();
    const size_t count = std::min(targets.size(), static_cast<size_t>(std::max(cells, 1)));
    const CSetting setting;
    CDecodeArenas arenas;
    constexpr int kRounds = 3;
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    const int cores = std::max<int>(1, static_cast<int>(system.dwNumberOfProcessors));
    std::printf("the first page's %zu thumbnails (box %ld x %ld), each decoded alone, best of %d:\n", count,
                setting.System.ThumbnailSize.cx, setting.System.ThumbnailSize.cy, kRounds);
    double slowest = 0;
    double all = 0;
    for (size_t i = 0; i < count; ++i) {
        double best = 0;
        for (int round = 0; round < kRounds; ++round) {
            const double seconds = DecodeThumbnailAlone(*targets[i], setting, arenas);
            best = round == 0 ? seconds : std::min(best, seconds);
        }
        slowest = std::max(slowest, best);
        all += best;
        std::printf("%8.3f s  %ls\n", best, targets[i]->m_item->GetItemName().c_str());
    }
    const double spread = all / cores;
    std::printf("slowest %.3f s; all %.3f s, spread over %d cores %.3f s\n", slowest, all, cores, spread);
    std::printf("page limit %.3f s\n", std::max(slowest, spread));
    return 0;
}

// Runs the benchmark with what the program sets up for its decodes: COM, the
// imaging factory, the 7-Zip library, the archivers and the folder caches.
int RunWithImaging(const std::function<int()>& run)
{
    CStartupGlobals globals{kFoundationGlobals};
    ::CoInitialize(nullptr);
    wic::CreateImagingFactory();
    CDll library;
    LoadLzmaLibrary(library);
    RegisterArchivers();
    // Folder and archive targets are shown by an image found through it.
    fvt::CFolderCaches folderCaches;
    int result = 1;
    try {
        result = run();
    } catch (const my::CException& e) {
        std::fwprintf(stderr, L"failed: %ls\n", e.m_text.c_str());
    }
    CArchiverManager::GetInstance().Clear();
    wic::ReleaseImagingFactory();
    ::CoUninitialize();
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && std::wcscmp(argv[1], L"--page") == 0)
        return RunWithImaging([&] { return RunPage(argv[3], static_cast<int>(std::wcstol(argv[2], nullptr, 10))); });
    const bool documented = argc > 1 && std::wcscmp(argv[1], L"--documented-flip-rotator") == 0;
    if (documented) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: load.exe [--documented-flip-rotator] FOLDER [WORKER_COUNT [ROUNDS]]\n"
                             "       load.exe --page CELLS FOLDER\n");
        return 2;
    }
    const int workers = argc > 2 ? std::wcstol(argv[2], nullptr, 10) : 0;
    const int rounds = argc > 3 ? std::max(1, static_cast<int>(std::wcstol(argv[3], nullptr, 10))) : 1;
    return RunWithImaging([&] {
        std::unique_ptr<CDocumentedFlipRotators> rotators;
        if (documented)
            rotators = std::make_unique<CDocumentedFlipRotators>();
        return Run(argv[1], workers, rounds);
    });
}

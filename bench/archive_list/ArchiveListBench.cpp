// Makes a folder of many small files, lists it through the folder archiver
// as the listing task does, and prints how long each listing takes: once on
// the calling thread and once with a canceller (the file opens then run on
// one cancellable worker).
// For reference it also times opening every file through its own cancellable
// worker thread, the cost the folder archiver avoids (up to 10,000 files).
// Given a zip archive instead (make one with the zip tool), it times the
// listing of the archive step by step, as the listing task takes it: libzip's
// read of the directory, the items, the targets and their sort by name, and
// prints the process's peak memory after each step; then it reads the first
// entries in name order one by one, as the thumbnails of a first page do,
// through the listing's archiver kept open as the listing task keeps it.
// Each step also prints what the process's private memory grew by, and that
// growth per entry: libzip's directory, the items and the targets apart.
// Usage: archive_list.exe [FILE_COUNT | ARCHIVE.zip]

#include "archive/ArchiverDir.h"
#include "archive/ArchiverManager.h"
#include "archive/ArchiverZip.h"
#include "archive/OpenArchivers.h"
#include "document/Target.h"
#include "document/TargetSort.h"
#include "foundation/Exception.h"
#include "foundation/File.h"
#include "foundation/SharedBlocks.h"
#include "foundation/Terminable.h"
#include "support/Stopwatch.h"

#include <objbase.h>
#include <psapi.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kDefaultFileCount = 10000;
constexpr int kRuns = 3;
// Above this many files the thread per file takes minutes and is left out.
constexpr int kMostFilesForWorkers = 10000;
// Entries read after the listing of an archive, as a first page's thumbnails are.
constexpr size_t kEntriesRead = 50;

class CNeverTerminated : public CTerminable
{
public:
    bool IsTerminated() const override { return false; }
};

std::wstring FileName(int index)
{
    wchar_t name[32];
    std::swprintf(name, 32, L"img%05d.jpg", index);
    return name;
}

// A fresh folder in the temporary folder with count files of a few bytes.
std::wstring MakeFolder(int count)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"fotiva-archive-list-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\" + FileName(i);
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(file, "bytes", 5, &written, nullptr);
        ::CloseHandle(file);
    }
    return folder;
}

void RemoveFolder(const std::wstring& folder, int count)
{
    for (int i = 0; i < count; ++i)
        ::DeleteFileW((folder + L"\\" + FileName(i)).c_str());
    ::RemoveDirectoryW(folder.c_str());
}

void ListOnce(const CItemIDList& place, const CTerminable* canceller, const wchar_t* label)
{
    const auto archiver = CArchiverManager::GetInstance().CreateArchiver(place, canceller);
    if (!archiver) {
        std::wprintf(L"no archiver for the folder\n");
        return;
    }
    CStopwatch watch;
    archiver->Open(place);
    CFileItemList items;
    archiver->GetItems(items);
    std::wprintf(L"%-22ls %6zu items  %8.3f s\n", label, items.size(), watch.Seconds());
}

void OpenEachOnAWorker(const std::wstring& folder, int count, const CTerminable& canceller)
{
    CStopwatch watch;
    for (int i = 0; i < count; ++i) {
        qzr::CFile file;
        file.Open(folder + L"\\" + FileName(i), &canceller);
    }
    std::wprintf(L"%-22ls %6d files  %8.3f s\n", L"a worker per file", count, watch.Seconds());
}

PROCESS_MEMORY_COUNTERS MemoryCounters()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

double PeakMiB()
{
    return static_cast<double>(MemoryCounters().PeakPagefileUsage) / (1024.0 * 1024.0);
}

// The private bytes the process holds now: unlike the peak, it shows what one
// step kept.
double PrivateBytes()
{
    return static_cast<double>(MemoryCounters().PagefileUsage);
}

// This thread's processor seconds, user and kernel: on a busy machine they
// vary less than the seconds on the clock.
double ThreadSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

// The clock, the thread's processor time and the private memory since a
// step began.
struct CStep
{
    CStopwatch watch;
    double processor = ThreadSeconds();
    double bytes = PrivateBytes();
};

// What a step took, taken when it ends.
struct CStepFigures
{
    double seconds;
    double processor;
    double peakMiB;
    double grownBytes;
};

CStepFigures Finish(const CStep& step)
{
    return {step.watch.Seconds(), ThreadSeconds() - step.processor, PeakMiB(), PrivateBytes() - step.bytes};
}

// The growth per entry is left out where the step had no entries to count.
void PrintFigures(const wchar_t* label, size_t count, const CStepFigures& figures, size_t perEntryOf = 0)
{
    std::wprintf(L"%-22ls %6zu items  %8.3f s  processor %6.3f s  peak %7.1f MiB  grew %7.1f MiB", label, count,
                 figures.seconds, figures.processor, figures.peakMiB, figures.grownBytes / (1024.0 * 1024.0));
    if (perEntryOf > 0)
        std::wprintf(L"  %6.0f B per entry", figures.grownBytes / static_cast<double>(perEntryOf));
    std::wprintf(L"\n");
}

void PrintStep(const wchar_t* label, size_t count, const CStep& step, size_t perEntryOf = 0)
{
    PrintFigures(label, count, Finish(step), perEntryOf);
}

int ListArchive(const std::wstring& path)
{
    CItemIDList place;
    place.ParseDisplayNameOrThrow(path);
    std::wprintf(L"%-22ls %6s        %8s    %16s    peak %7.1f MiB\n", L"before", L"", L"", L"", PeakMiB());
    const CStep total;
    CStep step;
    COpenArchivers& archivers = COpenArchivers::GetInstance();
    COpenArchivers::CLent lent = COpenArchivers::Stamp(std::make_shared<CArchiverFactoryZip>(), place);
    lent.archiver = lent.factory->CreateArchiver();
    lent.archiver->SetFactory(lent.factory);
    archivers.Open(lent, place);
    // Printed with the items, whose count it needs.
    const CStepFigures directory = Finish(step);
    step = CStep();
    CFileItemList items;
    lent.archiver->GetItems(items);
    const CStepFigures listed = Finish(step);
    PrintFigures(L"directory read", items.size(), directory, items.size());
    PrintFigures(L"items", items.size(), listed, items.size());
    step = CStep();
    fvt::CTargets targets;
    targets.reserve(items.size());
    CSharedBlocks<fvt::CTarget> blocks(items.size());
    for (const std::shared_ptr<CFileItem>& item : items) {
        fvt::CTargetPtr target = blocks.Make();
        target->m_item = item;
        targets.push_back(std::move(target));
    }
    items.clear();
    // Kept for the entries' reads, as the listing keeps it.
    archivers.Give(std::move(lent));
    PrintStep(L"targets", targets.size(), step, targets.size());
    step = CStep();
    fvt::SortTargets(targets, fvt::SortType::FNAME, nullptr);
    PrintStep(L"sorted by name", targets.size(), step);
    PrintStep(L"whole listing", targets.size(), total, targets.size());
    step = CStep();
    const size_t read = std::min(targets.size(), kEntriesRead);
    for (size_t i = 0; i < read; ++i) {
        ATL::CComPtr<IStream> stream;
        targets[i]->m_item->OpenStream(stream, 0, nullptr);
    }
    PrintStep(L"first entries read", read, step);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (FAILED(::OleInitialize(nullptr)))
        return 2;
    const std::wstring argument = argc > 1 ? argv[1] : L"";
    if (argument.size() > 4 && _wcsicmp(argument.c_str() + argument.size() - 4, L".zip") == 0) {
        try {
            return ListArchive(argument);
        } catch (const my::CException& e) {
            std::wprintf(L"error %u: %ls\n", e.m_id, e.m_text.c_str());
            return 1;
        }
    }
    const int count = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultFileCount;
    int result = 0;
    std::wprintf(L"making %d files...\n", count);
    const std::wstring folder = MakeFolder(count);
    try {
        CArchiverManager::GetInstance().AddFactory(std::make_shared<CArchiverFactoryDir>(nullptr));
        CItemIDList place;
        place.ParseDisplayNameOrThrow(folder);
        const CNeverTerminated canceller;
        for (int run = 0; run < kRuns; ++run) {
            ListOnce(place, nullptr, L"on the caller's thread");
            ListOnce(place, &canceller, L"with a canceller");
        }
        if (count <= kMostFilesForWorkers)
            OpenEachOnAWorker(folder, count, canceller);
    } catch (const my::CException& e) {
        std::wprintf(L"error %u: %ls\n", e.m_id, e.m_text.c_str());
        result = 1;
    }
    RemoveFolder(folder, count);
    ::OleUninitialize();
    return result;
}

/*
 * Turns the recorded steps into a timeline, followed by the decode totals. PrintStartTrace goes
 * through the records once: a frequent step joins the open run of its name, while another step
 * first prints the open runs and then itself, which keeps the lines close to the order of events.
 * PrintSums reads the same records again and splits the decodes into visible and look-ahead. The
 * records must come sorted by begin time, because the timeline stops at the first one past the
 * page complete.
 */
#include "StartTrace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

bool IsDecode(const CTracedStepRecord& record)
{
    for (const char* kind : {"quick thumbnail", "thumbnail", "frame", "information"}) {
        if (std::strcmp(record.m_step, kind) == 0)
            return true;
    }
    return false;
}

// Steps that come many times a second: summed rather than listed.
bool IsFrequent(const CTracedStepRecord& record)
{
    return std::strcmp(record.m_step, "texture upload") == 0 || std::strcmp(record.m_step, "merged") == 0;
}

// The range is half open: with first 0 and last 12, detail 11 is visible and 12 is not. A detail
// of -1 falls outside that range, so PrintSums counts such a decode as look-ahead.
bool IsVisible(const CTracedStepRecord& record, const CTracedPage& page)
{
    return record.m_detail >= page.first && record.m_detail < page.last;
}

// A negative end marks a step still running, taken to last until the page complete. A recorded end
// is returned unchanged, even when it lies later.
double EndOf(const CTracedStepRecord& record, double pageComplete)
{
    return record.m_end < 0 ? pageComplete : record.m_end;
}

// Threads numbered in the order they first traced a step.
class CThreadNames
{
public:
    int Of(DWORD thread)
    {
        const auto found = m_numbers.find(thread);
        if (found != m_numbers.end())
            return found->second;
        const int number = static_cast<int>(m_numbers.size()) + 1;
        m_numbers.emplace(thread, number);
        return number;
    }

private:
    std::map<DWORD, int> m_numbers;
};

// Steps of one name between two listed ones. busy adds up their lengths, while end minus begin
// includes the gaps: 0.500 to 0.502 and 0.510 to 0.513 make a 13 ms run with 5 ms in it.
struct CRun
{
    const char* step = nullptr;
    int count = 0;
    double begin = 0;
    double end = 0;
    double busy = 0;
    int thread = 0;
};

void PrintRun(const CRun& run)
{
    if (run.count == 0)
        return;
    std::printf("%8.3f %8.3f %7.1f ms  T%-2d %d x %s (%.1f ms in them)\n", run.begin, run.end,
                (run.end - run.begin) * 1000, run.thread, run.count, run.step, run.busy * 1000);
}

void PrintRecord(const CTracedStepRecord& record, double pageComplete, int thread, const CTracedPage& page)
{
    const double end = EndOf(record, pageComplete);
    std::printf("%8.3f %8.3f %7.1f ms  T%-2d %s", record.m_begin, end, (end - record.m_begin) * 1000, thread,
                record.m_step);
    // A decode's detail is an index into the page's names; one beyond the list prints its number
    // without a name.
    if (IsDecode(record) && record.m_detail >= 0) {
        const auto index = static_cast<size_t>(record.m_detail);
        std::printf(" #%lld%s %ls", record.m_detail, IsVisible(record, page) ? " (visible)" : "",
                    index < page.names.size() ? page.names[index].c_str() : L"");
    } else if (record.m_detail >= 0) {
        std::printf(" %lld", record.m_detail);
    }
    std::printf("%s\n", record.m_end < 0 ? " (still running)" : "");
}

void PrintSums(const std::vector<CTracedStepRecord>& records, double pageComplete, const CTracedPage& page)
{
    double visibleSum = 0;
    double visibleSlowest = 0;
    double visibleFirst = -1;
    double visibleLast = 0;
    double aheadSum = 0;
    int visibleCount = 0;
    int aheadCount = 0;
    std::map<DWORD, double> workers;
    for (const CTracedStepRecord& record : records) {
        if (!IsDecode(record) || record.m_begin > pageComplete)
            continue;
        const double length = EndOf(record, pageComplete) - record.m_begin;
        if (IsVisible(record, page)) {
            ++visibleCount;
            visibleSum += length;
            visibleSlowest = std::max(visibleSlowest, length);
            visibleFirst = visibleFirst < 0 ? record.m_begin : std::min(visibleFirst, record.m_begin);
            visibleLast = std::max(visibleLast, EndOf(record, pageComplete));
            workers[record.m_thread] += length;
        } else {
            ++aheadCount;
            // Only the part before the page complete counts: a decode from 1.2 to 1.9 with the
            // page complete at 1.5 adds 0.3 s. Visible decodes above count in full.
            aheadSum += std::min(length, pageComplete - record.m_begin);
        }
    }
    std::printf("visible decodes: %d on %zu workers, %.3f s in all, the slowest %.3f s; from the first's start "
                "to the last's end %.3f s (%.3f to %.3f)\n",
                visibleCount, workers.size(), visibleSum, visibleSlowest,
                visibleFirst < 0 ? 0 : visibleLast - visibleFirst, std::max(visibleFirst, 0.0), visibleLast);
    std::printf("look-ahead decodes before the page complete: %d, %.3f s of worker time\n", aheadCount, aheadSum);
}

}  // namespace

void PrintStartTrace(const std::vector<CTracedStepRecord>& records, double pageComplete, const CTracedPage& page)
{
    std::printf("start trace (seconds since the process began; T1 is the first thread that traced):\n");
    std::printf("   begin      end     length  thread step\n");
    CThreadNames threads;
    std::map<std::string, CRun> runs;
    // The map is ordered by name, hence the sort by begin. Entries stay in it with a zero count,
    // so the next step of that name opens a new run.
    const auto flush = [&runs] {
        std::vector<CRun> pending;
        for (auto& [name, run] : runs) {
            if (run.count > 0)
                pending.push_back(run);
            run = {};
        }
        std::sort(pending.begin(), pending.end(), [](const CRun& a, const CRun& b) { return a.begin < b.begin; });
        for (const CRun& run : pending)
            PrintRun(run);
    };
    for (const CTracedStepRecord& record : records) {
        if (record.m_begin > pageComplete)
            break;
        const int thread = threads.Of(record.m_thread);
        if (!IsFrequent(record)) {
            flush();
            PrintRecord(record, pageComplete, thread, page);
            continue;
        }
        CRun& run = runs[record.m_step];
        const double end = EndOf(record, pageComplete);
        if (run.count == 0) {
            run.step = record.m_step;
            run.begin = record.m_begin;
            // The run keeps its first step's thread, even if later steps come from another.
            run.thread = thread;
        }
        ++run.count;
        run.end = std::max(run.end, end);
        run.busy += end - record.m_begin;
    }
    // Runs still open after the loop have no listed step behind them to print them.
    flush();
    std::printf("%8.3f page complete\n", pageComplete);
    PrintSums(records, pageComplete, page);
}

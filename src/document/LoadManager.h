#pragma once

#include "document/LayoutValues.h"
#include "document/LoadTask.h"
#include "document/LoadView.h"
#include "document/MemoryLimitter.h"

#include <windows.h>

#include <vector>

class CImgInfo;

namespace fvt {

// Decides which targets need which decoding next, nearest to the visible
// cells first, and keeps the decoded images of all targets within the
// memory budget (System.CacheSize) by dropping those of the targets farthest
// away. Each pass makes tasks of one kind only, the first that has work:
// quick thumbnails, full-quality thumbnails, resized frames, the other
// frames of animations. An animation whose frames would take more than the
// animation ceiling (the budget, or 256 MiB or a quarter of the machine's
// memory, whichever is less, when that is more) is never loaded beyond its first frame and is marked held.
// A pass walks outward from the visible cells only until the budget is spent;
// beyond that it visits just the targets it knows to hold frames, so that a
// list of 100,000 entries costs a pass no more than a list of a few pages.
// User-interface thread only.
class CLoadManager
{
public:
    using Tasks = std::vector<CLoadTaskPtr>;

    // The kinds of work, in priority order.
    enum Kind { KIND_QUICK_THUMBNAIL = 0, KIND_THUMBNAIL = 1, KIND_RESIZED = 2, KIND_ANIMATION = 3, KIND_COUNT = 4 };

    // Every task made gets client as its client.
    CLoadManager(const ILoadView& view, CLoadTaskClient* client);
    CLoadManager(const CLoadManager&) = delete;
    CLoadManager& operator=(const CLoadManager&) = delete;

    // Empties tasks and budgets every target anew; 2 when the visible cells
    // gave tasks, 1 when only the look-ahead did, 0 when nothing is to do.
    int ScheduleVisible(Tasks& tasks);

    // The targets around the point that need full-size frames for the
    // loupe; empty unless the loupe is shown.
    CTargetRange GetLoupeRange(POINT point) const;
    bool IsLoupeRangeChanged(POINT point) const;
    // Within the range the last pass kept loaded whatever the budget.
    bool IsInRange(int index) const { return m_range.first <= index && index < m_range.last; }
    // What the last pass charged against the budget, for the benchmarks.
    const CMemoryLimitter& GetMemory() const { return m_memory; }
    // Times the last pass budgeted a target for a kind of work, for the
    // tests and benchmarks.
    size_t GetVisitCount() const { return m_visits; }

    // Frames came to the target at index outside a pass (a finished task's):
    // the next pass visits it wherever it lies.
    void NoteHolder(int index) { m_holders.push_back(index); }
    // The shown list changed, and with it what every index holds: the next
    // pass visits every target.
    void ForgetHolders() { m_walkAll = true; }

private:
    struct CCursors
    {
        int back = 0;
        int forward = 0;
    };

    bool BeginPass();
    void ScheduleRange(Tasks& tasks, int first, int end);
    // False when it stopped where the budget was spent, with the cursors
    // where each kind's walk ended.
    bool ScheduleRings(Tasks& tasks, int first, int end, bool walkAll, CCursors (&cursors)[KIND_COUNT]);
    bool IsBudgetSpent(const CCursors (&cursors)[KIND_COUNT]) const;
    void VisitHolders(Tasks& tasks, const std::vector<int>& holders, const CCursors (&cursors)[KIND_COUNT]);
    // Budgets through CreateTask and keeps the index when the target holds
    // frames or got a task.
    void Visit(Tasks& tasks, int kind, int mode, int index);
    bool ExpandSpreads(Tasks& tasks, int kind, int mode, CCursors& cursors);
    // False when neither cursor could move.
    bool ExpandRing(Tasks& tasks, int kind, int mode, CCursors& cursors, int backCount, int forwardCount);
    void CreateTask(Tasks& tasks, int kind, int mode, int index);
    INT64 EstimateBytes(const CImgInfo* info, int kind, int index) const;
    ResizeRule MakeSizeRule() const;
    bool IsInLoupe(int index) const { return m_loupe.first <= index && index < m_loupe.last; }
    int GetTargetCount() const;

    const ILoadView& m_view;
    CLoadTaskClient* const m_client;
    CTargetRange m_range;
    CTargetRange m_loupe;
    bool m_wrap = false;
    // Copied from the view each pass; in open mode its cell width changes
    // per spread.
    CLayoutValues m_layout;
    SIZE m_thumbnailBox = {};
    CLoadTaskSettings m_taskSettings;
    CMemoryLimitter m_memory;
    // What one shown animation may take, at least the budget.
    uint64_t m_animationCeiling = 0;
    size_t m_visits = 0;
    // Indices of the targets that may hold frames: those the last pass left
    // holding or gave a task, and those noted since. Valid only for the list
    // it was made for.
    std::vector<int> m_holders;
    bool m_walkAll = true;
    // The length of the list the holders were noted in.
    int m_listSize = -1;
};

}  // namespace fvt

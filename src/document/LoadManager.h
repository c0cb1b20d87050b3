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

private:
    struct CCursors
    {
        int back = 0;
        int forward = 0;
    };

    bool BeginPass();
    void ScheduleRange(Tasks& tasks, int first, int end);
    void ScheduleRings(Tasks& tasks, int first, int end);
    bool ExpandSpreads(Tasks& tasks, int kind, int mode, CCursors& cursors);
    // False when neither cursor could move.
    bool ExpandRing(Tasks& tasks, int kind, int mode, CCursors& cursors, int backCount, int forwardCount);
    void CreateTask(Tasks& tasks, int kind, int mode, int index);
    INT32 CollectFlags(CTarget& target, int kind, int index, int firstFrame, int frameEnd, bool keep) const;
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
};

}  // namespace fvt

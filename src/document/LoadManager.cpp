#include "document/LoadManager.h"

#include "document/SizeRule.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "settings/Setting.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>
#include <vector>

namespace fvt {

namespace {

constexpr uint64_t kBytesPerMiB = uint64_t{1} << 20;
constexpr INT64 kBytesPerPixel = 4;
// Rings grow quadratically up to this one, then by a fixed step, so that
// thumbnails far ahead are reached early.
constexpr int kQuadraticRings = 11;
constexpr int kLateRingPages = 100;
// What each frame of an animation takes besides its pixels: its slots and
// its information record.
constexpr INT64 kFrameRecordBytes = 1024;
// A shown animation may take more than the budget, up to this much, or this
// share of the machine's memory when that is less: one file alone must not
// take the machine's memory however many frames it has.
constexpr uint64_t kAnimationMemoryShare = 4;
constexpr uint64_t kAnimationCeiling = uint64_t{256} << 20;

INT64 Area(SIZE size)
{
    return static_cast<INT64>(std::max<LONG>(size.cx, 0)) * std::max<LONG>(size.cy, 0);
}

SIZE InfoSize(const CImgInfo* info)
{
    return info ? SIZE{info->m_width, info->m_height} : SIZE{};
}

bool IsKnown(SIZE size)
{
    return size.cx != 0 || size.cy != 0;
}

bool IsLowQuality(const CImgInfo* info, int i)
{
    if (!info || i < 0 || static_cast<size_t>(i) >= info->m_frameInfos.size())
        return false;
    const auto& frame = info->m_frameInfos[static_cast<size_t>(i)];
    return frame && frame->m_lq;
}

// Whether frame i holds an image of the wanted size. A placeholder stands for
// the size recorded with it when byRecord is set.
bool HasFrameOfSize(const CImgFrames& frames, int i, SIZE wanted, bool byRecord)
{
    const CImgFrames::Slot slot = frames.GetSlot(static_cast<size_t>(i));
    if (!slot || !slot->m_img)
        return false;
    const SIZE actual = byRecord && slot->m_err ? slot->m_err->m_size : SIZE{slot->m_img->m_w, slot->m_img->m_h};
    return actual.cx == wanted.cx && actual.cy == wanted.cy;
}

// Only slots that exist are visited: the end may be a frame count the file
// declared.
void DropFrames(CImgFrames& frames, int first, int end)
{
    const int held = static_cast<int>(std::min<size_t>(frames.GetSize(), INT_MAX));
    for (int i = std::max(first, 0); i < std::min(end, held); ++i)
        frames.DropFrame(static_cast<size_t>(i));
}

// What a target beyond the budget loses for a kind of work.
void DropBeyondBudget(CImgCacheSet& set, int kind, int first, int end)
{
    if (kind != CLoadManager::KIND_RESIZED) {
        DropFrames(set.m_thumbnail, first, end);
        DropFrames(set.m_original, first, end);
    }
    if (kind != CLoadManager::KIND_QUICK_THUMBNAIL)
        DropFrames(set.m_resized, first, end);
}

struct CWanted
{
    int kind = 0;
    SIZE thumbnail = {};
    SIZE resized = {};
    // False when a known image gets a Resized frame without area (a cell
    // without area): no task could make one.
    bool resizable = true;
    bool loupe = false;
    // Within the visible range or within the budget.
    bool keep = false;
};

// Drops the stale thumbnail of frame i and answers the flags that ask for the
// frames it lacks. A Resized frame of another size stays until the task's new
// one takes its place: the view draws it scaled meanwhile, where it would
// fall back to the thumbnail under the loading animation at every step of a
// resized window.
INT32 CollectFrameFlags(CImgCacheSet& set, const CWanted& wanted, int i)
{
    INT32 flags = 0;
    if (wanted.kind >= CLoadManager::KIND_RESIZED) {
        if (wanted.resizable && !HasFrameOfSize(set.m_resized, i, wanted.resized, true))
            flags |= NEED_RESIZED;
        // Only a missing one: asking for it every pass would keep the pool
        // decoding for as long as the loupe is shown.
        if (wanted.loupe && !set.m_original.HasFrame(static_cast<size_t>(i)))
            flags |= NEED_ORIGINAL;
    }
    // A thumbnail box without area asks for nothing: no task could make one.
    if (!HasArea(wanted.thumbnail))
        return flags;
    const bool existed = set.m_thumbnail.HasFrame(static_cast<size_t>(i));
    if (!HasFrameOfSize(set.m_thumbnail, i, wanted.thumbnail, false)) {
        set.m_thumbnail.DropFrame(static_cast<size_t>(i));
        if (wanted.keep || existed)
            flags |= NEED_THUMBNAIL;
    } else if (wanted.kind != CLoadManager::KIND_QUICK_THUMBNAIL && IsLowQuality(set.m_info.get(), i)) {
        flags |= NEED_THUMBNAIL;
    }
    return flags;
}

// The most memory one shown animation may take; at least the budget.
uint64_t GetAnimationCeiling(uint64_t budget)
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    const uint64_t share = ::GlobalMemoryStatusEx(&status) ? status.ullTotalPhys / kAnimationMemoryShare : 0;
    return std::max(budget, std::min(share, kAnimationCeiling));
}

// The modes of a ring's step: the thumbnail kinds always ask for the
// thumbnails they keep (bit 1); any kind makes tasks while none was made.
int RingMode(int kind, const CLoadManager::Tasks& tasks)
{
    const int mode = tasks.empty() ? 1 : 0;
    return kind <= CLoadManager::KIND_THUMBNAIL ? mode | 2 : mode;
}

// Whether a walk that started at the visible cells passed index: forward
// to the end, or with the loop flag on from 0 until it met the back walk.
bool IsWalked(int back, int forward, int index)
{
    return back < forward ? back <= index && index < forward : index >= back || index < forward;
}

// A thumbnail task of the same target also makes the Resized frame from the
// full frame it decodes.
void MarkResizedIf(CLoadManager::Tasks& tasks, int index)
{
    for (const CLoadTaskPtr& task : tasks) {
        if (task->m_targetIndex == index && (task->m_flags & NEED_THUMBNAIL))
            task->m_flags |= NEED_RESIZED_IF;
    }
}

}  // namespace

CLoadManager::CLoadManager(const ILoadView& view, CLoadTaskClient* client) : m_view(view), m_client(client)
{
}

int CLoadManager::ScheduleVisible(Tasks& tasks)
{
    tasks.clear();
    if (!BeginPass())
        return 0;
    const CTargetRange layout = m_view.GetLayoutRange();
    const int first = std::max(layout.first, 0);
    const int end = std::min(layout.last, GetTargetCount());
    if (first >= end)
        return 0;
    m_loupe = GetLoupeRange(m_view.GetMousePoint());
    const int n = GetTargetCount();
    const bool walkAll = std::exchange(m_walkAll, false) || n != m_listSize;
    m_listSize = n;
    const std::vector<int> holders = std::exchange(m_holders, {});
    ScheduleRange(tasks, first, end);
    const bool visible = !tasks.empty();
    CCursors cursors[KIND_COUNT];
    if (!ScheduleRings(tasks, first, end, walkAll, cursors))
        VisitHolders(tasks, holders, cursors);
    std::sort(m_holders.begin(), m_holders.end());
    m_holders.erase(std::unique(m_holders.begin(), m_holders.end()), m_holders.end());
    if (visible)
        return 2;
    return tasks.empty() ? 0 : 1;
}

CTargetRange CLoadManager::GetLoupeRange(POINT point) const
{
    if (!m_view.IsLoupeShown())
        return {};
    const CTargetRange layout = m_view.GetLayoutRange();
    const int n = GetTargetCount();
    const CTargetRange shown{std::clamp(layout.first, 0, n), std::clamp(layout.last, 0, n)};
    if (shown.last - shown.first <= 4)
        return shown;
    const int index = m_view.TargetIndexFromPoint(point);
    if (index < 0)
        return {};
    return {std::max(shown.first, index - 1), std::min(shown.last, index + 2)};
}

bool CLoadManager::IsLoupeRangeChanged(POINT point) const
{
    return !(GetLoupeRange(point) == m_loupe);
}

// A new budget and new ranges; false when there is nothing to lay out.
bool CLoadManager::BeginPass()
{
    const CSetting& setting = m_view.GetLoadSetting();
    const int cacheSize = setting.System.CacheSize;
    const uint64_t budget = cacheSize > 0 ? static_cast<uint64_t>(cacheSize) * kBytesPerMiB : 0;
    m_memory.Reset(budget);
    m_animationCeiling = GetAnimationCeiling(budget);
    m_range = {};
    m_loupe = {};
    m_visits = 0;
    const int n = GetTargetCount();
    if (n == 0 || !m_view.GetLayoutValues(m_layout))
        return false;
    // What a motion passes over stays loaded as well as what the layout
    // shows.
    const CTargetRange range = GetShownRange(m_view);
    m_range = {std::max(range.first, 0), std::min(range.last, n)};
    m_wrap = m_view.IsLoop();
    m_thumbnailBox = setting.System.ThumbnailSize;
    m_taskSettings = CLoadTaskSettings::FromSettings(setting);
    return true;
}

// Tasks only of the first kind that has work; the later kinds still budget.
void CLoadManager::ScheduleRange(Tasks& tasks, int first, int end)
{
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        const int mode = tasks.empty() ? 1 : 0;
        for (int j = first; j < end; ++j)
            Visit(tasks, kind, mode, j);
    }
}

bool CLoadManager::ScheduleRings(Tasks& tasks, int first, int end, bool walkAll, CCursors (&cursors)[KIND_COUNT])
{
    for (CCursors& cursor : cursors)
        cursor = {first, end};
    const bool open = m_layout.m_isOpen && m_layout.m_rows == 1 && m_layout.m_rate == 0;
    const INT64 cells = static_cast<INT64>(m_layout.m_columns) * m_layout.m_rows;
    // Bounded so that a ring's count of pages × cells stays an int.
    const int page = static_cast<int>(std::clamp<INT64>(cells, 1, INT_MAX / kLateRingPages));
    const int unit = open ? 2 : page;
    for (int ring = 1;; ++ring) {
        const int pages = ring < kQuadraticRings ? ring * ring : kLateRingPages;
        for (int kind = KIND_QUICK_THUMBNAIL; kind <= KIND_THUMBNAIL; ++kind)
            ExpandRing(tasks, kind, RingMode(kind, tasks), cursors[kind], pages * unit, pages * unit);
        bool moved = false;
        for (int kind = KIND_RESIZED; kind <= KIND_ANIMATION; ++kind) {
            const int mode = RingMode(kind, tasks);
            moved = open ? ExpandSpreads(tasks, kind, mode, cursors[kind])
                         : ExpandRing(tasks, kind, mode, cursors[kind], page, page);
        }
        // The animation cursors reached both ends: every target is budgeted.
        if (!moved || ring == INT_MAX)
            return true;
        if (!walkAll && IsBudgetSpent(cursors))
            return false;
    }
}

// Past this point a target outside the shown range keeps nothing and gets
// no task, so only targets that hold frames are worth a visit.
bool CLoadManager::IsBudgetSpent(const CCursors (&cursors)[KIND_COUNT]) const
{
    if (!m_memory.IsExceed())
        return false;
    if (m_range.first >= m_range.last)
        return true;
    return std::all_of(std::begin(cursors), std::end(cursors), [&](const CCursors& c) {
        const bool whole = c.back < c.forward ? c.back <= m_range.first && m_range.last <= c.forward
                                              : m_range.first >= c.back || m_range.last <= c.forward;
        return whole || c.back == c.forward;
    });
}

// Each holder the walk did not reach, for each kind it did not reach it with.
void CLoadManager::VisitHolders(Tasks& tasks, const std::vector<int>& holders, const CCursors (&cursors)[KIND_COUNT])
{
    const int n = GetTargetCount();
    for (const int index : holders) {
        if (index < 0 || index >= n)
            continue;
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            if (!IsWalked(cursors[kind].back, cursors[kind].forward, index))
                Visit(tasks, kind, RingMode(kind, tasks), index);
        }
    }
}

void CLoadManager::Visit(Tasks& tasks, int kind, int mode, int index)
{
    ++m_visits;
    const size_t made = tasks.size();
    CreateTask(tasks, kind, mode, index);
    const CTargetPtr& target = m_view.GetShownTargets()[static_cast<size_t>(index)];
    if (tasks.size() > made || (target && target->m_imgCache.HoldsFrames()))
        m_holders.push_back(index);
}

// One spread back and one forward, each with the cell width of its own
// number of cells; true when the forward spread took a target.
bool CLoadManager::ExpandSpreads(Tasks& tasks, int kind, int mode, CCursors& cursors)
{
    const int back = std::clamp(m_view.GetSpreadCells(cursors.back, false), 1, 2);
    m_layout.m_cellSize.cx = m_layout.CalcCellWidth(back);
    ExpandRing(tasks, kind, mode, cursors, back, 0);
    const int n = GetTargetCount();
    const int start = m_wrap && cursors.forward == n ? 0 : cursors.forward;
    const int ahead = std::clamp(m_view.GetSpreadCells(start, true), 1, 2);
    m_layout.m_cellSize.cx = m_layout.CalcCellWidth(ahead);
    return ExpandRing(tasks, kind, mode, cursors, 0, ahead);
}

// Alternates one step back and one forward. The back walk stops at 0 or
// where the forward walk wrapped to; the forward walk stops at the end, or
// with the loop flag wraps to 0 and stops where it meets the back walk.
bool CLoadManager::ExpandRing(Tasks& tasks, int kind, int mode, CCursors& cursors, int backCount, int forwardCount)
{
    const int n = GetTargetCount();
    bool moved = false;
    while (backCount > 0 || forwardCount > 0) {
        if (backCount > 0) {
            if (cursors.back < 1 || cursors.back == cursors.forward) {
                backCount = 0;
            } else {
                Visit(tasks, kind, mode, --cursors.back);
                --backCount;
                moved = true;
            }
        }
        if (forwardCount > 0) {
            if (m_wrap && cursors.forward == n)
                cursors.forward = 0;
            if (m_wrap ? cursors.forward == cursors.back : cursors.forward >= n) {
                forwardCount = 0;
            } else {
                Visit(tasks, kind, mode, cursors.forward++);
                --forwardCount;
                moved = true;
            }
        }
    }
    return moved;
}

// Budgets one target for one kind; beyond the budget its frames of that kind
// go, else stale frames go and a task asks for them when mode bit 0 is set.
void CLoadManager::CreateTask(Tasks& tasks, int kind, int mode, int index)
{
    const CTargetPtr& target = m_view.GetShownTargets()[static_cast<size_t>(index)];
    if (!target)
        return;
    CImgCacheSet& set = target->m_imgCache;
    const CImgInfo* info = set.m_info.get();
    int firstFrame = 0;
    int frameEnd = 1;
    if (kind == KIND_ANIMATION && IsKnown(InfoSize(info))) {
        set.m_held = false;
        if (info->m_frames < 2 || info->m_loop < 0)
            return;
        firstFrame = 1;
        frameEnd = info->m_frames;
    }
    const INT64 frameBytes = EstimateBytes(info, kind, index) + (firstFrame > 0 ? kFrameRecordBytes : 0);
    // An animation that no memory could hold (a count or size a file made
    // up, or frames too many to keep) stays on its first frame; checked
    // before any loop over its frames, whose count may be in the millions.
    if (firstFrame > 0 && static_cast<uint64_t>(frameEnd - firstFrame) > m_animationCeiling / frameBytes) {
        set.m_held = true;
        DropBeyondBudget(set, kind, firstFrame, frameEnd);
        return;
    }
    const bool inVisible = IsInRange(index);
    const INT64 bytes = frameBytes * (frameEnd - firstFrame);
    const bool ok = m_memory.AddMemory(static_cast<uint64_t>(bytes));
    if (!inVisible && !ok && kind != KIND_THUMBNAIL) {
        DropBeyondBudget(set, kind, firstFrame, frameEnd);
        return;
    }
    const ResizeRule rule = MakeSizeRule();
    const SIZE size = InfoSize(info);
    const SIZE resized = rule.Apply(size, true);
    const CWanted wanted{kind,
                         FitWithinBox(0, m_thumbnailBox, size),
                         resized,
                         !IsKnown(size) || HasArea(resized),
                         IsInLoupe(index),
                         inVisible || ok};
    INT32 flags = 0;
    // An animation's task starts at the first frame that needs work: the
    // one before may have stopped part way (see CLoadTask::Exec).
    int firstNeeded = frameEnd;
    for (int i = firstFrame; i < frameEnd; ++i) {
        const INT32 frameFlags = CollectFrameFlags(set, wanted, i);
        if (frameFlags != 0 && firstNeeded == frameEnd)
            firstNeeded = i;
        flags |= frameFlags;
    }
    if (flags == 0)
        return;
    if ((mode & 1) == 0) {
        if (kind == KIND_RESIZED && (flags & NEED_RESIZED))
            MarkResizedIf(tasks, index);
        return;
    }
    if (kind == KIND_QUICK_THUMBNAIL)
        flags |= LOW_QUALITY;
    auto task = std::make_shared<CLoadTask>();
    task->SetClient(m_client);
    task->SetTarget(*target);
    task->m_flags = flags;
    task->m_sizeRule = rule;
    task->m_firstFrame = firstNeeded;
    task->m_frameEnd = frameEnd;
    task->m_targetIndex = index;
    task->m_settings = m_taskSettings;
    tasks.push_back(std::move(task));
}

// 4 bytes a pixel. The original counts for an animation, whose frames are
// composed from it, and for the loupe.
INT64 CLoadManager::EstimateBytes(const CImgInfo* info, int kind, int index) const
{
    const SIZE size = InfoSize(info);
    if (!IsKnown(size))
        return kind == KIND_QUICK_THUMBNAIL ? Area(m_thumbnailBox) * kBytesPerPixel : 0;
    const INT64 original = info->m_compose || IsInLoupe(index) ? Area(size) * kBytesPerPixel : 0;
    const INT64 thumbnail = Area(FitWithinBox(0, m_thumbnailBox, size)) * kBytesPerPixel;
    const INT64 resized = Area(MakeSizeRule().Apply(size, true)) * kBytesPerPixel;
    switch (kind) {
    case KIND_QUICK_THUMBNAIL:
        return original + thumbnail;
    case KIND_RESIZED:
        return resized;
    case KIND_ANIMATION:
        return original + thumbnail + resized;
    default:
        return 0;
    }
}

ResizeRule CLoadManager::MakeSizeRule() const
{
    ResizeRule rule = ResizeRule::FromLayout(m_layout);
    rule.m_thumbnailBox = m_thumbnailBox;
    return rule;
}

int CLoadManager::GetTargetCount() const
{
    return static_cast<int>(std::min<size_t>(m_view.GetShownTargets().size(), INT_MAX));
}

}  // namespace fvt

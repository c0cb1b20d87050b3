#include "view/MainView.h"

#include "document/ListThread.h"
#include "document/LoadThread.h"
#include "document/TargetList.h"
#include "foundation/Exception.h"
#include "foundation/MessagePurge.h"
#include "foundation/TimerResolution.h"
#include "imaging/ImgInfo.h"
#include "render/renderers/MsgRenderer.h"
#include "render/renderers/SceneRenderer.h"
#include "render/textures/PageTexturePrefetch.h"
#include "view/FrameHost.h"
#include "view/MainViewCtrler.h"
#include "view/ViewClock.h"

#include <algorithm>

namespace fvt {

namespace {

// The page's slots as the load check reads them.
class CPageRange : public CVisibleTargetRange
{
public:
    explicit CPageRange(const CLayout& layout) : m_layout(layout) {}
    int GetFirstVisibleIndex() const override { return m_layout.m_first; }
    int GetLastVisibleIndex() const override { return m_layout.m_last; }

private:
    const CLayout& m_layout;
};

}  // namespace

LRESULT CMainView::OnFrameTick(UINT, WPARAM, LPARAM, BOOL&)
{
    // A tick sent while one runs (a modal box, a drag begun from a tick)
    // would step the same action twice.
    if (m_inTick)
        return 0;
    // The multimedia timer goes on posting while the thread is busy: the
    // ticks queued meanwhile are this one, as motions measure the time that
    // passed, rather than a run of ticks that would hold up the paint.
    PurgeMessages(m_hWnd, WM_APP);
    m_inTick = true;
    m_tickChanged = false;
    try {
        Tick();
    } catch (...) {
        m_inTick = false;
        throw;
    }
    m_inTick = false;
    // The tick is a quiet one (see OnCreate): the frame's idle pass follows
    // only one that changed something.
    constexpr DWORD kChanging = TickStatus::Stepped | TickStatus::MotionRunning | TickStatus::Listed;
    if (m_tickChanged || (m_tickStatus.m_status & kChanging))
        PostMessageW(WM_NULL);
    const bool rest = IsAtRest();
    if (rest != m_restingTicks) {
        m_restingTicks = rest;
        RestartTicks(rest ? kRestTickMs : m_tickPeriod);
    }
    return 0;
}

bool CMainView::IsAtRest() const
{
    if (m_tickChanged || m_tickStatus.m_status != 0 || m_motion || m_inTick || m_warmUp)
        return false;
    if (m_host.IsPlaying() || IsLoupeShown() || m_doc.IsOpening() || m_loadThread->HasWork() ||
        IsCursorHidePending())
        return false;
    // An animation on the page steps at its own frame delays.
    if (m_layout) {
        const int last = std::min(m_layout->m_last, static_cast<int>(m_shownTargets.size()));
        for (int i = std::max(m_layout->m_first, 0); i < last; ++i) {
            const CTargetPtr& target = m_shownTargets[static_cast<size_t>(i)];
            const CImgInfo* info = target ? target->m_imgCache.m_info.get() : nullptr;
            if (info && info->m_frames > 1 && info->m_loop >= 0)
                return false;
        }
    }
    return true;
}

void CMainView::WakeTicks()
{
    if (!m_restingTicks || !m_hWnd)
        return;
    m_restingTicks = false;
    // A motion begun now counts from now, not from the slow tick before.
    m_lastTickTime = GetViewTime();
    RestartTicks(m_tickPeriod);
}

void CMainView::RestartTicks(UINT period)
{
    if (!IsHybridTimerRunning())
        return;
    StopHybridTimer();
    StartHybridTimer(period);
}

void CMainView::Tick()
{
    const std::shared_ptr<CListThread>& list = m_doc.GetListThread();
    if (list && list->IsExit())
        return;
    m_tickStatus = {};
    // The warm-up over, the paints it left undrawn come now.
    if (m_warmUp && !IsWarmingUp())
        InvalidateRect(nullptr, FALSE);
    const POINT point = MessagePoint();
    const DWORD now = GetViewTime();
    // Motions advance by the time since the last tick: the process-wide
    // stamp also moves with every mouse message, and measured from it a
    // motion would crawl while the mouse moves.
    const DWORD elapsed = now - m_lastTickTime;
    if (CTimerResolution* resolution = GetTimerResolution())
        resolution->SetTime(now);
    m_lastTickTime = now;
    m_tickStatus.m_time = now;

    UpdateCursorAutoHide(false);
    m_host.TrackAutoHide(now);
    // The band's coming and going repaints by itself: the steps below may
    // end the tick without reading the redraw flag, and a band left on the
    // screen would stay there until something else redraws.
    IMsgBand* band = GetMsgBand();
    if (band && band->UpdateVisibility())
        InvalidateRect(nullptr, TRUE);
    bool redraw = m_sceneRenderer->Update(now, point);
    redraw = m_ctrler->Update(now, point) || redraw;
    if (!m_motion && m_layout)
        redraw = m_layout->UpdateWidgets(now, point) || redraw;

    if (m_motion && AdvanceMotion(elapsed, redraw))
        return;
    if (StepAction()) {
        m_tickStatus.m_status |= TickStatus::Stepped;
    } else if (m_doc.PollCompletion()) {
        m_tickStatus.m_status |= TickStatus::Listed;
        FireTickStatus();
        return;
    } else {
        CollectLoads(redraw);
    }
    if (m_loadThread->IsRangeChanged(point))
        m_loadThread->Schedule();
    else
        m_loadThread->ScheduleIfIdle();
    if (m_layout) {
        const CPageRange page(*m_layout);
        if (!AreVisibleTargetsLoaded(&page, m_shownTargets))
            m_tickStatus.m_status |= TickStatus::NotLoaded;
        else
            PrefetchNextPage();
    }
    FireTickStatus();
}

// With the page complete and still, the next page's pictures go to the
// device, one a tick, before the key that turns to them. Only for a page of
// one picture or a spread of two, whose uploads are the large ones: a grid's
// next page would keep a page of textures more for small gains.
void CMainView::PrefetchNextPage()
{
    constexpr int kMostCells = 2;
    const int count = m_layout->m_last - m_layout->m_first;
    if (m_motion || count > kMostCells || IsWarmingUp())
        return;
    try {
        PrefetchPageTexture(GetDeviceHandle(), GetBackBufferSize(), m_shownTargets, m_layout->m_last,
                            m_layout->m_last + count, m_sweeper);
    } catch (const my::CException&) {
        // The draw that shows the picture reports what fails.
    }
}

bool CMainView::AdvanceMotion(DWORD elapsed, bool& redraw)
{
    if (m_motion->m_progress < 1.0)
        m_motion->m_progress += elapsed * m_motion->m_speed / 1000.0;
    if (m_motion->m_progress < 1.0) {
        m_tickStatus.m_status |= TickStatus::MotionRunning;
        FireTickStatus();
        InvalidateRect(nullptr, TRUE);
        return true;
    }
    m_motion.reset();
    m_motionEndListeners.Fire(this, nullptr);
    redraw = true;
    return false;
}

void CMainView::CollectLoads(bool redraw)
{
    const int change = m_loadThread->CollectResults();
    m_tickChanged = change > 0 || redraw;
    if (change >= 3) {
        Recalc();
        InvalidateRect(nullptr, TRUE);
    } else if (change == 2) {
        if (m_layout)
            CLayoutParam::PlaceImages(*m_layout);
        InvalidateRect(nullptr, TRUE);
    } else if (redraw) {
        InvalidateRect(nullptr, TRUE);
    }
}

void CMainView::FireTickStatus()
{
    m_tickStatusListeners.Fire(this, &m_tickStatus);
}

}  // namespace fvt

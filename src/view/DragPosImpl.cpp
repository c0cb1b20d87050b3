/*
 * Pans the zoomed image with the mouse: each step pushes the movement since the previous one as an
 * action. The cursor is hidden meanwhile and put back whenever it nears the window's edge, so one
 * drag can pan further than the window is wide.
 */
#include "settings/Setting.h"
#include "view/ActionPosition.h"
#include "view/MainView.h"
#include "view/MainViewDrags.h"

#include <algorithm>

namespace fvt {

namespace {

constexpr int kMaxCursorMargin = 100;

}  // namespace

CDragPosImpl::~CDragPosImpl()
{
    // ShowCursor counts, so each hide needs exactly one show; m_started marks the one still owed
    // when no last step came.
    if (m_started)
        ::ShowCursor(TRUE);
}

void CDragPosImpl::Begin(UINT, POINT, POINT)
{
}

void CDragPosImpl::Drag(UINT, POINT pressPoint, POINT point, bool& end)
{
    if (!m_started) {
        // Starting from the press point keeps the distance moved before the drag phase began.
        m_lastPoint = pressPoint;
        m_started = true;
        ::ShowCursor(FALSE);
    }
    SIZE delta = {point.x - m_lastPoint.x, point.y - m_lastPoint.y};
    if (GetView().GetSetting().UI.ReverseDragScroll)
        delta = {-delta.cx, -delta.cy};
    if (delta.cx != 0 || delta.cy != 0) {
        GetView().PushAction(CActionDragPos::Create(delta, 0), true);
        // The corrected position is the next base, so the cursor's jump is not taken for movement:
        // put back from 900 to 700, a move to 705 counts as 5.
        m_lastPoint = HoldCursorInside(point);
    }
    if (end) {
        ::ShowCursor(TRUE);
        m_started = false;
    }
}

POINT CDragPosImpl::HoldCursorInside(POINT point) const
{
    const HWND window = GetView().m_hWnd;
    RECT inner = {};
    ::GetWindowRect(window, &inner);
    // A third of each side at most keeps a middle area free: a 240 x 600 window gets min(100, 80,
    // 200) = 80.
    const int margin = std::min({kMaxCursorMargin, static_cast<int>(inner.right - inner.left) / 3,
                                 static_cast<int>(inner.bottom - inner.top) / 3});
    ::InflateRect(&inner, -margin, -margin);
    POINT screen = point;
    ::ClientToScreen(window, &screen);
    if (::PtInRect(&inner, screen))
        return point;
    // PtInRect excludes the right and bottom edges, hence the -1; the inner max keeps the clamp's
    // limits in order for an empty rectangle.
    screen.x = std::clamp<LONG>(screen.x, inner.left, std::max<LONG>(inner.left, inner.right - 1));
    screen.y = std::clamp<LONG>(screen.y, inner.top, std::max<LONG>(inner.top, inner.bottom - 1));
    ::SetCursorPos(screen.x, screen.y);
    ::ScreenToClient(window, &screen);
    return screen;
}

}  // namespace fvt

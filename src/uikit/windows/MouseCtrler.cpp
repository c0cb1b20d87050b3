/*
 * Turns the messages of one button press into steps and sorts the press into click, long push or
 * drag. The capturing class records the press and then feeds moves, ticks, watched keys, the
 * release and the loss of capture into the virtual Step. The long-push class overrides Step:
 * WaitStep holds the press back until it counts as a drag, then DragStep scrolls at the edge and
 * calls OnDrag. The last keys are stored after Step returns, so that Step can still compare with
 * the previous ones.
 */
#include "uikit/windows/MouseCtrler.h"

#include "uikit/windows/InputUtil.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Puts a flag back when the scope ends, also when a subclass throws: a busy
// flag left set would drop every later step of the press.
class CFlagScope
{
public:
    // The destructor writes false, not the earlier value, so an inner scope would clear the flag
    // for the outer one too; Step tests m_busy before it opens its own.
    explicit CFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CFlagScope() { m_flag = false; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_flag;
};

bool IsZero(POINT p)
{
    return p.x == 0 && p.y == 0;
}

int Clamp(int value, int low, int high)
{
    // When high is below low, low wins, where std::clamp would be undefined; EdgeOvershoot gets
    // there with a tiny client area.
    return std::max(low, std::min(value, high));
}

// Keeps an overshoot only toward the side the last movement went to.
int TowardMovement(int overshoot, int movement)
{
    return (overshoot > 0 && movement > 0) || (overshoot < 0 && movement < 0) ? overshoot : 0;
}

}  // namespace

bool CMouseCtrler::OnTick(DWORD, POINT)
{
    return false;
}

bool CMouseCtrler::OnMouseMove(UINT, POINT)
{
    return false;
}

bool CMouseCtrler::OnLButtonDown(UINT, POINT)
{
    return false;
}

bool CMouseCtrler::OnLButtonUp(UINT, POINT)
{
    return false;
}

bool CMouseCtrler::OnRButtonDown(UINT, POINT)
{
    return false;
}

bool CMouseCtrler::OnRButtonUp(UINT, POINT)
{
    return false;
}

bool CMouseCtrler::OnLButtonDblClk(UINT, POINT)
{
    return false;
}

bool CMouseCtrler::OnRButtonDblClk(UINT, POINT)
{
    return false;
}

bool CMouseCtrler::OnCaptureChanged(HWND, UINT, POINT)
{
    return false;
}

bool CMouseCtrler::OnMouseWheel(UINT, int, POINT)
{
    return false;
}

bool CMouseCtrler::OnKeyDown(UINT)
{
    return false;
}

bool CMouseCtrler::OnKeyUp(UINT)
{
    return false;
}

bool CDragCtrler::OnHover(UINT, POINT)
{
    return false;
}

bool CDragCtrler::Scroll(POINT)
{
    return false;
}

CDragImplCtrler::CDragImplCtrler(HWND window, int options) : m_window(window), m_options(options)
{
}

bool CDragImplCtrler::OnLButtonDown(UINT keys, POINT point)
{
    // Stored before CanBeginLeft is asked, because BeginPress reads the press point back.
    m_pressKeys = keys;
    m_pressPoint = point;
    return CanBeginLeft(keys, point, false) && Capture(true, keys);
}

bool CDragImplCtrler::OnRButtonDown(UINT keys, POINT point)
{
    m_pressKeys = keys;
    m_pressPoint = point;
    return CanBeginRight(keys, point) && Capture(false, keys);
}

bool CDragImplCtrler::Capture(bool left, UINT keys)
{
    m_dragging = true;
    m_left = left;
    m_lastKeys = keys;
    ::SetCapture(m_window);
    return true;
}

bool CDragImplCtrler::OnMouseMove(UINT keys, POINT point)
{
    if (!m_dragging)
        return false;
    const bool result = Step(keys, point, false);
    m_lastKeys = keys;
    return result;
}

bool CDragImplCtrler::EndPress(UINT keys, POINT point)
{
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: OnCaptureChanged then
    // finds no press and runs no second end step.
    m_dragging = false;
    ::ReleaseCapture();
    const bool result = Step(keys, point, true);
    m_lastKeys = keys;
    return result;
}

bool CDragImplCtrler::OnLButtonUp(UINT keys, POINT point)
{
    return m_dragging && m_left && EndPress(keys, point);
}

bool CDragImplCtrler::OnRButtonUp(UINT keys, POINT point)
{
    return m_dragging && !m_left && EndPress(keys, point);
}

bool CDragImplCtrler::OnCaptureChanged(HWND capture, UINT keys, POINT point)
{
    if (!m_dragging || capture == m_window)
        return false;
    // The capture is already gone: releasing it again would take it from
    // whoever has it now.
    m_dragging = false;
    return Step(keys, point, true);
}

bool CDragImplCtrler::OnTick(DWORD, POINT point)
{
    if (!(m_options & kTickSteps) || !m_dragging)
        return false;
    return Step(m_lastKeys, point, false);
}

bool CDragImplCtrler::KeyStep(UINT virtualKey, bool skipUnchanged)
{
    const bool watched =
        (virtualKey == VK_SHIFT && (m_options & kShiftSteps)) || (virtualKey == VK_CONTROL && (m_options & kCtrlSteps));
    if (!watched)
        return false;
    const UINT keys = static_cast<UINT>(GetMouseKeyState());
    // A held key repeats its key-down message; only one that alters the flags is a step.
    if (skipUnchanged && keys == m_lastKeys)
        return false;
    // The message point is in screen pixels, while Step expects client pixels.
    POINT point = GetMessagePoint();
    ::ScreenToClient(m_window, &point);
    const bool result = Step(keys, point, false);
    m_lastKeys = keys;
    return result;
}

bool CDragImplCtrler::OnKeyDown(UINT virtualKey)
{
    return KeyStep(virtualKey, true);
}

bool CDragImplCtrler::OnKeyUp(UINT virtualKey)
{
    return KeyStep(virtualKey, false);
}

bool CDragImplCtrler::OnHover(UINT keys, POINT point)
{
    return CanBeginLeft(keys, point, true);
}

bool CDragImplCtrler::CanBeginLeft(UINT, POINT, bool hover)
{
    return !hover;
}

bool CDragImplCtrler::CanBeginRight(UINT, POINT)
{
    return true;
}

bool CDragImplCtrler::Step(UINT, POINT, bool)
{
    return true;
}

void CDragImplCtrler::MovePressPoint(POINT delta)
{
    m_pressPoint.x -= delta.x;
    m_pressPoint.y -= delta.y;
}

CDragLongPushCtrler::CDragLongPushCtrler(HWND window, int options, TickClock clock)
    : CDragImplCtrler(window, options), m_clock(std::move(clock))
{
}

DWORD CDragLongPushCtrler::Now() const
{
    return m_clock ? m_clock() : ::GetTickCount();
}

bool CDragLongPushCtrler::BeginPress()
{
    m_pressTick = Now();
    m_reentered = false;
    // Seeded with the press so that the first movement's direction is the
    // cursor's, not its distance from the window's corner.
    m_lastPoint = GetPressPoint();
    m_lastMove = {};
    return true;
}

bool CDragLongPushCtrler::CanBeginLeft(UINT keys, POINT point, bool hover)
{
    if (hover)
        return OnDragStart(keys, point, true);
    return BeginPress();
}

bool CDragLongPushCtrler::CanBeginRight(UINT, POINT)
{
    return BeginPress();
}

bool CDragLongPushCtrler::Scroll(POINT delta)
{
    if (!IsDragging() || IsZero(delta))
        return false;
    // Repeating the last keys and point makes the step look unchanged, so m_scrollStep is what
    // gets it past the filter in DragStep.
    CFlagScope scrolling(m_scrollStep);
    MovePressPoint(delta);
    return Step(GetLastKeys(), m_lastPoint, false);
}

bool CDragLongPushCtrler::Step(UINT keys, POINT point, bool end)
{
    if (m_busy) {
        m_reentered = true;
        return end;
    }
    CFlagScope busy(m_busy);

    const bool moved = point.x != m_lastPoint.x || point.y != m_lastPoint.y;
    // Each axis keeps its last nonzero movement, so a cursor resting past the edge still counts as
    // pushing outward on later ticks.
    if (point.x != m_lastPoint.x)
        m_lastMove.x = point.x - m_lastPoint.x;
    if (point.y != m_lastPoint.y)
        m_lastMove.y = point.y - m_lastPoint.y;
    m_lastPoint = point;
    const UINT previousKeys = GetLastKeys();

    if (!m_started) {
        bool result = false;
        if (!WaitStep(keys, point, end, result))
            return result;
    }
    return DragStep(keys, point, end, moved, previousKeys);
}

// Before the drag phase: false when the step ends here with result; true when
// the drag phase has just begun.
bool CDragLongPushCtrler::WaitStep(UINT keys, POINT point, bool end, bool& result)
{
    const POINT press = GetPressPoint();
    const bool beyond = IsBeyondDragDistance(point, press);
    // Unsigned subtraction stays right when the tick count wraps: a press at 0xFFFFFFF0 and a
    // present count of 0x10 give 32 ms.
    const bool held = Now() - m_pressTick >= ::GetDoubleClickTime();
    // OnLongPush is asked only within the drag distance and after the hold time; if it declines, a
    // release still goes to OnClick.
    if (!beyond && !(held && OnLongPush(keys, point, end))) {
        result = end && OnClick(keys, point);
        return false;
    }
    // Set when OnLongPush led to another Step call, for instance through a message loop of its
    // own. It stays set until the next BeginPress, so this press no longer starts a drag.
    if (m_reentered) {
        result = true;
        return false;
    }
    // The start is reported with the keys and point of the press, not the current ones. The same
    // Step call goes on to DragStep, so a release far from the press can give both start and end.
    m_started = true;
    if (IsLeftPress())
        OnDragStart(GetPressKeys(), press, false);
    else
        OnRightDragStart(GetPressKeys(), press);
    return true;
}

POINT CDragLongPushCtrler::EdgeOvershoot(POINT point) const
{
    RECT r{};
    ::GetClientRect(GetWindow(), &r);
    // Half the client size caps the margin, so that InflateRect cannot turn the rectangle inside
    // out. In a client 200 wide and 100 high the inner zone is x 8 to 191: a cursor at 195
    // overshoots by 4, kept only if it last moved right.
    const int m = std::min({m_edgeMargin, static_cast<int>((r.right - r.left) / 2), static_cast<int>((r.bottom - r.top) / 2)});
    ::InflateRect(&r, -m, -m);
    const POINT overshoot{point.x - Clamp(point.x, r.left, r.right - 1), point.y - Clamp(point.y, r.top, r.bottom - 1)};
    return {TowardMovement(overshoot.x, m_lastMove.x), TowardMovement(overshoot.y, m_lastMove.y)};
}

bool CDragLongPushCtrler::DragStep(UINT keys, POINT point, bool end, bool moved, UINT previousKeys)
{
    const POINT overshoot = EdgeOvershoot(point);
    POINT scrolled{};
    if (!IsZero(overshoot)) {
        scrolled = AutoScroll(keys, point, overshoot);
        MovePressPoint(scrolled);
    }
    // Ticks also come when nothing has changed, so OnDrag is reached only after a move, a key
    // change, the end or a scroll.
    if (!(moved || keys != previousKeys || end || !IsZero(scrolled) || m_scrollStep))
        return false;
    // Set before OnDrag, so IsStarted is already false while a subclass handles the end step.
    m_started = !end;
    return OnDrag(keys, point, end);
}

bool CDragLongPushCtrler::OnDragStart(UINT, POINT, bool)
{
    return false;
}

bool CDragLongPushCtrler::OnRightDragStart(UINT, POINT)
{
    return false;
}

bool CDragLongPushCtrler::OnDrag(UINT, POINT, bool end)
{
    return end;
}

POINT CDragLongPushCtrler::AutoScroll(UINT, POINT, POINT)
{
    return {};
}

bool CDragLongPushCtrler::OnLongPush(UINT, POINT, bool)
{
    return false;
}

bool CDragLongPushCtrler::OnClick(UINT, POINT)
{
    return true;
}

/*
 * Computes where popups go and moves windows there. FitRectInRect works on plain rectangles and
 * chooses among four shifts off an exclusion by score, while PlacePopupNearRect sets a popup below
 * or above an anchor on the anchor's monitor. MoveWindowVisibleFrame reads the window's visible
 * frame, has PlaceVisibleFrameNearRect place that frame and turn the result back into a window
 * origin, then moves the window without resizing or activating it.
 */
#include "uikit/popups/PopupPlacement.h"

#include "foundation/Exception.h"

#include <dwmapi.h>

#include <cstdlib>
#include <utility>

namespace {

// One axis into [low, high): too long starts at low. Whether the start is
// tested against low or high first does not matter once the length fits.
LONG FitAxis(LONG start, LONG length, LONG low, LONG high)
{
    if (length > high - low || start < low)
        return low;
    if (start + length > high)
        return high - length;
    return start;
}

bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && a.top < b.bottom && b.left < a.right && b.top < a.bottom;
}

// Whether the rectangle covers more than half of the exclusion's width, so
// moving above or below it is tried first.
bool PrefersVertical(const RECT& r, const RECT& e)
{
    if (!(r.left < e.right && e.left < r.right))
        return false;
    // With r from 0 to 70 and e from 20 to 100 the overlap is 70 - 20 = 50, more than half of 80,
    // so vertical moves come first.
    const LONG overlap = r.left > e.left ? e.right - r.left : std::min(r.right, e.right) - e.left;
    return overlap > (e.right - e.left) / 2;
}

LONGLONG AreaOutside(const RECT& r, const RECT* bound)
{
    // Without a bound no side costs anything, and the length of the move decides alone.
    if (!bound)
        return 0;
    RECT inside{};
    const LONGLONG area = static_cast<LONGLONG>(r.right - r.left) * (r.bottom - r.top);
    if (!::IntersectRect(&inside, &r, bound))
        return area;
    return area - static_cast<LONGLONG>(inside.right - inside.left) * (inside.bottom - inside.top);
}

using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

}  // namespace

void FitRectInRect(RECT& rect, const RECT* exclusion, const RECT* bound)
{
    // The preferred axis is judged by the rectangle as the caller gave it, before the bound shifts
    // it.
    const RECT passed = rect;
    const LONG w = rect.right - rect.left;
    const LONG h = rect.bottom - rect.top;
    if (bound) {
        const POINT at{FitAxis(rect.left, w, bound->left, bound->right), FitAxis(rect.top, h, bound->top, bound->bottom)};
        rect = {at.x, at.y, at.x + w, at.y + h};
    }
    if (!exclusion || !Overlaps(rect, *exclusion))
        return;
    const RECT& e = *exclusion;
    // Each shift brings the rectangle flush with one edge of the exclusion: right, left, below,
    // above.
    const POINT horizontal[2] = {{e.right - rect.left, 0}, {e.left - rect.left - w, 0}};
    const POINT vertical[2] = {{0, e.bottom - rect.top}, {0, e.top - rect.top - h}};
    const bool verticalFirst = PrefersVertical(passed, e);
    const POINT* order[4] = {&horizontal[0], &horizontal[1], &vertical[0], &vertical[1]};
    if (verticalFirst) {
        std::swap(order[0], order[2]);
        std::swap(order[1], order[3]);
    }
    RECT best = rect;
    std::pair<LONGLONG, LONGLONG> bestScore{-1, -1};
    for (const POINT* offset : order) {
        RECT moved = rect;
        ::OffsetRect(&moved, offset->x, offset->y);
        // Pairs compare the outside area first, so a long move that stays in the bound beats a
        // short one that leaves it. The comparison is strict, so on a tie the earlier entry stays,
        // which is where the preferred axis counts.
        const std::pair<LONGLONG, LONGLONG> score{AreaOutside(moved, bound),
                                                  std::abs(offset->x) + std::abs(offset->y)};
        if (bestScore.first < 0 || score < bestScore) {
            best = moved;
            bestScore = score;
        }
    }
    rect = best;
}

POINT PlacePopupNearRect(const RECT& anchor, int width, int height)
{
    RECT work{};
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const HMONITOR monitor = ::MonitorFromRect(&anchor, MONITOR_DEFAULTTONEAREST);
    if (monitor && ::GetMonitorInfoW(monitor, &info))
        work = info.rcWork;
    POINT at{0, anchor.bottom};
    // Above is taken when below is too short and above has room: with a work area of 0 to 1000, an
    // anchor from 900 to 930 and height 200, 70 < 200 and 900 >= 200 give y = 700. With room on
    // neither side it stays below, and FitAxis then pushes it over the anchor.
    if (work.bottom - anchor.bottom < height && anchor.top - work.top >= height)
        at.y = anchor.top - height;
    at.x = FitAxis((anchor.left + anchor.right - width) / 2, width, work.left, work.right);
    at.y = FitAxis(at.y, height, work.top, work.bottom);
    return at;
}

HRESULT GetVisibleWindowRect(HWND window, RECT& rect)
{
    // Only a window manager that is already there: loading it here would
    // cost every caller a library load.
    if (const HMODULE dwm = ::GetModuleHandleW(L"dwmapi")) {
        const auto query =
            reinterpret_cast<DwmGetWindowAttributeFn>(
            reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmGetWindowAttribute")));
        if (query)
            return query(window, DWMWA_EXTENDED_FRAME_BOUNDS, &rect, sizeof(rect));
    }
    return ::GetWindowRect(window, &rect) ? S_OK : LastErrorHresult();
}

void MoveWindowVisibleFrame(HWND window, const RECT& anchor)
{
    RECT outer{};
    if (!::GetWindowRect(window, &outer))
        return;
    RECT visible{};
    // Using the outer rectangle makes both border offsets zero, so the window itself is placed.
    if (FAILED(GetVisibleWindowRect(window, visible)))
        visible = outer;
    const POINT at = PlaceVisibleFrameNearRect(outer, visible, anchor);
    ::SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT PlaceVisibleFrameNearRect(const RECT& outer, const RECT& visible, const RECT& anchor)
{
    const POINT at = PlacePopupNearRect(anchor, visible.right - visible.left, visible.bottom - visible.top);
    // A window at 100 whose frame starts at 107 has an offset of -7, so a frame meant for 300
    // needs the window at 293.
    return {at.x + (outer.left - visible.left), at.y + (outer.top - visible.top)};
}

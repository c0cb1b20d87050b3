/*
 * Checks a dialog's layout in two coordinate systems: its window against the monitor's work area
 * on the screen, then its visible children against the client area in client coordinates. The
 * first rectangle that sticks out ends the check and is written into the failure with the area it
 * should fit.
 */
#include "support/DialogFit.h"

namespace fvt_test {

namespace {

// Shared edges count as inside: with an outer right edge of 300, an inner one of 300 fits and 301
// does not.
bool Contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

testing::Message& operator<<(testing::Message& message, const RECT& rect)
{
    return message << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

}  // namespace

testing::AssertionResult FitsWorkArea(HWND dialog)
{
    MONITORINFO monitor{};
    // GetMonitorInfoW needs the size filled in to know which structure it gets.
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor))
        return testing::AssertionFailure() << "no monitor";
    RECT window{};
    ::GetWindowRect(dialog, &window);
    if (!Contains(monitor.rcWork, window)) {
        testing::Message message;
        message << "dialog " << window << " outside the work area " << monitor.rcWork;
        return testing::AssertionFailure() << message;
    }
    RECT client{};
    ::GetClientRect(dialog, &client);
    // This walks the direct children only; windows nested inside a control are not measured.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The property sheet keeps its hidden Help button beyond its edge.
        if (!::IsWindowVisible(child))
            continue;
        RECT rect{};
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        if (!Contains(client, rect)) {
            testing::Message message;
            message << "control " << ::GetDlgCtrlID(child) << " " << rect << " outside the client area " << client;
            return testing::AssertionFailure() << message;
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace fvt_test

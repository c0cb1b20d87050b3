#pragma once

#include <windows.h>

#include <vector>

// Moves the keyboard focus to the window under the mouse, as a message
// filter of the main frame: only while nothing holds the mouse capture, not
// while suspended, only inside the top window (null: any) and never into an
// excluded window or its descendants. A move to the point of the last one is
// no move: the system sends one when windows shift under a resting pointer,
// and the focus stays where the keyboard put it.
class CFocusFollower
{
public:
    // True when it moved the focus to the message's window. With keepFocus
    // the move only counts as the last one (a menu bar holds the keyboard).
    bool OnMouseMove(const MSG& msg, bool keepFocus = false);
    // Paired by the caller.
    void Suspend() { ++m_suspended; }
    void Resume() { --m_suspended; }

    HWND m_top = nullptr;
    std::vector<HWND> m_excluded;

private:
    bool IsExcluded(HWND target) const;
    // Whether the move lands where the last one did; remembers its point.
    bool IsSamePoint(const MSG& msg);

    int m_suspended = 0;
    POINT m_lastPoint{};
    bool m_hasLastPoint = false;
};

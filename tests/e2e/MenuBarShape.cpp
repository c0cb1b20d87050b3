/*
 * Picks the menu bar out of a frame's descendant windows by geometry alone: among the visible ones
 * that are wide enough, those level with the topmost are kept and the least high is returned. That
 * can be a window other than a bar, so a separate test judges a rectangle's proportions.
 */
#include "MenuBarShape.h"

#include <algorithm>
#include <vector>

namespace e2e {

RECT WindowRect(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

HWND MenuBar(HWND frame)
{
    constexpr LONG kLeastWidth = 200;
    constexpr LONG kTopTolerance = 4;
    std::vector<HWND> windows;
    ::EnumChildWindows(
        frame,
        [](HWND window, LPARAM parameter) -> BOOL {
            const RECT rect = WindowRect(window);
            if (::IsWindowVisible(window) && rect.right - rect.left >= kLeastWidth)
                reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    if (windows.empty())
        return nullptr;
    const auto top = [](HWND window) { return WindowRect(window).top; };
    const auto height = [](HWND window) { return WindowRect(window).bottom - WindowRect(window).top; };
    const LONG first = top(*std::min_element(windows.begin(), windows.end(),
                                             [&](HWND a, HWND b) { return top(a) < top(b); }));
    // With the topmost window at 100, one starting at 104 stays and one at 105 goes.
    std::erase_if(windows, [&](HWND window) { return top(window) > first + kTopTolerance; });
    return *std::min_element(windows.begin(), windows.end(), [&](HWND a, HWND b) { return height(a) < height(b); });
}

bool IsBarShaped(const RECT& rect)
{
    constexpr LONG kBarAspect = 8;
    // A window 800 wide passes up to a height of 100.
    return rect.right - rect.left >= kBarAspect * (rect.bottom - rect.top);
}

}  // namespace e2e

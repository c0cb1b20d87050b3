#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Modifier bits of GetModifierKeys and the key sets.
enum ModifierKeys : UINT
{
    MODIFIER_ALT = 1,
    MODIFIER_CTRL = 2,
    MODIFIER_SHIFT = 4,
};

// The window's text; always true.
bool ReadWindowText(HWND window, std::wstring& text);
// With trim, leading and trailing white space and carriage returns go.
bool GetWindowTextString(HWND window, std::wstring& text, bool trim = false);
// With onlyIfChanged an identical text (case-sensitive) is not sent, so the
// window sees no WM_SETTEXT and does not repaint.
bool SetWindowTextString(HWND window, const std::wstring& text, bool onlyIfChanged = true);
// True when the class name is not empty.
bool GetClassNameString(HWND window, std::wstring& name);
// The class name equals name without regard to case or locale.
bool IsWindowClass(HWND window, const wchar_t* name);

// MODIFIER_ bits of the keys held now.
UINT GetModifierKeys();

// Same handle, or window is a descendant of parent; false when either is null.
bool IsSameOrChildWindow(HWND parent, HWND window);

// The window rectangle of window in the client coordinates of parent.
RECT GetWindowRectIn(HWND window, HWND parent);

// The position a scroll-bar control moves to for a scroll code (not
// clamped; inRange tells whether it lies in the range). False when the
// control cannot be read, for SB_THUMBPOSITION, SB_ENDSCROLL, codes above
// SB_ENDSCROLL and a thumb track to the current position.
bool GetScrollPosForCode(HWND scrollBar, int code, int& position, bool* inRange = nullptr);

// Collects top-level windows of a thread or all descendants of a window,
// in the system's order; visible-only skips hidden and empty windows. Each
// collector belongs to the thread that uses it.
class CWindowCollector
{
public:
    bool CollectThreadWindows(DWORD threadId);
    bool CollectChildWindows(HWND parent);

    bool m_visibleOnly = true;
    std::vector<HWND> m_windows;

private:
    static BOOL CALLBACK Collect(HWND window, LPARAM self);
};

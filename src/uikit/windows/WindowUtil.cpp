/*
 * Reads and sets window texts and answers questions about window classes, modifier keys, window
 * relations and scroll-bar moves. Setting a text can first read the old one through the same
 * reader as the getter. A collector hands itself to the system's enumeration, whose callback fills
 * its list.
 */
#include "uikit/windows/WindowUtil.h"

#include "foundation/Exception.h"

namespace {

constexpr int kClassNameBuffer = 1024;

}  // namespace

bool ReadWindowText(HWND window, std::wstring& text)
{
    // One more than the length, as GetWindowTextW counts the terminating null in the size it is
    // given.
    text.assign(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    // The reported length may exceed the real one, so the string is cut to what was copied; a
    // failed read leaves it empty.
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return true;
}

bool GetWindowTextString(HWND window, std::wstring& text, bool trim)
{
    ReadWindowText(window, text);
    if (trim)
        TrimIf(text, IsSpaceOrCr);
    return true;
}

bool SetWindowTextString(HWND window, const std::wstring& text, bool onlyIfChanged)
{
    if (onlyIfChanged) {
        std::wstring current;
        ReadWindowText(window, current);
        if (current == text)
            return true;
    }
    return ::SetWindowTextW(window, text.c_str()) != FALSE;
}

bool GetClassNameString(HWND window, std::wstring& name)
{
    wchar_t buffer[kClassNameBuffer] = {};
    const int length = ::GetClassNameW(window, buffer, kClassNameBuffer);
    name.assign(buffer, length > 0 ? static_cast<size_t>(length) : 0);
    return !name.empty();
}

bool IsWindowClass(HWND window, const wchar_t* name)
{
    std::wstring className;
    return GetClassNameString(window, className)
           && ::CompareStringOrdinal(className.c_str(), -1, name, -1, TRUE) == CSTR_EQUAL;
}

UINT GetModifierKeys()
{
    UINT keys = 0;
    // A held key has its high bit set, which makes the SHORT negative.
    if (::GetKeyState(VK_MENU) < 0)
        keys |= MODIFIER_ALT;
    if (::GetKeyState(VK_CONTROL) < 0)
        keys |= MODIFIER_CTRL;
    if (::GetKeyState(VK_SHIFT) < 0)
        keys |= MODIFIER_SHIFT;
    return keys;
}

bool IsSameOrChildWindow(HWND parent, HWND window)
{
    // Equality is settled first, so two null handles give false, not a match.
    if (parent == window)
        return parent != nullptr;
    if (!parent || !window)
        return false;
    return ::IsChild(parent, window) != FALSE;
}

RECT GetWindowRectIn(HWND window, HWND parent)
{
    // The rectangle is mapped from the screen as two points, its top-left and bottom-right
    // corners.
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool GetScrollPosForCode(HWND scrollBar, int code, int& position, bool* inRange)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    if (!::GetScrollInfo(scrollBar, SB_CTL, &info) || code < 0 || code > SB_ENDSCROLL)
        return false;
    const int page = static_cast<int>(info.nPage);
    // With position 50 and page 10, SB_PAGEDOWN gives 60. SB_LINEUP at a minimum of 0 gives -1,
    // still answered with true but with inRange false.
    switch (code) {
    case SB_LINEUP:
        position = info.nPos - 1;
        break;
    case SB_LINEDOWN:
        position = info.nPos + 1;
        break;
    case SB_PAGEUP:
        position = info.nPos - page;
        break;
    case SB_PAGEDOWN:
        position = info.nPos + page;
        break;
    case SB_THUMBTRACK:
        if (info.nTrackPos == info.nPos)
            return false;
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return false;
    }
    if (inRange)
        *inRange = info.nMin <= position && position <= info.nMax;
    return true;
}

bool CWindowCollector::CollectThreadWindows(DWORD threadId)
{
    m_windows.clear();
    // The enumeration makes its calls to Collect before it returns, so the pointer to this
    // collector is needed no longer than that.
    return ::EnumThreadWindows(threadId, Collect, reinterpret_cast<LPARAM>(this)) != FALSE;
}

bool CWindowCollector::CollectChildWindows(HWND parent)
{
    m_windows.clear();
    return ::EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(this)) != FALSE;
}

BOOL CALLBACK CWindowCollector::Collect(HWND window, LPARAM self)
{
    auto* collector = reinterpret_cast<CWindowCollector*>(self);
    if (collector->m_visibleOnly) {
        RECT rect{};
        // Returning TRUE goes on to the next window, so a skipped one does not end the
        // enumeration.
        if (!::IsWindowVisible(window) || !::GetWindowRect(window, &rect) || rect.right == rect.left
            || rect.bottom == rect.top)
            return TRUE;
    }
    collector->m_windows.push_back(window);
    return TRUE;
}

/*
 * Runs a thread's message loop with filters, idle handlers and tick messages. Run does idle work
 * while the queue is empty, then waits for a message, offers it to the filters and dispatches it
 * if none takes it. IsIdleMessage then decides whether that message earns another idle pass. The
 * lists hold plain pointers, so a filter or handler must be removed before it is destroyed.
 */
#include "atl/AtlApp.h"

#include <algorithm>

namespace WTL {

namespace {

template <class T>
BOOL AddOnce(std::vector<T*>& list, T* item)
{
    if (!item || std::find(list.begin(), list.end(), item) != list.end())
        return FALSE;
    list.push_back(item);
    return TRUE;
}

template <class T>
BOOL RemoveItem(std::vector<T*>& list, T* item)
{
    return std::erase(list, item) != 0;
}

}  // namespace

BOOL CMessageLoop::AddMessageFilter(CMessageFilter* filter)
{
    return AddOnce(m_aMsgFilter, filter);
}

BOOL CMessageLoop::RemoveMessageFilter(CMessageFilter* filter)
{
    return RemoveItem(m_aMsgFilter, filter);
}

BOOL CMessageLoop::AddIdleHandler(CIdleHandler* handler)
{
    return AddOnce(m_aIdleHandler, handler);
}

BOOL CMessageLoop::RemoveIdleHandler(CIdleHandler* handler)
{
    return RemoveItem(m_aIdleHandler, handler);
}

// Registers a message that should not cause idle work, such as a window's frequent timer. A null
// window or a repeated pair is refused.
BOOL CMessageLoop::AddTickMessage(HWND window, UINT message)
{
    const std::pair<HWND, UINT> entry{window, message};
    if (!window || std::find(m_tickMessages.begin(), m_tickMessages.end(), entry) != m_tickMessages.end())
        return FALSE;
    m_tickMessages.push_back(entry);
    return TRUE;
}

BOOL CMessageLoop::RemoveTickMessages(HWND window)
{
    return std::erase_if(m_tickMessages, [window](const auto& entry) { return entry.first == window; }) != 0;
}

int CMessageLoop::Run()
{
    bool doIdle = true;
    int idleCount = 0;
    for (;;) {
        while (doIdle && !::PeekMessageW(&m_msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // OnIdle below returns FALSE, so one pass runs, then GetMessageW blocks until
            // something arrives.
            if (!OnIdle(idleCount++))
                doIdle = false;
        }
        const BOOL got = GetNextMessage(&m_msg);
        if (got == -1)
            return kGetMessageFailed;
        if (!got)
            break;
        if (!PreTranslateMessage(&m_msg)) {
            ::TranslateMessage(&m_msg);
            ::DispatchMessageW(&m_msg);
        }
        if (IsIdleMessage(&m_msg)) {
            doIdle = true;
            idleCount = 0;
        }
    }
    // The loop ended on WM_QUIT, whose wParam carries the exit code.
    return static_cast<int>(m_msg.wParam);
}

BOOL CMessageLoop::GetNextMessage(MSG* msg)
{
    return ::GetMessageW(msg, nullptr, 0, 0);
}

// Indexes rather than iterators: a filter or handler may remove itself while it runs.
BOOL CMessageLoop::PreTranslateMessage(MSG* msg)
{
    for (size_t i = m_aMsgFilter.size(); i-- > 0;) {
        // The latest filter goes first. The bound is checked again because a filter may shrink the
        // list: if the one at index 2 removes two of three, index 1 is skipped.
        if (i < m_aMsgFilter.size() && m_aMsgFilter[i]->PreTranslateMessage(msg))
            return TRUE;
    }
    return FALSE;
}

BOOL CMessageLoop::OnIdle(int)
{
    for (size_t i = 0; i < m_aIdleHandler.size(); ++i)
        m_aIdleHandler[i]->OnIdle();
    return FALSE;
}

BOOL CMessageLoop::IsIdleMessage(MSG* msg)
{
    constexpr UINT caretBlinkTimer = 0x0118;
    switch (msg->message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case caretBlinkTimer:
        return FALSE;
    default:
        // Window and message must both match, so the same message sent to another window still
        // triggers idle work.
        return std::find(m_tickMessages.begin(), m_tickMessages.end(), std::pair{msg->hwnd, msg->message}) ==
               m_tickMessages.end();
    }
}

}  // namespace WTL

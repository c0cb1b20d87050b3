#include "app/SlideshowHold.h"

#include "uikit/windows/WindowUtil.h"

namespace fvt {

namespace {

KeepDisplayOnFunction g_keepDisplayOn = nullptr;

bool IsHeldDown(int key)
{
    return (::GetKeyState(key) & 0x8000) != 0;
}

bool IsAnyHoldKeyDown()
{
    static constexpr int kKeys[] = {VK_CONTROL, VK_LBUTTON, VK_MBUTTON, VK_RBUTTON, VK_XBUTTON1, VK_XBUTTON2, VK_SHIFT};
    for (const int key : kKeys)
        if (IsHeldDown(key))
            return true;
    return false;
}

}  // namespace

KeepDisplayOnFunction SetKeepDisplayOnFunction(KeepDisplayOnFunction function)
{
    const KeepDisplayOnFunction previous = g_keepDisplayOn ? g_keepDisplayOn : &::SetThreadExecutionState;
    g_keepDisplayOn = function;
    return previous;
}

void KeepDisplayOn()
{
    // The answer is the previous state; nothing follows from it.
    (void)(g_keepDisplayOn ? g_keepDisplayOn : &::SetThreadExecutionState)(ES_DISPLAY_REQUIRED);
}

bool IsUserBusy()
{
    // Hidden windows and windows without an area (Wine keeps a few) do not
    // count: only what the user can see holds the slideshow.
    CWindowCollector collector;
    collector.m_visibleOnly = true;
    collector.CollectThreadWindows(::GetCurrentThreadId());
    if (collector.m_windows.size() >= 2)
        return true;
    return ::GetActiveWindow() != nullptr && IsAnyHoldKeyDown();
}

}  // namespace fvt

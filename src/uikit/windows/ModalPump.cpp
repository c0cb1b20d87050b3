#include "uikit/windows/ModalPump.h"

#include "atl/AtlApp.h"
#include "uikit/windows/InputUtil.h"

namespace {

// The keyboard and mouse ranges, horizontal wheel included.
constexpr UINT kKeyFirst = 0x100;
constexpr UINT kKeyLast = 0x109;
constexpr UINT kMouseFirst = 0x200;
constexpr UINT kMouseLast = 0x20E;
constexpr DWORD kIdleSleepMs = 10;

bool IsUserInput(UINT message)
{
    return (message >= kKeyFirst && message <= kKeyLast) || (message >= kMouseFirst && message <= kMouseLast);
}

bool IsOutside(HWND modal, HWND target)
{
    return target != modal && !::IsChild(modal, target);
}

}  // namespace

bool HasPendingMessage(MSG& msg)
{
    return ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD) && msg.message != WM_QUIT;
}

void TraceNamedMessage(const wchar_t* traceName, const MSG& msg)
{
    if (traceName && msg.message != WM_PAINT && msg.message != WM_TIMER)
        TraceMessageLine(std::wstring(traceName) + L": ", msg);
}

bool PumpMessage(HWND modal, DWORD idleMs, WTL::CMessageFilter* filter, const wchar_t* traceName)
{
    MSG msg{};
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
        // Woken by the next message rather than sleeping through it: a
        // worker's posted result would otherwise wait out the idle time.
        ::MsgWaitForMultipleObjectsEx(0, nullptr, idleMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        return true;
    }
    if (msg.message == WM_QUIT)
        return false;
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    TraceNamedMessage(traceName, msg);
    if (got == -1)
        return true;
    // The peek above delivers sent messages first; one of them (a prompt
    // whose owner closed) may have posted the quit that GetMessage took
    // out. Queued again, with its exit code, for the enclosing loop.
    if (got == 0) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    if (modal && IsUserInput(msg.message) && IsOutside(modal, msg.hwnd))
        return true;
    if (filter && filter->PreTranslateMessage(&msg))
        return true;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return true;
}

bool PumpOneMessage(WTL::CMessageFilter* filter)
{
    return PumpMessage(nullptr, kIdleSleepMs, filter, nullptr);
}

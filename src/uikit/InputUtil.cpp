/*
 * Reads mouse and key state, traces window messages to a log and pumps messages one at a time. The
 * state and position belong to the messages the calling thread has taken from its queue, not to
 * the hardware at this instant.
 */
#include "uikit/InputUtil.h"

#include "atl/AtlApp.h"
#include "uikit/MessageLog.h"

#include <windowsx.h>

#include <cstdlib>

namespace {

struct CKeyFlag
{
    int key;
    WPARAM flag;
};

// Pairs virtual keys with MK_ flags, so the result has the form of a mouse message's key state.
constexpr CKeyFlag kMouseKeys[] = {
    {VK_CONTROL, MK_CONTROL}, {VK_LBUTTON, MK_LBUTTON}, {VK_MBUTTON, MK_MBUTTON},   {VK_RBUTTON, MK_RBUTTON},
    {VK_SHIFT, MK_SHIFT},     {VK_XBUTTON1, MK_XBUTTON1}, {VK_XBUTTON2, MK_XBUTTON2},
};

constexpr DWORD kIdleSleepMs = 10;

bool IsDown(int key)
{
    // The high bit means down; the low bit is the toggle state and is ignored.
    return (::GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

WPARAM GetMouseKeyState()
{
    WPARAM state = 0;
    for (const CKeyFlag& entry : kMouseKeys) {
        if (IsDown(entry.key))
            state |= entry.flag;
    }
    return state;
}

POINT GetMessagePoint()
{
    const DWORD pos = ::GetMessagePos();
    // These macros keep the sign, which matters on monitors left of or above the primary one.
    return {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
}

bool IsBeyondDragDistance(POINT a, POINT b)
{
    return std::abs(a.x - b.x) > ::GetSystemMetrics(SM_CXDRAG) || std::abs(a.y - b.y) > ::GetSystemMetrics(SM_CYDRAG);
}

void FormatMessageForTrace(std::wostream& out, const MSG& msg)
{
    out << GetWindowMessageName(msg.message) << L" hwnd: " << static_cast<const void*>(msg.hwnd) << L" sParam: "
        << reinterpret_cast<const void*>(msg.wParam) << L" lParam: " << reinterpret_cast<const void*>(msg.lParam);
}

void TraceMessage(const MSG& msg)
{
    const std::shared_ptr<CLogFile> log = GetMessageLog();
    if (!log)
        return;
    // Held for the whole line, so that lines from several threads do not mix.
    CAutoLock<CAutoCriticalSection> lock(log->Lock());
    std::wostream& out = log->Stream();
    out << L"OnDebug: ";
    FormatMessageForTrace(out, msg);
    out << std::endl;
}

bool PumpOneMessage(WTL::CMessageFilter* filter)
{
    MSG msg{};
    // With an empty queue the short sleep keeps a caller's loop from spinning, and true tells it
    // to go on.
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
        ::Sleep(kIdleSleepMs);
        return true;
    }
    // WM_QUIT was only peeked at and stays queued, so an outer message loop ends too.
    if (msg.message == WM_QUIT)
        return false;
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1)
        return true;
    if (got == 0)
        return false;
    if (!filter || !filter->PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

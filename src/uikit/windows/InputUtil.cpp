/*
 * Reads the mouse, key and cursor state that goes with the current message, and formats messages
 * for the trace log. TraceMessage goes through TraceMessageLine, which does the locking and
 * writing.
 */
#include "uikit/windows/InputUtil.h"

#include "foundation/MessageLog.h"
#include "uikit/windows/WindowMessageName.h"

#include <cstdlib>

namespace {

struct CKeyFlag
{
    int key;
    WPARAM flag;
};

constexpr CKeyFlag kMouseKeys[] = {
    {VK_CONTROL, MK_CONTROL}, {VK_LBUTTON, MK_LBUTTON}, {VK_MBUTTON, MK_MBUTTON},   {VK_RBUTTON, MK_RBUTTON},
    {VK_SHIFT, MK_SHIFT},     {VK_XBUTTON1, MK_XBUTTON1}, {VK_XBUTTON2, MK_XBUTTON2},
};

bool IsDown(int key)
{
    // The high bit means down; the low bit is only the toggle state, so it is masked out.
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
    // The halves are signed, for monitors left of or above the primary one: 0xFFF6 becomes -10.
    return PointFromLParam(pos);
}

bool IsBeyondDragDistance(POINT a, POINT b)
{
    // Each axis is tested alone, and the limit itself is not beyond: with a limit of 4, a distance
    // of 4 gives false.
    return std::abs(a.x - b.x) > ::GetSystemMetrics(SM_CXDRAG) || std::abs(a.y - b.y) > ::GetSystemMetrics(SM_CYDRAG);
}

void FormatMessageForTrace(std::wostream& out, const MSG& msg)
{
    out << GetWindowMessageName(msg.message) << L" hwnd: " << static_cast<const void*>(msg.hwnd) << L" sParam: "
        << reinterpret_cast<const void*>(msg.wParam) << L" lParam: " << reinterpret_cast<const void*>(msg.lParam);
}

void TraceMessageLine(const std::wstring& prefix, const MSG& msg)
{
    const std::shared_ptr<CLogFile> log = GetMessageLog();
    if (!log)
        return;
    // Held until the line is complete, so that lines of other threads taking this lock cannot mix
    // into it.
    CAutoLock<CAutoCriticalSection> lock(log->Lock());
    std::wostream& out = log->Stream();
    out << prefix;
    FormatMessageForTrace(out, msg);
    out << std::endl;
}

void TraceMessage(const MSG& msg)
{
    TraceMessageLine(L"OnDebug: ", msg);
}

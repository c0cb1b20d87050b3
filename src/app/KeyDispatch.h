#pragma once

#include <windows.h>

namespace fvt {

// The key message the frame is translating into a command, and the frame:
// a command that runs meanwhile can tell a held key from a single press.
// Process-wide; user-interface thread only.
struct CKeyDispatchContext
{
    HWND owner = nullptr;
    const MSG* msg = nullptr;
};

const CKeyDispatchContext& GetKeyDispatchContext();

// Whether the message being translated is an auto-repeated key down
// (WM_KEYDOWN or WM_SYSKEYDOWN with bit 30 of lParam); false outside a
// translation, so a command chosen from a menu never sees a repeat.
bool IsAutoRepeatKeyDown();

// Sets the context for its life.
class CKeyDispatchScope
{
public:
    CKeyDispatchScope(HWND owner, const MSG& msg);
    ~CKeyDispatchScope();
    CKeyDispatchScope(const CKeyDispatchScope&) = delete;
    CKeyDispatchScope& operator=(const CKeyDispatchScope&) = delete;
};

}  // namespace fvt

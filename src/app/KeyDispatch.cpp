/*
 * Holds the key message under translation in one global that the scope sets and clears.
 */
#include "app/KeyDispatch.h"

namespace fvt {

namespace {

CKeyDispatchContext g_context;

}  // namespace

const CKeyDispatchContext& GetKeyDispatchContext()
{
    return g_context;
}

bool IsAutoRepeatKeyDown()
{
    const MSG* msg = g_context.msg;
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && (msg->lParam & (1 << 30));
}

CKeyDispatchScope::CKeyDispatchScope(HWND owner, const MSG& msg)
{
    // Stores only the message's address, so the message must outlive the scope.
    g_context = {owner, &msg};
}

CKeyDispatchScope::~CKeyDispatchScope()
{
    g_context = {};
}

}  // namespace fvt

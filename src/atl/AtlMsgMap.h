/*
 * Builds a window's message dispatch out of macros. BEGIN_MSG_MAP opens a function with a switch
 * over map ids, each entry adds an if statement to the current case, and END_MSG_MAP closes both,
 * so the entries compile only between these two and use the function's parameters and bHandled by
 * name. A handler accepts a message by leaving bHandled TRUE, which returns at once; clearing it
 * lets the following entries try. Chaining entries pass the message to another map in the same
 * way, and reflecting entries carry notifications from a parent to its child and answer them
 * there.
 */
#pragma once

#include <windows.h>
#include <olectl.h>  // OCM__BASE: reflected messages are the message + 0x2000

namespace ATL {

// Something that handles window messages without being a window itself; a
// window (or another map) chains to it.
class CMessageMap
{
public:
    // TRUE when the message was handled; result then holds the answer.
    virtual BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD msgMapId) = 0;

protected:
    // Protected and not virtual: a map cannot be deleted through a CMessageMap pointer, so whoever
    // chains to one does not own it by that pointer.
    ~CMessageMap() = default;
};

// Default handling of a reflected message nothing else handled: the control's
// default procedure sees the original message.
BOOL DefaultReflectionHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept;

// Sends a notification that a parent received back to the child it is about,
// as OCM__BASE + message. bHandled is FALSE when the message names no child.
LRESULT ReflectNotifications(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL& bHandled) noexcept;

}  // namespace ATL

// A message map: ProcessWindowMessage runs the entries of the map id asked for,
// in order, up to the first that handles the message. Map 0 is the object's
// own; ALT_MSG_MAP(n) begins map n.
#define BEGIN_MSG_MAP(theClass)                                                                        \
public:                                                                                                \
    _ATL_MSG_MAP_FUNCTION(ProcessWindowMessage, = 0)

// The head of a map's function, up to the entries of map 0; defaultId is
// "= 0" for the function that callers use.
#define _ATL_MSG_MAP_FUNCTION(name, defaultId)                                                         \
    BOOL name(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,                    \
              DWORD dwMsgMapID defaultId)                                                              \
    {                                                                                                  \
        BOOL bHandled = TRUE;                                                                          \
        (void)hWnd;                                                                                    \
        (void)uMsg;                                                                                    \
        (void)wParam;                                                                                  \
        (void)lParam;                                                                                  \
        (void)lResult;                                                                                 \
        (void)bHandled;                                                                                \
        switch (dwMsgMapID) {                                                                          \
        case 0:

// The leading break ends the map before it, so a message that map 0 leaves unhandled does not run
// on into map 1. msgMapID becomes a case label: it must be a constant, differ from the other ids
// in this function and not be 0, which BEGIN_MSG_MAP has taken.
#define ALT_MSG_MAP(msgMapID)                                                                          \
    break;                                                                                             \
    case msgMapID:

// An id without a map of its own reaches default and handles nothing. lResult may still hold the
// value of a handler that cleared bHandled, so a caller must go by the returned BOOL and not by
// lResult.
#define END_MSG_MAP()                                                                                  \
    break;                                                                                             \
    default:                                                                                           \
        break;                                                                                         \
        }                                                                                              \
        return FALSE;                                                                                  \
    }

// LRESULT func(UINT message, WPARAM, LPARAM, BOOL& bHandled)
#define MESSAGE_HANDLER(msg, func)                                                                     \
    if (uMsg == (msg)) {                                                                               \
        bHandled = TRUE;                                                                               \
        lResult = func(uMsg, wParam, lParam, bHandled);                                                \
        if (bHandled)                                                                                  \
            return TRUE;                                                                               \
    }

// Both ends belong to the range, and one unsigned comparison tests them. With 0x200 to 0x20E,
// message 0x205 gives 5 <= 14 and matches, while 0x1FF wraps round to 0xFFFFFFFF and does not.
// bHandled is set again for each handler, because an earlier one may have left it FALSE.
#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func)                                                 \
    if (uMsg - static_cast<UINT>(msgFirst) <= static_cast<UINT>((msgLast) - (msgFirst))) {             \
        bHandled = TRUE;                                                                               \
        lResult = func(uMsg, wParam, lParam, bHandled);                                                \
        if (bHandled)                                                                                  \
            return TRUE;                                                                               \
    }

// LRESULT func(WORD notifyCode, WORD id, HWND control, BOOL& bHandled)
#define COMMAND_HANDLER(id, cd, func)                                                                \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == (id) && HIWORD(wParam) == (cd)) {                      \
        bHandled = TRUE;                                                                               \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);      \
        if (bHandled)                                                                                  \
            return TRUE;                                                                               \
    }

// Matches whatever the notification code: a menu item sends 0, an accelerator 1 and a control its
// own codes. A handler for a control that sends several codes has to check the first argument, and
// the control handle is null for menus and accelerators. Put a COMMAND_HANDLER for the same id
// above this entry, or it is reached only when this handler clears bHandled.
#define COMMAND_ID_HANDLER(id, func)                                                                   \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == (id)) {                                                \
        bHandled = TRUE;                                                                               \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);      \
        if (bHandled)                                                                                  \
            return TRUE;                                                                               \
    }

// Works like the message range, on the command id: for 100 to 109, id 105 gives 5 <= 9 and
// matches, while 99 gives -1, which as a UINT is far above 9. The handler gets the id as its
// second argument and can subtract idFirst to find which command it was.
#define COMMAND_RANGE_HANDLER(idFirst, idLast, func)                                                   \
    if (uMsg == WM_COMMAND                                                                             \
        && static_cast<UINT>(LOWORD(wParam) - (idFirst)) <= static_cast<UINT>((idLast) - (idFirst))) {  \
        bHandled = TRUE;                                                                               \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);      \
        if (bHandled)                                                                                  \
            return TRUE;                                                                               \
    }

// LRESULT func(int id, NMHDR* header, BOOL& bHandled)
#define NOTIFY_HANDLER(id, cd, func)                                                                   \
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->idFrom == static_cast<UINT_PTR>(id)      \
        && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(cd)) {                          \
        bHandled = TRUE;                                                                               \
        lResult = func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled);          \
        if (bHandled)                                                                                  \
            return TRUE;                                                                               \
    }

// Takes the code from any control, whatever its id. The test for WM_NOTIFY must come first, since
// only then is lParam known to point to an NMHDR. Common-control codes are negative numbers kept
// in an unsigned field, hence the cast of cd.
#define NOTIFY_CODE_HANDLER(cd, func)                                                                  \
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(cd)) {         \
        bHandled = TRUE;                                                                               \
        lResult = func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled);          \
        if (bHandled)                                                                                  \
            return TRUE;                                                                               \
    }

// The qualified name calls that class's own function even where it is virtual, so a derived map
// can chain to its base without calling itself. It runs on the same object, normally with map 0.
// Entries above this line see a message before the base does; those below it get only what the
// base left unhandled.
#define CHAIN_MSG_MAP(theChainClass)                                                                   \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult))                      \
        return TRUE;

// Runs map msgMapID of the chained class in place of its map 0. If that class has no such map,
// nothing is handled and the next entry is tried.
#define CHAIN_MSG_MAP_ALT(theChainClass, msgMapID)                                                     \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID))            \
        return TRUE;

// For a separate object, such as a CMessageMap held by the window. The 0 is written out because
// CMessageMap declares no default map id. hWnd is still this window's handle, so the member
// handles the message on the window's behalf.
#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                                           \
    if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0))                 \
        return TRUE;

// Belongs in the parent's map, below the entries for notifications the parent handles itself, as
// an entry after it sees only what was not reflected. When the message names no child, bHandled
// comes back FALSE and the map goes on.
#define REFLECT_NOTIFICATIONS()                                                                        \
    {                                                                                                  \
        bHandled = TRUE;                                                                               \
        lResult = ::ATL::ReflectNotifications(hWnd, uMsg, wParam, lParam, bHandled);                   \
        if (bHandled)                                                                                  \
            return TRUE;                                                                               \
    }

// Belongs at the end of the child control's map: placed higher, it could answer a reflected
// message before the control's own entry for it is reached.
#define DEFAULT_REFLECTION_HANDLER()                                                                   \
    if (::ATL::DefaultReflectionHandler(hWnd, uMsg, wParam, lParam, lResult))                          \
        return TRUE;

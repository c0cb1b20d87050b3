#pragma once

#include "atl/AtlModule.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace WTL {

// Sees each message of a loop before it is translated and dispatched.
class CMessageFilter
{
public:
    // TRUE when the filter consumed the message.
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;

protected:
    ~CMessageFilter() = default;
};

// Runs when a loop's queue has run empty.
class CIdleHandler
{
public:
    virtual BOOL OnIdle() = 0;

protected:
    ~CIdleHandler() = default;
};

// The message loop of one thread, with its message filters and idle handlers.
class CMessageLoop
{
public:
    CMessageLoop() = default;
    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;
    virtual ~CMessageLoop() = default;

    BOOL AddMessageFilter(CMessageFilter* filter);
    BOOL RemoveMessageFilter(CMessageFilter* filter);
    BOOL AddIdleHandler(CIdleHandler* handler);
    BOOL RemoveIdleHandler(CIdleHandler* handler);
    // A periodic tick of a window starts no idle phase: one that ticks many
    // times a second would run the idle handlers at its rate while nothing
    // changes. A tick that changed something posts the window an ordinary
    // message (WM_NULL) to have them run.
    BOOL AddTickMessage(HWND window, UINT message);
    BOOL RemoveTickMessages(HWND window);

    // Runs until WM_QUIT and returns its wParam; kGetMessageFailed when
    // GetMessageW fails, which would otherwise fail again at once for ever.
    int Run();
    static constexpr int kGetMessageFailed = 2;

    // Offers the message to the filters, the most recently added first, up to
    // the first that consumes it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Calls every idle handler in the order they were added; FALSE: no idle work is left.
    virtual BOOL OnIdle(int idleCount);
    // Whether the message starts another idle phase once the queue is empty:
    // mouse moves, painting, the caret blink and the registered ticks do not.
    virtual BOOL IsIdleMessage(MSG* msg);

    MSG m_msg{};

protected:
    // GetMessageW with no filter; a test puts a failing one in its place.
    virtual BOOL GetNextMessage(MSG* msg);

private:
    std::vector<CMessageFilter*> m_aMsgFilter;
    std::vector<CIdleHandler*> m_aIdleHandler;
    std::vector<std::pair<HWND, UINT>> m_tickMessages;
};

// The application module: the module lock plus the table of message loops by thread.
class CAppModule : public ATL::CAtlModule
{
public:
    constexpr CAppModule() noexcept = default;

    // Records the main thread and starts an empty loop table; no object map or type library.
    HRESULT Init(void* objectMap, HINSTANCE instance, const GUID* libraryId = nullptr) noexcept;
    void Term() noexcept;

    // Registers the loop as the current thread's; FALSE when the thread has one already.
    BOOL AddMessageLoop(CMessageLoop* loop);
    BOOL RemoveMessageLoop();
    CMessageLoop* GetMessageLoop(DWORD threadId = ::GetCurrentThreadId()) const;

    DWORD m_dwMainThreadID = 0;

private:
    mutable SRWLOCK m_loopsLock = SRWLOCK_INIT;
    std::vector<std::pair<DWORD, CMessageLoop*>> m_loops;  // guarded by m_loopsLock
};

}  // namespace WTL

// The program's one application module (ATL::_pAtlModule points at it).
extern WTL::CAppModule _Module;

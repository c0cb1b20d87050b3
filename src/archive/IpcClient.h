#pragma once

#include "foundation/HandleOwner.h"
#include "foundation/Lock.h"

#include <windows.h>

#include <memory>
#include <string>

class CSimpleErr;

// Receives errors that are reported rather than thrown.
class CErrorSink
{
public:
    virtual void ReportError(const CSimpleErr& err) = 0;

protected:
    ~CErrorSink() = default;
};

// How long the channel waits for the server: for its window after a start,
// and for the announcement and completion of one request.
struct CIpcTimeLimits
{
    DWORD windowMs = 60000;
    DWORD callMs = 60000;
};

// The server a request goes to: its window, its process and the number of
// the start it belongs to (plug-in ids are valid within one start only).
struct CServerRef
{
    HWND window = nullptr;
    DWORD processId = 0;
    UINT start = 0;
};

// The channel to the plug-in server "Vantorel.exe": starts it on demand,
// finds its window and announces requests. Owned through a shared pointer;
// the last owner's release stops the server.
class CIpcClient
{
public:
    CIpcClient(const std::wstring& exePath, const std::wstring& arguments);
    ~CIpcClient();
    CIpcClient(const CIpcClient&) = delete;
    CIpcClient& operator=(const CIpcClient&) = delete;

    // True when a live server window is known on return; starts the server
    // (IDS_FAILED_CREATE_PROCESS when that fails) and waits for its window
    // otherwise. A server that ends first fails at once; one without a window
    // in time is ended.
    bool EnsureServer();
    // EnsureServer, then the server it found; IDS_FAILED_FIND_SERVER_WINDOW
    // when there is none.
    CServerRef GetServer();
    // Announces the request mapping (its value in the server) to the server of
    // ref: IDS_FAILED_FIND_SERVER_WINDOW when that window is no longer the
    // known one, IDS_FAILED_CALL_SERVER_FUNCTION when the server refuses, dies
    // or does not answer in time.
    void Call(const CServerRef& ref, UINT32 requestInServer);
    // Ends and forgets the server of a start whose request ran out of time
    // (it cannot be asked to close, and might write into this process later)
    // or found it dead.
    void EndServer(UINT start);
    // Asks a live server to close and forgets its window.
    void Stop();
    bool IsSameServer(const CIpcClient& other) const;

    std::wstring GetExePath() const;
    std::wstring GetArguments() const;
    DWORD GetServerProcessId() const;
    UINT GetStartCount() const;
    CIpcTimeLimits GetTimeLimits() const;
    void SetTimeLimits(const CIpcTimeLimits& limits);

private:
    bool WaitForWindow();
    void ForgetProcess(bool end);

    // Lock order: this lock is never held while another client's is taken.
    mutable CAutoCriticalSection m_lock;
    // Guarded by m_lock.
    std::wstring m_exePath;
    std::wstring m_arguments;
    CHandleOwner m_process;
    DWORD m_processId = 0;
    DWORD m_threadId = 0;
    HWND m_window = nullptr;
    UINT m_startCount = 0;
    CIpcTimeLimits m_limits;
};

// The server's full path in folder (the program's own when empty), or an empty
// text after reporting IDS_PATH_NOT_FOUND to the sink when the file is
// missing.
std::wstring GetPlugInServerPath(CErrorSink* sink, const std::wstring& folder = {});
// A channel to the server in folder, or null when its file is missing.
std::shared_ptr<CIpcClient> CreateIpcClient(CErrorSink* sink, const std::wstring& folder = {});

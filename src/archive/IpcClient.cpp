/*
 * Starts a helper process on demand, finds a window of its main thread and sends it requests as
 * window messages. EnsureServer reuses or starts the process, GetServer describes it in a
 * CServerRef, and Call sends only while that reference matches the stored window and start number.
 * The number grows with each successful process start, so Call refuses a reference to an earlier
 * start and EndServer ignores it. The stored state is guarded by m_lock, which Call releases
 * before it waits for an answer.
 */
#include "archive/IpcClient.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "foundation/Process.h"
#include "resources/strings/archive.h"
#include "uikit/windows/WindowUtil.h"

#include <shlwapi.h>

#include <cwchar>
#include <vector>

namespace {

constexpr wchar_t kServerFileName[] = L"Vantorel.exe";
constexpr DWORD kWindowPollMs = 200;
constexpr DWORD kEndWaitMs = 5000;

using CLock = CAutoLock<CAutoCriticalSection>;

// The system gives a thread with windows an input-method window of its own,
// which may be listed first: a request sent there is taken and never done.
bool IsSystemWindow(HWND window)
{
    // If the class name cannot be read the buffer stays empty, and the window counts as the
    // server's.
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    return std::wcscmp(name, L"IME") == 0 || std::wcscmp(name, L"MSCTFIME UI") == 0;
}

HWND FirstServerWindow(const std::vector<HWND>& windows)
{
    for (const HWND window : windows) {
        if (!IsSystemWindow(window))
            return window;
    }
    return nullptr;
}

}  // namespace

CIpcClient::CIpcClient(const std::wstring& exePath, const std::wstring& arguments)
    : m_exePath(exePath), m_arguments(arguments)
{
}

CIpcClient::~CIpcClient()
{
    Stop();
}

bool CIpcClient::EnsureServer()
{
    // Held through the start and the wait for the window, so a second caller waits here and then
    // finds that window instead of starting another server.
    CLock lock(m_lock);
    // The window of a server that died may outlive it for a moment.
    if (m_window && ::IsWindow(m_window) && ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT)
        return true;
    m_window = nullptr;
    // Only the old handle and ids are dropped, nothing is terminated: a server asked to close by
    // Stop may still be finishing.
    ForgetProcess(false);
    PROCESS_INFORMATION info{};
    const HRESULT hr = StartProcess(info, m_exePath, m_arguments, L"", nullptr);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_CREATE_PROCESS, hr, m_exePath);
    // The process handle is kept to notice the server's end and to terminate it. The thread handle
    // is not needed, because windows are searched by thread id.
    m_process.Reset(info.hProcess);
    ::CloseHandle(info.hThread);
    m_processId = info.dwProcessId;
    m_threadId = info.dwThreadId;
    // Counted before the window is found, so a start that times out uses up its number too: if
    // start 1 shows no window, the next one is 2.
    ++m_startCount;
    return WaitForWindow();
}

// Runs under the lock EnsureServer holds. Each round searches the thread's windows and then waits
// on the process handle, which serves both as the pause between searches and as the check for an
// early end.
bool CIpcClient::WaitForWindow()
{
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        CWindowCollector collector;
        collector.m_visibleOnly = false;
        collector.CollectThreadWindows(m_threadId);
        if (const HWND window = FirstServerWindow(collector.m_windows)) {
            m_window = window;
            return true;
        }
        // Checked after a search, so even a limit of 0 allows one look. With 60000 ms and pauses
        // of 200 ms there are about 300 rounds.
        if (::GetTickCount64() - start > m_limits.windowMs) {
            ForgetProcess(true);
            return false;
        }
        // A server that ends before it shows a window fails the search at once.
        if (::WaitForSingleObject(m_process.Get(), kWindowPollMs) != WAIT_TIMEOUT) {
            ForgetProcess(false);
            return false;
        }
    }
}

void CIpcClient::ForgetProcess(bool end)
{
    // Ended and waited for, so no server is left beside the next one.
    if (end && m_process.Get() && ::TerminateProcess(m_process.Get(), ERROR_TIMEOUT))
        ::WaitForSingleObject(m_process.Get(), kEndWaitMs);
    m_process.Close();
    m_processId = 0;
    m_threadId = 0;
}

CServerRef CIpcClient::GetServer()
{
    if (!EnsureServer())
        throw my::CException(IDS_FAILED_FIND_SERVER_WINDOW);
    CLock lock(m_lock);
    return CServerRef{m_window, m_processId, m_startCount};
}

void CIpcClient::Call(const CServerRef& ref, UINT32 requestInServer)
{
    DWORD callMs = 0;
    {
        CLock lock(m_lock);
        // The system can reuse a window handle, so the start number has to match as well.
        if (!m_window || m_window != ref.window || m_startCount != ref.start)
            throw my::CException(IDS_FAILED_FIND_SERVER_WINDOW);
        // Copied out so that the message is sent without the lock; otherwise a slow server would
        // block Stop, EndServer and the getters for the whole wait.
        callMs = m_limits.callMs;
    }
    DWORD_PTR answer = 0;
    // A server that cannot take the message is of no further use: gone, or
    // stuck and so deaf to WM_CLOSE.
    if (!::SendMessageTimeoutW(ref.window, WM_USER, 0, static_cast<LPARAM>(requestInServer), SMTO_NORMAL, callMs,
                               &answer)) {
        EndServer(ref.start);
        throw my::CException(IDS_FAILED_CALL_SERVER_FUNCTION);
    }
    // The server did answer here, so it is left running and only this request fails.
    if (answer != 0)
        throw my::CException(IDS_FAILED_CALL_SERVER_FUNCTION);
}

void CIpcClient::EndServer(UINT start)
{
    CLock lock(m_lock);
    // A late failure must not end a newer server: with start 3 passed in and a count of 4, nothing
    // happens.
    if (start != m_startCount)
        return;
    m_window = nullptr;
    ForgetProcess(true);
}

void CIpcClient::Stop()
{
    CLock lock(m_lock);
    // Posted rather than sent, so Stop does not wait for the server. The process handle and ids
    // stay until ForgetProcess runs.
    if (m_window && ::IsWindow(m_window))
        ::PostMessageW(m_window, WM_CLOSE, 0, 0);
    m_window = nullptr;
}

bool CIpcClient::IsSameServer(const CIpcClient& other) const
{
    if (&other == this)
        return true;
    // One lock at a time: two clients compared both ways cannot deadlock.
    const std::wstring otherPath = other.GetExePath();
    const std::wstring otherArguments = other.GetArguments();
    return GetExePath() == otherPath && GetArguments() == otherArguments;
}

std::wstring CIpcClient::GetExePath() const
{
    CLock lock(m_lock);
    return m_exePath;
}

std::wstring CIpcClient::GetArguments() const
{
    CLock lock(m_lock);
    return m_arguments;
}

DWORD CIpcClient::GetServerProcessId() const
{
    CLock lock(m_lock);
    return m_processId;
}

UINT CIpcClient::GetStartCount() const
{
    CLock lock(m_lock);
    return m_startCount;
}

CIpcTimeLimits CIpcClient::GetTimeLimits() const
{
    CLock lock(m_lock);
    return m_limits;
}

void CIpcClient::SetTimeLimits(const CIpcTimeLimits& limits)
{
    CLock lock(m_lock);
    m_limits = limits;
}

std::wstring GetPlugInServerPath(CErrorSink* sink, const std::wstring& folder)
{
    std::wstring path = folder;
    std::wstring name;
    // Only the folder part of the program's path is wanted; the file name is split off and not
    // used.
    if (path.empty() && GetExePathFromCommandLine(path))
        SplitFileName(path, name);
    AppendBackslash(path, kServerFileName);
    if (::PathFileExistsW(path.c_str()))
        return path;
    if (sink)
        sink->ReportError(CSimpleErr(IDS_PATH_NOT_FOUND, path));
    return L"";
}

std::shared_ptr<CIpcClient> CreateIpcClient(CErrorSink* sink, const std::wstring& folder)
{
    const std::wstring path = GetPlugInServerPath(sink, folder);
    if (path.empty())
        return nullptr;
    // Process 4120 passes "/PID:4120". Clients made here within one process share this text, so
    // IsSameServer tells them apart by path alone.
    return std::make_shared<CIpcClient>(path, L"/PID:" + ToDecString(::GetCurrentProcessId()));
}

/*
 * Passes handles between this process and the server. OpenServerProcess obtains the process handle
 * that CRemoteHandle needs to place a copy there and later close it, and HandleToDword narrows a
 * handle value for a 32-bit record field. GetProcessLoad separately samples a process's memory and
 * handle use.
 */
#include "archive/IpcHandles.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Lock.h"
#include "resources/strings/archive.h"

#include <psapi.h>

void CRemoteHandle::Duplicate(HANDLE targetProcess, HANDLE handle)
{
    Close();
    HANDLE value = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), handle, targetProcess, &value, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throw my::CException(IDS_FAILED_DUPLICATE_HANDLE, LastErrorHresult());
    // Set only after success: since Close emptied the object first, a throw above leaves nothing
    // to close.
    m_process = targetProcess;
    m_value = value;
}

void CRemoteHandle::Close()
{
    if (!m_value)
        return;
    // Moved here and closed: Wine leaves the copy open when no target process
    // is given.
    HANDLE local = nullptr;
    if (::DuplicateHandle(m_process, m_value, ::GetCurrentProcess(), &local, 0, FALSE,
                          DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS))
        ::CloseHandle(local);
    m_value = nullptr;
    m_process = nullptr;
}

void OpenServerProcess(HANDLE& handle, DWORD processId)
{
    // The old value is closed, so the caller must pass null or a handle it owns.
    CloseHandleIf(handle);
    handle = ::OpenProcess(READ_CONTROL | PROCESS_DUP_HANDLE | SYNCHRONIZE, FALSE, processId);
    if (!handle)
        throw my::CException(IDS_FAILED_OPEN_PROCESS, LastErrorHresult(), ToDecString(processId));
}

DWORD HandleToDword(HANDLE handle)
{
    const auto value = reinterpret_cast<ULONG_PTR>(handle);
    // 0x1A4 passes, while 0x100000000 is one above MAXDWORD and throws rather than losing its
    // upper bits.
    if (value > MAXDWORD)
        ThrowCastError(L"UINT_PTR", L"DWORD", ULongLongToWString(value));
    return static_cast<DWORD>(value);
}

CProcessLoad GetProcessLoad(HANDLE process)
{
    CProcessLoad load;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (::K32GetProcessMemoryInfo(process, &counters, sizeof(counters)))
        load.workingSet = counters.WorkingSetSize;
    // The two queries are independent: if one fails, the other value is still filled in.
    DWORD count = 0;
    if (::GetProcessHandleCount(process, &count))
        load.handleCount = count;
    return load;
}

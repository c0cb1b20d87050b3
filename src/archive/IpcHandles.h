#pragma once

#include <windows.h>

// A handle of ours duplicated into another process, closed there again when
// the object goes. The process handle is borrowed and must outlive it.
class CRemoteHandle
{
public:
    CRemoteHandle() = default;
    ~CRemoteHandle() { Close(); }
    CRemoteHandle(const CRemoteHandle&) = delete;
    CRemoteHandle& operator=(const CRemoteHandle&) = delete;

    // Same access, not inheritable. Throws IDS_FAILED_DUPLICATE_HANDLE.
    void Duplicate(HANDLE targetProcess, HANDLE handle);
    // Closes the copy in the other process; the result is not checked (the
    // process may be gone). The process handle needs PROCESS_DUP_HANDLE.
    void Close();
    HANDLE Get() const { return m_value; }

private:
    HANDLE m_process = nullptr;
    HANDLE m_value = nullptr;
};

// Closes handle when set, then opens the server process for duplicating
// handles and for waiting on its end. Throws IDS_FAILED_OPEN_PROCESS.
void OpenServerProcess(HANDLE& handle, DWORD processId);

// The handle's value as the 32 bits a record carries; IDS_CAST_ERROR when it
// does not fit.
DWORD HandleToDword(HANDLE handle);
// A 32-bit handle field as a handle of this process.
inline HANDLE DwordToHandle(DWORD value)
{
    return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(value));
}

// Working-set size and handle count of a process, each 0 when its query
// fails.
struct CProcessLoad
{
    SIZE_T workingSet = 0;
    DWORD handleCount = 0;
};
CProcessLoad GetProcessLoad(HANDLE process);

#pragma once

#include "atl/AtlSync.h"

#include <windows.h>

namespace ATL {

// A few bytes of executable code that call a procedure with an object in
// place of the window handle, so that each window reaches its own object
// without a lookup.
class CWndProcThunk
{
public:
    CWndProcThunk() noexcept = default;
    CWndProcThunk(const CWndProcThunk&) = delete;
    CWndProcThunk& operator=(const CWndProcThunk&) = delete;
    ~CWndProcThunk();

    // Allocates the code on first use; false (and nothing changed) when memory runs out.
    bool Allocate() noexcept;
    // Points the code at the procedure and the object; Allocate must have succeeded.
    void Init(void* procedure, void* object) noexcept;
    WNDPROC GetWNDPROC() const noexcept;
    DLGPROC GetDLGPROC() const noexcept;
    // Hands the code over to a window that may still call it after its object
    // is gone: it then forwards to the given procedure (a dialog's answers
    // FALSE, the default handling) and frees itself with the window.
    void DetachWindow(HWND window, WNDPROC next) noexcept;
    // Makes the code the window's procedure, calling procedure with object;
    // the previous procedure, null on failure (ERROR_OUTOFMEMORY when the
    // code could not be allocated).
    WNDPROC Subclass(HWND window, void* procedure, void* object) noexcept;
    // Gives the window previous back when the code is still its procedure;
    // else, with force, detaches the code; false when it did neither.
    bool Unsubclass(HWND window, WNDPROC previous, BOOL force) noexcept;
    void DetachDialog(HWND window) noexcept;

private:
    void* m_code = nullptr;
};

// Hands the object being created to the window or dialog procedure that sees
// the new window's first message, on the creating thread.
class CAtlWinModule
{
public:
    CAtlWinModule() noexcept : m_hrInit(m_csWindowCreate.Init()) {}

    void AddCreateWndData(void* object);
    // The object most recently added on this thread, removed; null when none.
    void* ExtractCreateWndData() noexcept;
    // Drops the object when no window took it (the creation failed early).
    void CancelCreateWndData(void* object) noexcept;

    // Held by the menu bar while one of its menus is open. Creation data is
    // per thread, so Create never enters it: a thread that makes a window
    // never waits for an open menu.
    CComAutoDeleteCriticalSection m_csWindowCreate;
    HRESULT m_hrInit;  // of m_csWindowCreate
};

extern CAtlWinModule _AtlWinModule;

}  // namespace ATL

/*
 * Ties a kernel handle to a scope, with null alone meaning empty; INVALID_HANDLE_VALUE counts as a
 * handle here.
 */
#pragma once

#include <windows.h>

// Owns one kernel handle (null when none) and closes it on destruction.
class CHandleOwner
{
public:
    CHandleOwner() = default;
    explicit CHandleOwner(HANDLE handle) : m_handle(handle) {}
    ~CHandleOwner() { Close(); }
    CHandleOwner(const CHandleOwner&) = delete;
    CHandleOwner& operator=(const CHandleOwner&) = delete;

    HANDLE Get() const { return m_handle; }
    // For functions that fill in a handle. Assigning through it closes nothing, so a handle
    // already held must be closed first.
    HANDLE& Ref() { return m_handle; }
    void Reset(HANDLE handle)
    {
        Close();
        m_handle = handle;
    }
    // The caller must close the returned handle.
    HANDLE Detach()
    {
        const HANDLE handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    void Close()
    {
        if (m_handle)
            ::CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

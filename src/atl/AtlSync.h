#pragma once

#include <windows.h>

namespace ATL {

// A critical section the owner initialises and deletes explicitly.
class CComCriticalSection
{
public:
    CComCriticalSection() noexcept = default;
    CComCriticalSection(const CComCriticalSection&) = delete;
    CComCriticalSection& operator=(const CComCriticalSection&) = delete;

    // The HRESULT of the Win32 error when the section cannot be created.
    HRESULT Init() noexcept;
    HRESULT Lock() noexcept;
    HRESULT Unlock() noexcept;
    HRESULT Term() noexcept;

    CRITICAL_SECTION m_sec{};
};

// Deletes itself on destruction when Init succeeded; Term twice is harmless.
class CComAutoDeleteCriticalSection : public CComCriticalSection
{
public:
    CComAutoDeleteCriticalSection() noexcept = default;
    ~CComAutoDeleteCriticalSection() { Term(); }

    HRESULT Init() noexcept;
    HRESULT Term() noexcept;

private:
    bool m_initialized = false;
};

// Stands in for a critical section where one thread owns the object.
class CComFakeCriticalSection
{
public:
    HRESULT Init() noexcept { return S_OK; }
    HRESULT Lock() noexcept { return S_OK; }
    HRESULT Unlock() noexcept { return S_OK; }
    HRESULT Term() noexcept { return S_OK; }
};

}  // namespace ATL

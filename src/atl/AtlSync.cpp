/*
 * Wraps a Win32 critical section in HRESULT calls; the auto-delete class adds a flag so that a
 * repeated Init or Term does nothing.
 */
#include "atl/AtlSync.h"

namespace ATL {

HRESULT CComCriticalSection::Init() noexcept
{
    if (::InitializeCriticalSectionEx(&m_sec, 0, 0))
        return S_OK;
    const DWORD error = ::GetLastError();
    // HRESULT_FROM_WIN32(0) is S_OK, so a failure that left no error code would otherwise pass for
    // success.
    return error == ERROR_SUCCESS ? E_OUTOFMEMORY : HRESULT_FROM_WIN32(error);
}

HRESULT CComCriticalSection::Lock() noexcept
{
    ::EnterCriticalSection(&m_sec);
    return S_OK;
}

HRESULT CComCriticalSection::Unlock() noexcept
{
    ::LeaveCriticalSection(&m_sec);
    return S_OK;
}

HRESULT CComCriticalSection::Term() noexcept
{
    ::DeleteCriticalSection(&m_sec);
    return S_OK;
}

HRESULT CComAutoDeleteCriticalSection::Init() noexcept
{
    if (m_initialized)
        return S_OK;
    const HRESULT hr = CComCriticalSection::Init();
    m_initialized = SUCCEEDED(hr);
    return hr;
}

HRESULT CComAutoDeleteCriticalSection::Term() noexcept
{
    if (!m_initialized)
        return S_OK;
    // Cleared so that the destructor's Term skips a section already deleted.
    m_initialized = false;
    return CComCriticalSection::Term();
}

}  // namespace ATL

#pragma once

#include <windows.h>

#include <exception>

namespace ATL {

// The exception this layer throws: a failed HRESULT and nothing else.
class CAtlException
{
public:
    explicit CAtlException(HRESULT hr = E_FAIL) noexcept : m_hr(hr) {}
    operator HRESULT() const noexcept { return m_hr; }

    HRESULT m_hr;
};

[[noreturn]] void AtlThrow(HRESULT hr);
// Throws the calling thread's last Win32 error as an HRESULT (E_FAIL when it is 0).
[[noreturn]] void AtlThrowLastWin32();

// Window procedures, dialog procedures and COM methods catch every exception
// at their edge and hand it to one handler; its result is what a COM method
// answers. The error model installs its own handler at start-up.
using AtlCaughtExceptionHandler = HRESULT (*)(std::exception_ptr caught) noexcept;

// Installs a handler and returns the previous one; null restores the default.
AtlCaughtExceptionHandler AtlSetCaughtExceptionHandler(AtlCaughtExceptionHandler handler) noexcept;
HRESULT AtlHandleCaughtException(std::exception_ptr caught) noexcept;
// The default handler: a CAtlException gives its HRESULT, a failed allocation
// E_OUTOFMEMORY, anything else E_FAIL.
HRESULT AtlHResultFromException(std::exception_ptr caught) noexcept;

// Runs the body of a COM method; an exception becomes the handler's HRESULT.
template <class Body>
HRESULT AtlGuardComMethod(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return AtlHandleCaughtException(std::current_exception());
    }
}

}  // namespace ATL

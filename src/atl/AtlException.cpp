/*
 * Converts between thrown errors and HRESULTs: the throwing functions raise CAtlException, and a
 * caught exception goes through one shared handler that turns it back into a code. The handler is
 * atomic, so it can be swapped while other threads use it.
 */
#include "atl/AtlException.h"

#include <atomic>
#include <new>

namespace ATL {

namespace {

std::atomic<AtlCaughtExceptionHandler> g_handler{&AtlHResultFromException};

}  // namespace

void AtlThrow(HRESULT hr)
{
    throw CAtlException(hr);
}

void AtlThrowLastWin32()
{
    const DWORD error = ::GetLastError();
    AtlThrow(error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error));
}

AtlCaughtExceptionHandler AtlSetCaughtExceptionHandler(AtlCaughtExceptionHandler handler) noexcept
{
    return g_handler.exchange(handler ? handler : &AtlHResultFromException);
}

HRESULT AtlHandleCaughtException(std::exception_ptr caught) noexcept
{
    return g_handler.load()(caught);
}

HRESULT AtlHResultFromException(std::exception_ptr caught) noexcept
{
    try {
        std::rethrow_exception(caught);
    } catch (const CAtlException& e) {
        // A CAtlException can carry a success code such as S_OK; E_FAIL replaces it.
        return FAILED(e.m_hr) ? e.m_hr : E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace ATL

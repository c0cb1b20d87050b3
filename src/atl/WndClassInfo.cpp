/*
 * Registers a window class on first use and gives back the stored atom afterwards. The class is
 * either built from m_wc or made as a superclass of an existing one named by m_lpszOrigName, whose
 * window procedure is kept in pWndProc for the caller. A lock shared by all class records covers
 * the whole of Register.
 */
#include "atl/AtlWinClass.h"

#include "atl/AtlModule.h"

#include <cwchar>

namespace ATL {

namespace {

// Registration happens once per class, whichever thread asks first.
SRWLOCK g_registerLock = SRWLOCK_INIT;

class CRegisterLock
{
public:
    CRegisterLock() noexcept { ::AcquireSRWLockExclusive(&g_registerLock); }
    ~CRegisterLock() { ::ReleaseSRWLockExclusive(&g_registerLock); }
    CRegisterLock(const CRegisterLock&) = delete;
    CRegisterLock& operator=(const CRegisterLock&) = delete;
};

}  // namespace

ATOM CWndClassInfo::Register(WNDPROC* superWindowProc) noexcept
{
    CRegisterLock hold;
    if (!m_atom) {
        const HINSTANCE module = _AtlBaseModule.GetModuleInstance();
        WNDCLASSEXW wc = m_wc;
        if (m_lpszOrigName) {
            WNDCLASSEXW original{};
            original.cbSize = sizeof original;
            // System classes are looked up first, then those of this module.
            if (!::GetClassInfoExW(nullptr, m_lpszOrigName, &original)
                && !::GetClassInfoExW(module, m_lpszOrigName, &original))
                return 0;
            pWndProc = original.lpfnWndProc;
            // The copy keeps the original's extra bytes, style and cursor; only procedure, name
            // and instance are replaced.
            wc = original;
            wc.lpfnWndProc = m_wc.lpfnWndProc;
            wc.lpszClassName = m_wc.lpszClassName;
        } else {
            const HINSTANCE cursorModule = m_bSystemCursor ? nullptr : _AtlBaseModule.GetResourceInstance();
            wc.hCursor = ::LoadCursorW(cursorModule, m_lpszCursorID);
        }
        wc.hInstance = module;
        if (!wc.lpszClassName) {
            // The object's address makes the name distinct from those of other live records.
            std::swprintf(m_szAutoName, sizeof m_szAutoName / sizeof m_szAutoName[0], L"ATL:%p",
                          static_cast<void*>(this));
            wc.lpszClassName = m_szAutoName;
        }
        // A failure leaves m_atom at 0, so the next call tries again.
        m_atom = ::RegisterClassExW(&wc);
        if (!m_atom)
            return 0;
    }
    // Done on later calls too, as each caller needs the original procedure; without an original
    // class the pointer is not touched.
    if (m_lpszOrigName)
        *superWindowProc = pWndProc;
    return m_atom;
}

}  // namespace ATL

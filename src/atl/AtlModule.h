#pragma once

#include <windows.h>

namespace ATL {

// The module's lock count: every live CComObject holds one lock.
class CAtlModule
{
public:
    constexpr CAtlModule() noexcept = default;
    CAtlModule(const CAtlModule&) = delete;
    CAtlModule& operator=(const CAtlModule&) = delete;

    LONG Lock() noexcept { return ::InterlockedIncrement(&m_nLockCnt); }
    LONG Unlock() noexcept { return ::InterlockedDecrement(&m_nLockCnt); }
    LONG GetLockCount() const noexcept { return m_nLockCnt; }

protected:
    LONG m_nLockCnt = 0;
};

// The program's one module object (the application module, _Module), defined
// by this library so that every program, test programs included, has it.
extern CAtlModule* const _pAtlModule;

// The instance the program runs as and the one its resources are loaded from.
class CAtlBaseModule
{
public:
    HINSTANCE GetModuleInstance() const noexcept;
    HINSTANCE GetResourceInstance() const noexcept;
    void SetResourceInstance(HINSTANCE instance) noexcept { m_hInstResource = instance; }

private:
    HINSTANCE m_hInstResource = nullptr;  // null: the module itself
};

extern CAtlBaseModule _AtlBaseModule;

}  // namespace ATL

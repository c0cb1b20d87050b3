#include "atl/AtlModule.h"

// The linker's symbol for the start of this module's image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace ATL {

CAtlBaseModule _AtlBaseModule;

HINSTANCE CAtlBaseModule::GetModuleInstance() const noexcept
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

HINSTANCE CAtlBaseModule::GetResourceInstance() const noexcept
{
    return m_hInstResource ? m_hInstResource : GetModuleInstance();
}

}  // namespace ATL

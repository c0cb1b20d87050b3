/*
 * Finds, measures, loads and locks a resource of the resource module, and throws an exception
 * naming its type and name when a step fails. The functions before LoadResourceData prepare the
 * error code and the texts for that exception.
 */
#include "uikit/drawing/ResourceData.h"

#include "atl/AtlModule.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "resources/strings/foundation.h"

namespace {

// A code above 0 becomes a Win32 HRESULT; 0 and negative values stay.
HRESULT LastErrorAsHresult()
{
    const LONG code = static_cast<LONG>(::GetLastError());
    // For example, 1812 (resource data not found) becomes 0x80070714.
    return code > 0 ? HRESULT_FROM_WIN32(static_cast<DWORD>(code)) : code;
}

[[noreturn]] void ThrowResourceError(UINT id, const wchar_t* name, const wchar_t* type)
{
    // Taken first, because building the texts below may call functions that change the last error.
    const HRESULT hr = LastErrorAsHresult();
    const std::wstring typeText = ResourceNameText(type);
    const std::wstring nameText = ResourceNameText(name);
    throw my::CException(id, hr, typeText, nameText);
}

}  // namespace

std::wstring ResourceNameText(const wchar_t* name)
{
    // An integer identifier is a small number in a pointer's place and must not be read as a
    // string: MAKEINTRESOURCEW(101) gives "#101".
    if (IS_INTRESOURCE(name))
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

const void* LoadResourceData(const wchar_t* name, const wchar_t* type, DWORD* size)
{
    if (size)
        *size = 0;
    const HINSTANCE module = ATL::_AtlBaseModule.GetResourceInstance();
    const HRSRC resource = ::FindResourceW(module, name, type);
    if (!resource)
        ThrowResourceError(IDS_RESOURCE_DATA_MISSING, name, type);
    if (size) {
        *size = ::SizeofResource(module, resource);
        // SizeofResource reports failure as 0 too, so both cases end here. Callers that pass no
        // size skip this check.
        if (*size == 0)
            ThrowResourceError(IDS_FAILED_GET_RESOURCE_DATA_SIZE, name, type);
    }
    const HGLOBAL loaded = ::LoadResource(module, resource);
    if (!loaded)
        ThrowResourceError(IDS_FAILED_LOAD_RESOURCE_DATA, name, type);
    const void* data = ::LockResource(loaded);
    if (!data)
        ThrowResourceAddressError(ResourceNameText(type), ResourceNameText(name));
    return data;
}

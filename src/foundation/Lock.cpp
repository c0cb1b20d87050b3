/*
 * Sets up and tears down critical sections, and creates and closes event handles through
 * references that are null whenever nothing is held.
 */
#include "foundation/Lock.h"

#include "atl/AtlException.h"
#include "foundation/Exception.h"
#include "foundation/LastError.h"
#include "resources/strings/foundation.h"

CAutoCriticalSection::CAutoCriticalSection(const wchar_t* name)
{
    const HRESULT hr = Init();
    // A throw from here skips this class's destructor, so Term is not called for a section whose
    // Init failed.
    if (FAILED(hr))
        ATL::AtlThrow(hr);
    if (name)
        m_name = name;
}

CAutoCriticalSection::~CAutoCriticalSection()
{
    Term();
}

CAutoCriticalSection& GetAppCriticalSection()
{
    // A local static is built once even when several threads arrive together.
    static CAutoCriticalSection section(L"AppInfo");
    return section;
}

HANDLE CreateEventNoThrow(HANDLE& handle)
{
    // The old handle is gone even if the creation then fails.
    CloseHandleIf(handle);
    handle = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return handle;
}

void CreateEventChecked(HANDLE& handle)
{
    if (CreateEventNoThrow(handle))
        return;
    throw my::CException(IDS_FAILED_CREATE_EVENT, LastErrorOrFail());
}

void CloseHandleIf(HANDLE& handle)
{
    if (handle) {
        ::CloseHandle(handle);
        handle = nullptr;
    }
}

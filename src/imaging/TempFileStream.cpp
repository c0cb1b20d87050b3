#include "imaging/TempFileStream.h"

#include "foundation/Exception.h"
#include "foundation/LastError.h"
#include "imaging/HandleStream.h"
#include "resources/strings/foundation.h"

namespace {

// The file is opened for deletion on close: no name is left behind when a
// stream leaks or the program is ended.
SharedFile CreateTempFile()
{
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (::GetTempPathW(MAX_PATH + 1, folder) == 0 || ::GetTempFileNameW(folder, L"ftv", 0, name) == 0)
        throw my::CException(IDS_FAILED_CREATE_FILE, LastErrorOrFail(), folder);
    const HANDLE file = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, TRUNCATE_EXISTING,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const HRESULT hr = LastErrorOrFail();
        ::DeleteFileW(name);
        throw my::CException(IDS_FAILED_CREATE_FILE, hr, name);
    }
    return std::make_shared<CHandleOwner>(file);
}

}  // namespace

void CreateTempFileStream(ATL::CComPtr<IStream>& out)
{
    CreateHandleStream(out, CreateTempFile(), true);
}

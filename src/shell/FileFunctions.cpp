#include "shell/FileFunctions.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"

#include <windows.h>
#include <shlobj.h>

namespace {

const UINT kErrCreateFolder = 53908;

bool IsExistingFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

DWORD CreateFolderTree(const std::wstring& path)
{
    if (IsDriveRoot(path))
        return IsExistingFolder(path) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    const DWORD code = static_cast<DWORD>(::SHCreateDirectory(nullptr, path.c_str()));
    // A file of that name is a failure: nothing can be put in it.
    if (code == ERROR_ALREADY_EXISTS && IsExistingFolder(path))
        return ERROR_SUCCESS;
    return code;
}

}  // namespace

void CreateDirectoryOrThrow(const std::wstring& path)
{
    const DWORD code = CreateFolderTree(path);
    if (code != ERROR_SUCCESS)
        ThrowErrorHr(kErrCreateFolder, HRESULT_FROM_WIN32(code), path);
}

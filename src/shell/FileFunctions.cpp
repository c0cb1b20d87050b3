/*
 * Wraps a few file system operations so that a failed call becomes an exception with a message id,
 * an HRESULT and the path. Folder creation works with Win32 codes and converts them at the throw,
 * while deleting and creating files take the error from LastFailure right after the failing call.
 * IsExistingFolder and RemoveFileSpec report through their return value instead.
 */
#include "shell/FileFunctions.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"
#include "shell/LastFailure.h"

#include <windows.h>
#include <shlobj.h>

namespace {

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

bool IsExistingFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled
    // out separately.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void CreateDirectoryOrThrow(const std::wstring& path)
{
    const DWORD code = CreateFolderTree(path);
    if (code != ERROR_SUCCESS)
        ThrowErrorHr(IDS_FAILED_CREATE_FOLDER, HRESULT_FROM_WIN32(code), path);
}

void DeleteFileOrThrow(const std::wstring& path)
{
    if (!::DeleteFileW(path.c_str()))
        ThrowErrorHr(IDS_FAILED_DELETE_FILE, LastFailure(), path);
}

void CreateNewEmptyFile(const std::wstring& path)
{
    // CREATE_NEW makes the existence test and the creation one step, so an existing file is not
    // truncated.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowErrorHr(IDS_FAILED_CREATE_FILE, LastFailure(), path);
    ::CloseHandle(file);
}

bool RemoveFileSpec(std::wstring& path)
{
    if (path.empty())
        return false;
    const size_t separator = path.find_last_of(L"\\/");
    // "C:\a\b.txt" becomes "C:\a\"; a second call changes nothing, because the text already ends
    // in a separator.
    path.resize(separator == std::wstring::npos ? 0 : separator + 1);
    return true;
}

/*
 * Opens files through ShellExecuteW and turns its failure results into an exception with a Win32
 * HRESULT. ShellExecuteOpen first looks at one replaceable function kept for the whole process and
 * calls the shell only while that is empty. Selecting an item in its folder takes the same route,
 * with Explorer as the file to open, so a replacement sees those calls too.
 */
#include "foundation/ShellExecute.h"

#include "foundation/Exception.h"
#include "resources/strings/foundation.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <utility>

namespace {

struct ShellError
{
    INT_PTR result;
    DWORD win32Error;
};

// ShellExecuteW's results up to 32 and the Win32 errors they stand for.
constexpr ShellError kShellErrors[] = {
    {0, ERROR_OUTOFMEMORY},
    {SE_ERR_OOM, ERROR_OUTOFMEMORY},
    {SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
    {SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
    {SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED},
    {ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
    {SE_ERR_SHARE, ERROR_SHARING_VIOLATION},
    {SE_ERR_ASSOCINCOMPLETE, ERROR_NO_ASSOCIATION},
    {SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
    {SE_ERR_DDETIMEOUT, ERROR_TIMEOUT},
    {SE_ERR_DDEFAIL, ERROR_DDE_FAIL},
    {SE_ERR_DDEBUSY, ERROR_BUSY},
    {SE_ERR_DLLNOTFOUND, ERROR_DLL_NOT_FOUND},
};

DWORD Win32ErrorOf(INT_PTR result)
{
    for (const ShellError& error : kShellErrors) {
        if (error.result == result)
            return error.win32Error;
    }
    // A result outside the table still has to become a failure code for the exception.
    return ERROR_INVALID_FUNCTION;
}

void RunShellExecute(const std::wstring& file, const std::wstring& parameters)
{
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, nullptr, file.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return;
    throw my::CException(IDS_FAILED_SHELL_EXECUTE, HRESULT_FROM_WIN32(Win32ErrorOf(result)), file + L" " + parameters);
}

// Built on first use, so it does not depend on the order in which static objects are initialised.
ShellExecuteFunction& Replacement()
{
    static ShellExecuteFunction function;
    return function;
}

}  // namespace

void ShellExecuteOpen(const std::wstring& file, const std::wstring& parameters)
{
    if (const ShellExecuteFunction& replacement = Replacement())
        replacement(file, parameters);
    else
        RunShellExecute(file, parameters);
}

ShellExecuteFunction SetShellExecuteFunction(ShellExecuteFunction function)
{
    return std::exchange(Replacement(), std::move(function));
}

void OpenFolderSelectingItem(const std::wstring& path)
{
    // Checked here because a successful start of Explorer would say nothing about whether the item
    // exists.
    if (!::PathFileExistsW(path.c_str()))
        throw my::CException(IDS_FAILED_SHELL_EXECUTE, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), path);
    ShellExecuteOpen(L"EXPLORER.EXE", L"/n,/select,\"" + path + L"\"");
}

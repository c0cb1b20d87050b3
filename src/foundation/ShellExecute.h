#pragma once

#include <functional>
#include <string>

// Opens a file, folder or address with the shell's default action. Failure
// throws IDS_FAILED_SHELL_EXECUTE with the HRESULT of the shell's error and
// "file parameters".
void ShellExecuteOpen(const std::wstring& file, const std::wstring& parameters);

// Opens a shell window on the folder of an existing item with the item
// selected; a missing item throws IDS_FAILED_SHELL_EXECUTE with the
// path-not-found HRESULT.
void OpenFolderSelectingItem(const std::wstring& path);

// What ShellExecuteOpen hands a file and its parameters to. The product
// keeps the shell's own; tests put in a recorder so that no program starts.
using ShellExecuteFunction = std::function<void(const std::wstring& file, const std::wstring& parameters)>;
// Replaces the function and answers the one it replaced; an empty function
// brings the shell's own back. User-interface thread only.
ShellExecuteFunction SetShellExecuteFunction(ShellExecuteFunction function);

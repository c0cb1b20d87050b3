#pragma once

#include <string>

// Opens a file, folder or address with the shell's default action. Failure
// throws 53739 with the HRESULT of the shell's error and "file parameters".
void ShellExecuteOpen(const std::wstring& file, const std::wstring& parameters);

// Opens a shell window on the folder of an existing item with the item
// selected; a missing item throws 53739 with the path-not-found HRESULT.
void OpenFolderSelectingItem(const std::wstring& path);

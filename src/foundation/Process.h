#pragma once

#include <windows.h>

#include <string>

// Starts exePath with the command line "exePath" arguments (the quoted path
// alone when there are none). Handles are inherited; currentFolder is used
// when not empty; startup may be null. 0 or the HRESULT of the failure.
HRESULT StartProcess(PROCESS_INFORMATION& info, const std::wstring& exePath, const std::wstring& arguments,
                     const std::wstring& currentFolder, STARTUPINFOW* startup);

// The program's full path, from the first token of its command line; false
// when it cannot be found.
bool GetExePathFromCommandLine(std::wstring& path);

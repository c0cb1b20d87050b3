#pragma once

#include <string>

// Creates the folder with every missing parent; an existing folder is fine.
// A drive root is only checked. Throws IDS_FAILED_CREATE_FOLDER.
void CreateDirectoryOrThrow(const std::wstring& path);

bool IsExistingFolder(const std::wstring& path);

// Throws IDS_FAILED_DELETE_FILE with the last error and the path.
void DeleteFileOrThrow(const std::wstring& path);
// Creates an empty file that must not exist yet; throws IDS_FAILED_CREATE_FILE
// (E_FAIL when the system gave no error code).
void CreateNewEmptyFile(const std::wstring& path);

// Cuts the last component after the last separator, which stays; a path
// without separator becomes empty. False only for an empty path.
bool RemoveFileSpec(std::wstring& path);

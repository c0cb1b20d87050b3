#pragma once

#include <string>

// Creates the folder with every missing parent; an existing folder is fine.
// A drive root is only checked. Throws 53908.
void CreateDirectoryOrThrow(const std::wstring& path);

#pragma once

#include <windows.h>

#include <string>

// The bytes of a resource of the resource module: read-only, owned by the
// module and valid while it is loaded. With size given it receives the size (0
// first); a resource of size 0 is then an error. Throws
// IDS_RESOURCE_DATA_MISSING to IDS_FAILED_GET_RESOURCE_DATA_ADDRESS.
const void* LoadResourceData(const wchar_t* name, const wchar_t* type, DWORD* size = nullptr);

// The text by which the resource messages show a resource name: the name
// itself, or "#" and the integer identifier in decimal.
std::wstring ResourceNameText(const wchar_t* name);

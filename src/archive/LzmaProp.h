#pragma once

#include "foundation/PropVariant.h"

#include <windows.h>

#include <string>

// IDS_FAILED_CONVERT_VARIANT_DATA: the value's type cannot become the named
// type.
[[noreturn]] void ThrowLzmaConvertError(const PROPVARIANT& value, const wchar_t* to);
// IDS_7Z_ERROR with the call's text when the library's answer is a failure.
void CheckLzmaCall(HRESULT hr, const wchar_t* call);
// The same for anything but S_OK: S_FALSE is the archive object's "no".
void CheckLzmaOk(HRESULT hr, const wchar_t* call);

// IDS_7Z_ERROR for a call on the archive at path: the system's text of hr,
// then the call with the library's name for its answer, and the path.
[[noreturn]] void ThrowLzmaArchiveError(HRESULT hr, const wchar_t* call, const std::wstring& path);
// The same for an item whose extraction the library reported with an
// operation result (lzma::OperationResult) rather than a failed call.
[[noreturn]] void ThrowLzmaItemError(INT32 result, const wchar_t* call, const std::wstring& path);

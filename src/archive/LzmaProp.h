#pragma once

#include "foundation/PropVariant.h"

// IDS_FAILED_CONVERT_VARIANT_DATA: the value's type cannot become the named
// type.
[[noreturn]] void ThrowLzmaConvertError(const PROPVARIANT& value, const wchar_t* to);
// IDS_7Z_ERROR with the call's text when the library's answer is a failure.
void CheckLzmaCall(HRESULT hr, const wchar_t* call);
// The same for anything but S_OK: S_FALSE is the archive object's "no".
void CheckLzmaOk(HRESULT hr, const wchar_t* call);

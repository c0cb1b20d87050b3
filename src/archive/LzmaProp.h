#pragma once

#include "foundation/PropVariant.h"

// 53683: the value's type cannot become the named type.
[[noreturn]] void ThrowLzmaConvertError(const PROPVARIANT& value, const wchar_t* to);
// 54305 with the call's text when the library's answer is a failure.
void CheckLzmaCall(HRESULT hr, const wchar_t* call);
// The same for anything but S_OK: S_FALSE is the archive object's "no".
void CheckLzmaOk(HRESULT hr, const wchar_t* call);

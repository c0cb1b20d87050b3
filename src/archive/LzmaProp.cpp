#include "archive/LzmaProp.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"
#include "resources/strings/archive.h"
#include "resources/strings/imaging.h"

void ThrowLzmaConvertError(const PROPVARIANT& value, const wchar_t* to)
{
    ThrowErrorHr(IDS_FAILED_CONVERT_VARIANT_DATA, E_FAIL, IntToWString(value.vt), to);
}

void CheckLzmaCall(HRESULT hr, const wchar_t* call)
{
    if (FAILED(hr))
        ThrowErrorHr(IDS_7Z_ERROR, hr, call);
}

void CheckLzmaOk(HRESULT hr, const wchar_t* call)
{
    if (hr != S_OK)
        ThrowErrorHr(IDS_7Z_ERROR, hr, call);
}

#include "archive/LzmaProp.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"

namespace {

const UINT kErrConvertVariant = 53683;
const UINT kErrLzmaCall = 54305;

}  // namespace

void ThrowLzmaConvertError(const PROPVARIANT& value, const wchar_t* to)
{
    ThrowErrorHr(kErrConvertVariant, E_FAIL, IntToWString(value.vt), to);
}

void CheckLzmaCall(HRESULT hr, const wchar_t* call)
{
    if (FAILED(hr))
        ThrowErrorHr(kErrLzmaCall, hr, call);
}

void CheckLzmaOk(HRESULT hr, const wchar_t* call)
{
    if (hr != S_OK)
        ThrowErrorHr(kErrLzmaCall, hr, call);
}

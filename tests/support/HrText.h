#pragma once

#include "foundation/Exception.h"

#include <windows.h>

#include <string>

namespace fvt_test {

// The system's text for hr without its line end, as error messages show it.
inline std::wstring HrText(HRESULT hr)
{
    std::wstring text;
    GetHresultText(text, hr);
    TrimIf(text, IsSpaceOrCr);
    return text;
}

}  // namespace fvt_test

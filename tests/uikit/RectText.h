#pragma once

#include <windows.h>

#include <string>

namespace fvt_test {

// "(left,top,right,bottom)": a rectangle as one value, which a failure shows whole.
inline std::wstring RectText(const RECT& r)
{
    return L"(" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom) + L")";
}

}  // namespace fvt_test

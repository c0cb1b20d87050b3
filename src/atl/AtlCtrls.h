#pragma once

#include "atl/AtlWindow.h"

#include <windows.h>

namespace WTL {

// Thin wrappers of the standard controls: the window calls of CWindowW and
// the system class name.
class CButtonW : public ATL::CWindowW
{
public:
    CButtonW(HWND window = nullptr) noexcept : CWindowW(window) {}
    static const wchar_t* GetWndClassName() noexcept { return L"BUTTON"; }
};

class CEditW : public ATL::CWindowW
{
public:
    CEditW(HWND window = nullptr) noexcept : CWindowW(window) {}
    static const wchar_t* GetWndClassName() noexcept { return L"EDIT"; }
};

class CStaticW : public ATL::CWindowW
{
public:
    CStaticW(HWND window = nullptr) noexcept : CWindowW(window) {}
    static const wchar_t* GetWndClassName() noexcept { return L"STATIC"; }
};

}  // namespace WTL

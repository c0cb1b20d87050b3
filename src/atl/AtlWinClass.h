#pragma once

#include <windows.h>

namespace ATL {

// The styles a window class creates its windows with when Create is given none.
template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0>
class CWinTraits
{
public:
    static DWORD GetWndStyle(DWORD style) noexcept { return style == 0 ? t_dwStyle : style; }
    static DWORD GetWndExStyle(DWORD exStyle) noexcept { return exStyle == 0 ? t_dwExStyle : exStyle; }
};

using CControlWinTraits = CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0>;

// A window class, registered once, on first use. A class without a name is
// registered as "ATL:" and this record's address. A superclass copies a
// system class and keeps its window procedure as the windows' default one.
struct CWndClassInfo
{
    WNDCLASSEXW m_wc;
    const wchar_t* m_lpszOrigName;  // the system class of a superclass, else null
    WNDPROC pWndProc;  // the system class's procedure, once registered
    const wchar_t* m_lpszCursorID;
    BOOL m_bSystemCursor;
    ATOM m_atom;
    wchar_t m_szAutoName[5 + sizeof(void*) * 2 + 1];

    // The class atom, 0 when registration failed. For a superclass it also
    // hands out the system class's procedure.
    ATOM Register(WNDPROC* superWindowProc) noexcept;
};

}  // namespace ATL

// Inside a window class derived from CWindowImpl: the class its windows are
// created with. A null name gives an automatic one.
#define DECLARE_WND_CLASS_EX(WndClassName, style, bkgnd)                                               \
    static ::ATL::CWndClassInfo& GetWndClassInfo()                                                     \
    {                                                                                                  \
        static ::ATL::CWndClassInfo wc = {                                                             \
            {sizeof(WNDCLASSEXW), (style), StartWindowProc, 0, 0, nullptr, nullptr, nullptr,           \
             reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(bkgnd) + 1), nullptr, (WndClassName), nullptr}, \
            nullptr, nullptr, IDC_ARROW, TRUE, 0, L""};                                                \
        return wc;                                                                                     \
    }

#define DECLARE_WND_CLASS(WndClassName)                                                                \
    DECLARE_WND_CLASS_EX(WndClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)

#define DECLARE_WND_SUPERCLASS(WndClassName, OrigWndClassName)                                         \
    static ::ATL::CWndClassInfo& GetWndClassInfo()                                                     \
    {                                                                                                  \
        static ::ATL::CWndClassInfo wc = {                                                             \
            {sizeof(WNDCLASSEXW), 0, StartWindowProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, \
             (WndClassName), nullptr},                                                                 \
            (OrigWndClassName), nullptr, nullptr, TRUE, 0, L""};                                       \
        return wc;                                                                                     \
    }

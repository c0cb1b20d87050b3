#pragma once

#include <windows.h>

namespace fvt {

// A DPI change as WM_DPICHANGED delivers it; the frame hands it to its DPI
// listeners.
struct CDpiChange
{
    INT32 m_dpiX = 96;
    INT32 m_dpiY = 96;
    RECT m_suggested{};
};

}  // namespace fvt

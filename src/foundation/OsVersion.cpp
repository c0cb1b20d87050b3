/*
 * Asks Windows whether it is at least version 6.x, and keeps the answers for 6.0 and 6.1 in local
 * statics.
 */
#include "foundation/OsVersion.h"

#include <windows.h>

bool IsOsVersion6OrLater(unsigned minor)
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = 6;
    info.dwMinorVersion = minor;
    ULONGLONG mask = 0;
    // The minor version counts only when the major versions are equal, so 10.0 passes a test for
    // 6.1.
    mask = ::VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = ::VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    return ::VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask) != FALSE;
}

bool IsVistaOrLater()
{
    static const bool flag = IsOsVersion6OrLater(0);
    return flag;
}

bool IsWin7OrLater()
{
    static const bool flag = IsOsVersion6OrLater(1);
    return flag;
}

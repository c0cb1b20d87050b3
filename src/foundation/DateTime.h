#pragma once

#include <windows.h>

#include <span>
#include <string>

// A file time as calendar fields without loss: the SYSTEMTIME plus the part
// below the millisecond in 100-nanosecond units (0 to 9,999). All zero means
// that no time is known.
struct CPreciseSystemTime : SYSTEMTIME
{
    CPreciseSystemTime() : SYSTEMTIME{}, wRemainder(0) {}

    // No time-zone conversion; false when the system cannot convert.
    bool FromFileTime(const FILETIME& fileTime);
    // False when the fields do not form a valid time (month 0 or 13, ...)
    // or one too late to turn back into fields.
    bool ToFileTime(FILETIME& fileTime) const;

    WORD wRemainder;
};

struct CDateTimePattern
{
    const wchar_t* pattern;
    // The i-th letter names capture group i: Y year, M month, D day, 1 hour,
    // 2 minute, 3 second, 4 fraction of a second.
    const wchar_t* tags;
};

// The 28 forms ParseDateTime reads, in the order they are tried.
std::span<const CDateTimePattern> DateTimePatterns();

// Reads a date and time in any of the forms; true also for "" and "0" (all
// fields zero). Fields are stored without a range test. A text of more than
// 100 characters is refused unread; never throws.
bool ParseDateTime(const std::wstring& text, CPreciseSystemTime& time);

// Zero times sort before every real time; otherwise the system's order.
int CompareFileTimeZeroFirst(const FILETIME& a, const FILETIME& b);

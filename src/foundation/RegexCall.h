#pragma once

#include "foundation/ErrorGuard.h"

// Boost.Regex reports a bad pattern, a match too complex to finish and a
// lack of memory by throwing exceptions of its own. Every call into it goes
// through one of these, so that none leaves a place without the error guard
// as anything but the system's error.

// The call's result; what it throws is thrown again as my::CException, the
// library's own errors with their messages ("Regular expression error: %s").
template <class TCall>
auto CallRegex(TCall&& call) -> decltype(call())
{
    try {
        return call();
    } catch (...) {
        CSimpleErr err;
        CaptureCurrentException(err);
        throw my::CException(err);
    }
}

// For a text matched against a form of the program's own: the call's answer,
// and false when the library cannot finish, since a text it cannot match is
// not of that form.
template <class TCall>
bool MatchesForm(TCall&& call) noexcept
{
    try {
        return call();
    } catch (...) {
        return false;
    }
}

/*
 * Tells a memory stream from a file stream by whether Stat gives a name; null gives false.
 */
#include "support/StreamKind.h"

#include <objbase.h>

namespace fvt_test {

bool IsMemoryStream(IStream* stream)
{
    STATSTG stat = {};
    if (!stream || FAILED(stream->Stat(&stat, STATFLAG_DEFAULT)))
        return false;
    const bool named = stat.pwcsName != nullptr;
    ::CoTaskMemFree(stat.pwcsName);
    return !named;
}

}  // namespace fvt_test

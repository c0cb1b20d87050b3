/*
 * Turns a command id into a checked offset that callers use as a table index.
 */
#include "commands/table/SlotFactory.h"

#include "foundation/ErrorGuard.h"

namespace fvt {

size_t GetRangeIndex(UINT id, UINT first, size_t count)
{
    // Tested first because the subtraction is unsigned and would wrap for a smaller id.
    if (id < first || id - first >= count)
        ThrowInternalError(L"command id outside its range");
    return id - first;
}

}  // namespace fvt

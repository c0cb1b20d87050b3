/*
 * Holds the one shared history, built on the first call.
 */
#include "document/NaviHistory.h"

namespace fvt {

CNaviHistory& GetNaviHistory()
{
    static CNaviHistory history;
    return history;
}

}  // namespace fvt

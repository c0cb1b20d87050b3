/*
 * Makes the process's runner table on first use, every runner empty.
 */
#include "app/DialogRunners.h"

namespace fvt {

CDialogRunners& GetDialogRunners()
{
    static CDialogRunners runners;
    return runners;
}

}  // namespace fvt

#include "dialogs/FilterDialogs.h"

#include "dialogs/ColorBalanceDlg.h"
#include "dialogs/LevelDlg.h"
#include "dialogs/MosaicDlg.h"
#include "dialogs/SpotlightDlg.h"
#include "dialogs/UnsharpDlg.h"

namespace fvt {

void RegisterFilterDialogs(CDialogRunners& runners)
{
    runners.unsharp = RunFilterDlg<CUnsharpDlg>;
    runners.mosaic = RunFilterDlg<CMosaicDlg>;
    runners.colorBalance = RunFilterDlg<CColorBalanceDlg>;
    runners.level = RunFilterDlg<CLevelDlg>;
    runners.spotlight = RunFilterDlg<CSpotlightDlg>;
}

}  // namespace fvt

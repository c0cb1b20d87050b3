/*
 * Puts functions that run modal dialogs with live preview into the runner table. The loupe and the
 * wipe fit the record template; the custom ratio has its own function because its value passes
 * through SetRatio and GetRatio.
 */
#include "dialogs/ViewDialogs.h"

#include "app/DialogRunners.h"
#include "dialogs/CustomRatioDlg.h"
#include "dialogs/LoupeDlg.h"
#include "dialogs/PreviewDialogRun.h"
#include "dialogs/WipeDlg.h"

namespace fvt {

namespace {

INT_PTR RunCustomRatioDialog(HWND owner, const CSimpleFontSetting& dialogFont, double& ratio,
                             const std::function<void(double)>& onChange)
{
    CCustomRatioDlg dialog;
    dialog.SetRatio(ratio);
    const INT_PTR result = RunPreviewDialog(dialog, owner, dialogFont,
                                            [&onChange](const CCustomRatioDlg& shown) { onChange(shown.GetRatio()); });
    // On any other end code ratio keeps its old value, though onChange may already have shown
    // others.
    if (result == IDOK)
        ratio = dialog.GetRatio();
    return result;
}

}  // namespace

void RegisterViewDialogs(CDialogRunners& runners)
{
    runners.loupe = &RunRecordDialog<CLoupeDlg, CLoupeSetting, std::function<void(const CLoupeSetting&)>>;
    runners.wipe = &RunRecordDialog<CWipeDlg, CWipeSetting, std::function<void(const CWipeSetting&)>>;
    runners.customRatio = &RunCustomRatioDialog;
}

}  // namespace fvt

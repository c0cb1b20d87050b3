/*
 * Runs the settings sheet once, from request to result, and offers that run to the program as a
 * function pointer in the runner table.
 */
#include "settings_dialog/SettingDlgRunner.h"

#include "app/DialogRunners.h"
#include "settings_dialog/DesignPreviewCtrl.h"
#include "settings_dialog/SettingDlg.h"

#include <memory>

namespace fvt {

INT_PTR RunSettingDialog(const CSettingDialogRequest& request, const CSetting& current, CSetting& working)
{
    const auto sheet = std::make_unique<CSettingDlg>();
    sheet->SetStartPage(request.startPage);
    sheet->SetFontSetting(current.Design.DlgFont);
    sheet->m_design.m_preview.m_tools = MakeProgramPreviewTools(request.previewDevice, request.previewDpi);
    sheet->m_setting.Assign(current);
    sheet->LoadPages(current);
    // CreatePropertySheetPageW copies each page header, so a font face that moves a template's
    // bytes must be set before this call.
    sheet->AddPages();
    const INT_PTR result = sheet->DoModal(request.owner);
    // Runs after Cancel too; the sheet's copy then still holds what it was assigned from current.
    working.Assign(sheet->m_setting);
    return result;
}

void RegisterSettingDialog(CDialogRunners& runners)
{
    runners.setting = &RunSettingDialog;
}

}  // namespace fvt

#include "settings_dialog/SettingDlgRunner.h"

#include "app/DialogRunners.h"
#include "settings_dialog/SettingDlg.h"

#include <memory>

namespace fvt {

INT_PTR RunSettingDialog(HWND owner, int startPage, const CSetting& current, CSetting& working)
{
    const auto sheet = std::make_unique<CSettingDlg>();
    sheet->SetStartPage(startPage);
    sheet->SetFontSetting(current.Design.DlgFont);
    sheet->m_setting.Assign(current);
    sheet->LoadPages(current);
    sheet->AddPages();
    const INT_PTR result = sheet->DoModal(owner);
    working.Assign(sheet->m_setting);
    return result;
}

void RegisterSettingDialog(CDialogRunners& runners)
{
    runners.setting = &RunSettingDialog;
}

}  // namespace fvt

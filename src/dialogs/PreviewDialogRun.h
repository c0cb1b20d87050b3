#pragma once

#include "dialogs/ControlCoupling.h"
#include "uikit/dialog_templates/TemplateDlg.h"
#include "uikit/drawing/FontSetting.h"

#include <windows.h>

#include <memory>

namespace fvt {

// Runs a tool dialog modally over owner in the dialog font. After every
// change the dialog fires, preview(dialog) runs, so that the opener shows
// it live. The dialog's end code: IDOK, IDCANCEL, or -1 when it could not
// be created; a template that cannot be loaded throws.
template <class TDlg, class TPreview>
INT_PTR RunPreviewDialog(TDlg& dialog, HWND owner, const CSimpleFontSetting& dialogFont, TPreview preview)
{
    dialog.SetFontSetting(dialogFont, false);
    dialog.m_changedListeners.Add(std::make_shared<CFunctionListener>([&dialog, preview] { preview(dialog); }));
    return dialog.CTemplateDlgImpl<TDlg>::DoModal(owner);
}

// The same for a dialog whose working record is its m_record: the record
// goes in, each change hands it to changed, and OK hands it back.
template <class TDlg, class TRecord, class TChanged>
INT_PTR RunRecordDialog(HWND owner, const CSimpleFontSetting& dialogFont, TRecord& record, const TChanged& changed)
{
    TDlg dialog;
    dialog.m_record = record;
    const INT_PTR result =
        RunPreviewDialog(dialog, owner, dialogFont, [&changed](const TDlg& shown) { changed(shown.m_record); });
    if (result == IDOK)
        record = dialog.m_record;
    return result;
}

}  // namespace fvt

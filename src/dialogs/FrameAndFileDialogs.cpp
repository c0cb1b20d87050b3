/*
 * Runs four modal dialogs for callers that know them only as function pointers in the runner
 * table. Each runner builds its dialog as a local, copies the caller's data into its members,
 * blocks in DoModal and passes back the outcome. Nothing is shared between runs, so whatever the
 * caller needs must be copied out before the runner returns.
 */
#include "dialogs/FrameAndFileDialogs.h"

#include "app/DialogRunners.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BookmarkDlg.h"
#include "dialogs/CreateFileDlg.h"
#include "dialogs/PasswordDlg.h"
#include "uikit/drawing/FontSetting.h"
#include "uikit/messages/ProgramMsg.h"

namespace fvt {

namespace {

bool RunPasswordDialog(HWND owner, const std::wstring& archivePath, std::wstring& password)
{
    CPasswordDlg dialog(GetMsgSink());
    dialog.m_path = archivePath;
    const INT_PTR result = dialog.DoModal(owner);
    // Copied back on cancel too, so the returned bool, not the string, tells whether the user
    // confirmed.
    password = dialog.m_password;
    return result == IDOK;
}

void RunAboutDialog(HWND owner, const CSimpleFontSetting& dialogFont)
{
    CAboutDlg dialog;
    dialog.SetFontSetting(dialogFont, false);
    dialog.DoModal(owner);
}

INT_PTR RunCreateFileDialog(HWND owner, const CSimpleFontSetting& dialogFont, bool folderMode, std::wstring& name,
                            const RECT& anchorRect, const RECT& itemRect)
{
    CCreateFileDlg dialog(folderMode);
    dialog.SetFontSetting(dialogFont, false);
    dialog.m_name = name;
    dialog.m_anchorRect = anchorRect;
    dialog.m_avoidRect = itemRect;
    const INT_PTR result = dialog.DoModal(owner);
    // Unless the dialog ends with OK, the caller's name stays as it was passed in.
    if (result == IDOK)
        name = dialog.m_name;
    return result;
}

// The request is const: the caller gets back only the dialog's end code.
INT_PTR RunBookmarkDialog(HWND owner, const CSimpleFontSetting& dialogFont, const CBookmarkEditRequest& request)
{
    CBookmarkDlg dialog;
    dialog.SetFontSetting(dialogFont, false);
    dialog.m_editingItem = request.item;
    dialog.m_target = request.target;
    dialog.m_specialFnameFirst = request.specialFnameFirst;
    dialog.m_textLinkAllowed = request.textLinkAllowed;
    dialog.m_editAllowed = request.editAllowed;
    dialog.m_noteText = request.disabledText;
    return dialog.DoModal(owner);
}

}  // namespace

void RegisterFrameAndFileDialogs(CDialogRunners& runners)
{
    runners.password = &RunPasswordDialog;
    runners.about = &RunAboutDialog;
    runners.createFile = &RunCreateFileDialog;
    runners.bookmark = &RunBookmarkDialog;
}

}  // namespace fvt

#pragma once

#include "commands/open/FileDlg.h"
#include "uikit/menus/Command.h"

// Lets the user pick a file, or in folder mode a folder, with the open
// dialog: in folder mode it opens inside the folder the path ends in with
// "Select this folder" typed, and a confirmed name that does not exist is
// cut back to its folder (with a trailing "\"), after Cancel too. The
// caller sets the start path into m_dlg, runs the command and, when
// m_result is IDOK, reads m_dlg.GetPath().
class CCommandBrowsePath : public CCommand
{
public:
    static constexpr size_t kMaxPath = 260;

    CCommandBrowsePath(bool folderMode, CMsg* msg);

    void ExecImpl(bool doIt) override;

    bool m_folderMode;
    CFileDlg m_dlg;
    int m_result = IDCANCEL;
};

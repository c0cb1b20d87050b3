#pragma once

#include "resources/Dialogs.h"
#include "dialogs/CloseCmdHandler.h"
#include "uikit/bound_controls/BoundEdits.h"
#include "uikit/dialog_templates/TemplateDlg.h"

#include <windows.h>

#include <string>

// Asks for the name of a new file or folder. The opener proposes the name
// and two screen rectangles: the dialog is centred on the anchor (on its
// owner when the anchor is empty) and kept clear of the item's rectangle.
// Only an empty name is refused (OK is disabled); the opener checks the
// rest when it creates the item.
class CCreateFileDlg : public CTemplateDlgImpl<CCreateFileDlg>
{
public:
    static constexpr WORD IDD = IDD_CREATE_FILE;
    static constexpr int kNameId = IDC_CREATE_FILE_NAME;

    explicit CCreateFileDlg(bool folderMode) : m_folderMode(folderMode) {}
    CCreateFileDlg(const CCreateFileDlg&) = delete;
    CCreateFileDlg& operator=(const CCreateFileDlg&) = delete;

    // The top-left corner of a window of the size: centred on the anchor,
    // then just above the rectangle to avoid (below it when there is no
    // room above) unless that is empty, and moved inside the work area.
    static POINT PlaceWindow(const RECT& anchor, const RECT& avoid, const RECT& workArea, SIZE size);

    const bool m_folderMode;
    // In: the proposal; out: what the user confirmed.
    std::wstring m_name;
    // Screen coordinates; empty means the owner's rectangle.
    RECT m_anchorRect{};
    // Screen coordinates; empty means none.
    RECT m_avoidRect{};
    CEditString<CCreateFileDlg> m_nameEdit;

    BEGIN_MSG_MAP(CCreateFileDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        CLOSE_CMD_HANDLER(EndDialog)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    void OnNameChanged(void*, void*);
    void MoveToPlace();
};

#pragma once

#include "resources/Dialogs.h"
#include "dialogs/CloseCmdHandler.h"
#include "uikit/bound_controls/BoundEdits.h"
#include "uikit/bound_controls/BoundListCombo.h"
#include "uikit/bound_controls/BoundStringCombo.h"
#include "uikit/bound_controls/SameNamedStrings.h"
#include "uikit/dialog_templates/TemplateDlg.h"
#include "uikit/menus/BookmarkMenu.h"

#include <windows.h>

#include <string>
#include <vector>

// Creates, renames, retargets or deletes one bookmark file (".lnk", ".url"
// or ".txtlnk") in a folder of the bookmark tree. The dialog writes and
// deletes the files itself before it closes with IDOK; errors and the
// overwrite question go through the program's message sink, and the dialog
// stays open after them. A name is a plain file name, so nothing is ever
// written outside the bookmark's folder.
class CBookmarkDlg : public CTemplateDlgImpl<CBookmarkDlg>
{
public:
    static constexpr WORD IDD = IDD_BOOKMARK;
    static constexpr int kEditingId = IDC_BOOKMARK_EDITING;
    static constexpr int kNameId = IDC_BOOKMARK_NAME;
    static constexpr int kTargetId = IDC_BOOKMARK_TARGET;
    static constexpr int kNoteId = IDC_BOOKMARK_NOTE;
    static constexpr int kDeleteId = IDC_BOOKMARK_DELETE;
    static constexpr int kSetFirstOfFolderId = IDC_BOOKMARK_SET_FIRST_OF_FOLDER;

    CBookmarkDlg() = default;
    CBookmarkDlg(const CBookmarkDlg&) = delete;
    CBookmarkDlg& operator=(const CBookmarkDlg&) = delete;

    // Inputs, set before the run. An "Add" entry as editing item asks for a
    // new bookmark in its folder.
    CBookmarkMenuItemPtr m_editingItem;
    std::wstring m_target;
    // Completes a target that names a folder.
    std::wstring m_specialFnameFirst;
    bool m_textLinkAllowed = true;
    bool m_editAllowed = false;
    // Shown while editing is not allowed.
    std::wstring m_noteText;

    // Working fields: the dialog's own "Add" entry first, then the
    // bookmark files of the folder.
    std::vector<CBookmarkMenuItemPtr> m_items;
    CBookmarkMenuItemPtr m_newItem;
    CSameNamedStrings m_names;
    std::wstring m_name;
    std::wstring m_oldPath;
    std::wstring m_newPath;
    bool m_deleteMode = false;

    CComboBoxList<CBookmarkDlg> m_editingCombo;
    CComboBoxString<CBookmarkDlg, CSameNamedStrings> m_nameCombo;
    CEditString<CBookmarkDlg> m_targetEdit;

    BEGIN_MSG_MAP(CBookmarkDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        CLOSE_CMD_HANDLER(OnCloseCmd)
        COMMAND_HANDLER(kDeleteId, BN_CLICKED, OnDelete)
        COMMAND_HANDLER(kSetFirstOfFolderId, BN_CLICKED, OnSetFirstOfFolder)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    void OnCloseCmd(WORD id);
    LRESULT OnDelete(WORD, WORD, HWND, BOOL&);
    LRESULT OnSetFirstOfFolder(WORD, WORD, HWND, BOOL&);

    void BuildItemList();
    void BuildNameList();
    void UpdateStatus();
    int GetEditingIndex() const;
    void SetEditingIndex(int index);
    void CheckOk();
    void CheckDelete();
    void CalcFileName();
    // False when the user declined to overwrite: nothing was written.
    bool WriteBookmark();
};

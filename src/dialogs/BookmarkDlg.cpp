/*
 * Runs the bookmark editor: it lists the bookmarks beside the edited one, proposes names and turns
 * the fields into a file to write or delete. OK and Delete take the same path: a check that throws
 * on bad input and ends in CalcFileName, which sets m_oldPath and m_newPath, then WriteBookmark,
 * which acts on those paths according to m_deleteMode. Both steps run guarded, so an error is
 * shown and the dialog stays open. The bound controls work directly on the fields, so code that
 * changes a field itself must call ShowValue.
 */
#include "dialogs/BookmarkDlg.h"

#include "dialogs/BookmarkNames.h"
#include "foundation/Path.h"
#include "foundation/ResString.h"
#include "resources/strings/dialogs.h"
#include "resources/strings/uikit.h"
#include "shell/FileFunctions.h"
#include "shell/InternetShortcut.h"
#include "shell/ShellFolder.h"
#include "shell/ShellLink.h"
#include "shell/TextLink.h"
#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/messages/ProgramMsg.h"
#include "uikit/windows/WindowUtil.h"

#include <algorithm>

namespace {

// Attaches the control to the error, so that whoever catches it can tell which field is meant.
[[noreturn]] void ThrowForCtrl(HWND ctrl, const CSimpleErr& err)
{
    my::CCtrlException error(err);
    error.m_ctrl = ctrl;
    throw error;
}

std::wstring PathOfEntry(const CBookmarkMenuItem* entry)
{
    return GetPathFromIDListOrThrow(CBookmarkMenuItem::GetItemIDList(entry));
}

bool EndsWithSeparator(const std::wstring& path)
{
    return !path.empty() && IsPathSeparator(path.back());
}

// The extension that CalcFileName put on the path decides the file format, whatever its case;
// anything but the two named ones becomes a shell link.
void WriteBookmarkFile(const std::wstring& path, const std::wstring& target)
{
    if (EndsWithNoCase(path, L".txtlnk"))
        WriteTextLinkFile(path, target);
    else if (EndsWithNoCase(path, L".url"))
        WriteInternetShortcut(path, target);
    else
        WriteShellLink(path, target);
}

}  // namespace

LRESULT CBookmarkDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    // Comes before BuildNameList and the binding of the combo box, because it may replace
    // m_editingItem with the dialog's own entry.
    BuildItemList();
    BuildNameList();
    m_editingCombo.Bind(GetDlgItem(kEditingId), this,
                        MethodAccessor<CBookmarkDlg, int, &CBookmarkDlg::GetEditingIndex,
                                       &CBookmarkDlg::SetEditingIndex>());
    // Added in the order of m_items, since GetEditingIndex and SetEditingIndex use the combo box
    // index as an index into m_items.
    for (const CBookmarkMenuItemPtr& item : m_items)
        m_editingCombo.AddString(item->m_name.c_str());
    m_editingCombo.ShowValue();
    m_nameCombo.Bind(GetDlgItem(kNameId), this, FieldAccessor<&CBookmarkDlg::m_name>(), &m_names);
    m_nameCombo.ShowValue();
    m_targetEdit.Bind(GetDlgItem(kTargetId), this, FieldAccessor<&CBookmarkDlg::m_target>());
    m_targetEdit.ShowValue();
    UpdateStatus();
    return TRUE;
}

void CBookmarkDlg::OnCloseCmd(WORD id)
{
    if (id != IDOK) {
        EndDialog(id);
        return;
    }
    CMsg& msg = fvt::GetMsgSink();
    if (!RunGuardedShowError(msg, [&] { CheckOk(); }))
        return;
    // A delete that failed earlier leaves the flag set; without this reset OK would delete the
    // file instead of writing it.
    m_deleteMode = false;
    bool written = false;
    // No error is not enough to close: written stays false when the user declines to overwrite,
    // and the dialog then remains open.
    if (RunGuardedShowError(msg, [&] { written = WriteBookmark(); }) && written)
        EndDialog(IDOK);
}

LRESULT CBookmarkDlg::OnDelete(WORD, WORD, HWND, BOOL&)
{
    CMsg& msg = fvt::GetMsgSink();
    if (!RunGuardedShowError(msg, [&] { CheckDelete(); }))
        return 0;
    m_deleteMode = true;
    bool deleted = false;
    if (RunGuardedShowError(msg, [&] { deleted = WriteBookmark(); }) && deleted)
        EndDialog(IDOK);
    return 0;
}

// Points the target at its folder, which the write completes with the
// special first-file name.
LRESULT CBookmarkDlg::OnSetFirstOfFolder(WORD, WORD, HWND, BOOL&)
{
    // Remembers the target's style before it is cut, so that "D:/a/b.zip" gets a "/" at the end
    // again and "D:\a\b.zip" a "\". The closing separator matters: WriteBookmark adds the
    // first-file name only to a target that ends with one.
    const bool slashes = m_target.find(L'/') != std::wstring::npos;
    const size_t separator = m_target.find_last_of(L"\\/");
    std::wstring folder = separator == std::wstring::npos ? std::wstring() : m_target.substr(0, separator);
    if (!folder.empty())
        folder = GetNearestExistingPath(folder);
    // A root such as "D:\" may already end with its separator and must not get a second.
    if (!folder.empty() && !EndsWithSeparator(folder))
        folder += slashes ? L'/' : L'\\';
    m_target = folder;
    m_targetEdit.ShowValue();
    return 0;
}

void CBookmarkDlg::BuildItemList()
{
    m_items.clear();
    // A new bookmark goes into the folder of the edited item; without an edited item there is no
    // folder, and the list holds just the new entry.
    CBookmarkMenuItem* const folder = m_editingItem ? m_editingItem->m_parent : nullptr;
    m_newItem = std::make_shared<CBookmarkMenuItem>(folder, CItemIDListHandle());
    m_newItem->m_isAddEntry = true;
    m_newItem->m_name = CResString(IDS_INSERT_NEW_ITEM);
    m_items.push_back(m_newItem);
    if (folder) {
        for (const CBookmarkMenuItemPtr& child : folder->m_children) {
            if (child && !child->m_isFolder && !child->m_isAddEntry)
                m_items.push_back(child);
        }
    }
    // An "Add" entry from the menu is not in m_items, so GetEditingIndex would answer -1 for it;
    // the dialog's own entry takes its place.
    if (m_editingItem && m_editingItem->m_isAddEntry)
        m_editingItem = m_newItem;
}

void CBookmarkDlg::BuildNameList()
{
    m_names.clear();
    // An existing bookmark offers its present name ahead of those derived from the target.
    if (m_editingItem && !m_editingItem->m_isAddEntry)
        m_names.Add(m_editingItem->m_name);
    AddBookmarkNameCandidates(m_target, m_names);
    // With no candidate at all m_name keeps what it had.
    if (!m_names.empty())
        m_name = *m_names.front();
}

void CBookmarkDlg::UpdateStatus()
{
    SetWindowTextString(GetDlgItem(kNoteId), m_editAllowed ? std::wstring() : m_noteText);
    ::EnableWindow(GetDlgItem(IDOK), m_editAllowed);
    ::EnableWindow(GetDlgItem(kDeleteId), m_editAllowed && m_editingItem && !m_editingItem->m_isAddEntry);
}

int CBookmarkDlg::GetEditingIndex() const
{
    const auto found = std::find(m_items.begin(), m_items.end(), m_editingItem);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

// An index outside the list, such as -1 for no selection, leaves the edited item as it was. A
// valid one changes neither name nor target, just the item they will replace.
void CBookmarkDlg::SetEditingIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    m_editingItem = m_items[static_cast<size_t>(index)];
    UpdateStatus();
}

// The name is checked before CalcFileName makes it part of a path, which keeps the file inside its
// folder.
void CBookmarkDlg::CheckOk()
{
    if (!m_editingItem)
        throw my::CException(IDS_SELECT_REPLACE_TARGET);
    const HWND nameCombo = GetDlgItem(kNameId);
    if (m_name.empty())
        ThrowForCtrl(nameCombo, CSimpleErr(IDS_INPUT_NAME));
    if (!IsPlainFileName(m_name))
        ThrowForCtrl(nameCombo, CSimpleErr(IDS_NOT_A_FILE_NAME, m_name));
    if (m_target.empty())
        ThrowForCtrl(GetDlgItem(kTargetId), CSimpleErr(IDS_INPUT_LOCATION));
    CalcFileName();
}

// The name and target fields are not checked here, because deleting uses only m_oldPath.
void CBookmarkDlg::CheckDelete()
{
    if (!m_editingItem || m_editingItem->m_isAddEntry)
        throw my::CException(IDS_SELECT_REPLACE_TARGET);
    CalcFileName();
}

void CBookmarkDlg::CalcFileName()
{
    std::wstring folder;
    if (m_editingItem->m_isAddEntry) {
        // An empty m_oldPath tells WriteBookmark that no earlier file has to be replaced or
        // removed.
        m_oldPath.clear();
        folder = PathOfEntry(m_editingItem->m_parent);
    } else {
        m_oldPath = PathOfEntry(m_editingItem.get());
        folder = m_oldPath;
        RemoveFileSpec(folder);
    }
    m_newPath = folder;
    AppendBackslash(m_newPath, m_name);
    const std::wstring extension = GetBookmarkExtension(m_target, m_textLinkAllowed);
    // For a target that calls for ".lnk", "Comics" becomes "Comics.lnk", "Comics.LNK" stays, and
    // "Comics.url" becomes "Comics.url.lnk". A new target of another kind thus changes the path
    // even when the name is kept, and the write counts as a rename.
    if (!EndsWithNoCase(m_newPath, extension))
        m_newPath += extension;
}

// A renamed bookmark is written under its new name first; the old file goes
// only once that has worked, so a failed write loses nothing.
bool CBookmarkDlg::WriteBookmark()
{
    if (!m_editAllowed)
        throw my::CException(IDS_EDIT_COMMAND_DISABLED);
    if (m_deleteMode) {
        DeleteFileOrThrow(m_oldPath);
        return true;
    }
    // A copy: a retry after a failed write must not append the name twice.
    std::wstring target = m_target;
    // A URL may end with "/" too, but it names no folder to complete, so ".url" files are left
    // out.
    if (!m_specialFnameFirst.empty() && !EndsWithNoCase(m_newPath, L".url") && EndsWithSeparator(target))
        target += m_specialFnameFirst;
    // Names that differ just in case count as the same file: it is overwritten without a question,
    // and must not be deleted below, as that would remove what was just written.
    const bool samePath = !m_oldPath.empty() && IsSamePathNoCase(m_newPath, m_oldPath);
    if (!samePath && !fvt::GetMsgSink().QueryOverwriteIfExists(m_newPath))
        return false;
    WriteBookmarkFile(m_newPath, target);
    if (!m_oldPath.empty() && !samePath)
        DeleteFileOrThrow(m_oldPath);
    return true;
}

/*
 * Creates a folder or an empty file at a side tree's command item. Two classes share the name
 * CCommandCreateFile: the one in fvt checks permission and focus and starts the tree command,
 * which fills in the path and rectangles and calls the global one to propose a name, ask the user
 * and create the item.
 */
#include "commands/edit/CommandCreateFile.h"

#include "app/DialogRunners.h"
#include "commands/edit/CommandTree.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/Path.h"
#include "foundation/ResString.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/FileFunctions.h"
#include "shell/NewFileName.h"

#include <shlwapi.h>

#include <optional>

namespace {

// The base names of the proposals, read once.
const std::wstring& BaseName(UINT id)
{
    static const std::wstring folder = LoadResourceText(IDS_NEW_FOLDER);
    static const std::wstring file = LoadResourceText(IDS_NEW_FILE);
    return id == IDS_NEW_FOLDER ? folder : file;
}

void CreateEmptyFile(const std::wstring& path)
{
    // CREATE_NEW fails if the name exists, so a file that appeared while the dialog was open is
    // not overwritten.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowErrorHr(IDS_FAILED_CREATE_FILE, HRESULT_FROM_WIN32(::GetLastError()), path);
    ::CloseHandle(file);
}

// The item's text rectangle on the screen; empty when the tree cannot say.
RECT GetItemScreenRect(const CShellTreeView& tree, HTREEITEM item)
{
    RECT rect{};
    // A failed call may leave something in rect, so a fresh empty one is returned.
    if (!tree.GetItemRect(item, &rect, TRUE))
        return RECT{};
    ::MapWindowPoints(tree.m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

void CCommandCreateFile::Propose(std::wstring& folder, std::wstring& name) const
{
    // In a directory the new item goes inside. Beside any other item, a new file takes that item's
    // title and extension, and m_ext is not used.
    if (::PathIsDirectoryW(m_folderPath.c_str())) {
        folder = m_folderPath;
        name = m_folder ? CalcNewFileName(folder, BaseName(IDS_NEW_FOLDER), L"")
                        : CalcNewFileName(folder, BaseName(IDS_NEW_FILE), m_ext);
        return;
    }
    folder = GetTreeItemFolder(m_folderPath);
    std::wstring title, extension;
    SplitFileTitle(m_folderPath, title, extension);
    name = m_folder ? CalcNewFileName(folder, BaseName(IDS_NEW_FOLDER), L"")
                    : CalcNumberedFileName(folder, title, extension);
}

bool CCommandCreateFile::AskName(std::wstring& name) const
{
    const fvt::CreateFileDialogRunner& runner = fvt::GetDialogRunners().createFile;
    if (!runner)
        ThrowInternalError(L"The create-file dialog is not available.");
    // The name goes in as the proposal and comes back as the user's answer; any result but IDOK
    // counts as cancel.
    return runner(::GetActiveWindow(), GetCurrentSetting().Design.DlgFont, m_folder, name, m_anchorRect,
                  m_itemRect) == IDOK;
}

void CCommandCreateFile::ExecImpl(bool doIt)
{
    if (m_folderPath.empty())
        ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, E_FAIL);
    if (!doIt)
        return;
    std::wstring folder, name;
    Propose(folder, name);
    if (!AskName(name))
        return;
    std::wstring path = folder;
    AppendBackslash(path, name);
    if (m_folder)
        CreateDirectoryOrThrow(path);
    else
        CreateEmptyFile(path);
}

void CCommandShellTreeViewCreateFile::ExecImpl(bool doIt)
{
    const HTREEITEM item = GetCommandTreeItemOrThrow(m_tree);
    // Must be set before the base runs, which refuses an empty path.
    m_folderPath = GetTreeItemPathOrThrow(m_tree, item);
    if (!m_tree.GetWindowRect(&m_anchorRect))
        m_anchorRect = RECT{};
    m_itemRect = GetItemScreenRect(m_tree, item);
    CCommandCreateFile::ExecImpl(doIt);
}

namespace fvt {

void CCommandCreateFile::ExecImpl(bool doIt)
{
    CheckEditAllowed();
    // Set only for a real run: the guard clears the flag when it goes, so a dry run made while the
    // dialog is open would otherwise mark the real run as finished.
    std::optional<CAutoClearFlag> running;
    if (doIt)
        running.emplace(m_running);
    if (!FindFocusedSideTree())
        throw my::CException(IDS_FOLDER_VIEW_NO_FOCUS);
    // The dry run is passed on too, so it also checks the tree's item and path, without opening
    // the dialog.
    RunTreeTwin<CCommandShellTreeViewCreateFile>(m_msg, doIt, m_folder);
}

void RegisterCommandCreateFile(CCommandRegistry& registry)
{
    registry.Slot(kCreateFolderSlot, ID_CREATE_FOLDER, &MakeSlotCommand<CCommandCreateFile, CreateKind::Folder>);
}

}  // namespace fvt

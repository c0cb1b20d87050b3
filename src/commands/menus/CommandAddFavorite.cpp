/*
 * Puts links to the selected targets, or to a folder, into a place the user picks below the
 * favorites folder. The source paths are gathered first, in a mere probe too, so a missing
 * selection is reported by exception before any question is asked. A real run then confirms, lets
 * the user browse, creates the links through the shell and stores the chosen folder in the current
 * settings. That stored folder is where the next browse starts.
 */
#include "commands/menus/CommandAddFavorite.h"

#include "app/FolderView.h"
#include "commands/edit/CommandTree.h"
#include "commands/open/CommandOpen.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "document/TargetList.h"
#include "foundation/Path.h"
#include "foundation/ResString.h"
#include "resources/CommandIds.h"
#include "resources/strings/app.h"
#include "resources/strings/commands.h"
#include "resources/strings/document.h"
#include "resources/strings/view.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/FileFunctions.h"
#include "shell/ShellFolder.h"
#include "uikit/clipboard_drop/SHFileOperator.h"
#include "view/MainView.h"

#include <shlobj.h>

#include <string>
#include <vector>

namespace fvt {

namespace {

constexpr size_t kTitleNames = 3;
// The new dialog style needs COM initialized on the calling thread, as a single-threaded
// apartment.
constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

}  // namespace

// Builds the browser's heading from the last part of each path, leaving out repeated names. With
// C:\a\1.jpg, C:\b\1.jpg, C:\a\2.jpg, C:\a\3.jpg and C:\a\4.jpg the second line reads "1.jpg,
// 2.jpg, 3.jpg, ...".
std::wstring FormatFavoriteTitle(const CStringList& paths)
{
    std::vector<std::wstring> names;
    bool more = false;
    for (const std::wstring& path : paths) {
        const size_t slash = path.find_last_of(L"\\/");
        const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
        // A path that ends in a separator, such as C:\, has nothing after it and adds no name.
        if (name.empty())
            continue;
        bool seen = false;
        for (const std::wstring& known : names)
            seen = seen || IsSamePathNoCase(known, name);
        if (seen)
            continue;
        // Tested after the duplicate check, so only a further distinct name brings the dots; a
        // repeat of a listed one does not.
        if (names.size() == kTitleNames) {
            more = true;
            break;
        }
        names.push_back(name);
    }
    std::wstring title = CResString(IDS_SELECT_FAVORITE_FOLDER).Get() + L"\n";
    for (size_t i = 0; i < names.size(); ++i)
        title += (i ? L", " : L"") + names[i];
    if (more)
        title += L", ...";
    return title;
}

namespace {

int CALLBACK OnBrowseEvent(HWND dialog, UINT message, LPARAM param, LPARAM data)
{
    const auto initial = reinterpret_cast<LPCITEMIDLIST>(data);
    // The selection can be set only once the browser has its window. FALSE in both messages tells
    // it that the parameter is an item ID list and not a path string.
    if (message == BFFM_INITIALIZED && initial) {
        ::SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(initial));
        ::SendMessageW(dialog, BFFM_SETEXPANDED, FALSE, reinterpret_cast<LPARAM>(initial));
    }
    (void)param;
    // A name typed into the edit box that is no folder keeps the browser open.
    return message == BFFM_VALIDATEFAILEDW ? 1 : 0;
}

// The folder the user picks below root, starting at initial (may be null);
// empty when cancelled or when the choice has no file-system path.
std::wstring BrowseForFolder(HWND owner, const CItemIDList& root, const CItemIDList& initial,
                             const std::wstring& title)
{
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pidlRoot = root.Get();
    info.lpszTitle = title.c_str();
    info.ulFlags = kBrowseFlags;
    info.lpfn = &OnBrowseEvent;
    // Comes back as the callback's data argument. The structure holds bare pointers to the lists
    // and the title, which must live until the browser returns.
    info.lParam = reinterpret_cast<LPARAM>(initial.Get());
    const CItemIDList chosen(::SHBrowseForFolderW(&info));
    std::wstring path;
    if (chosen.IsNull() || FAILED(GetPathFromIDList(chosen, path)))
        return std::wstring();
    return path;
}

HWND GetViewWindow()
{
    const CMainView* view = FindCommandView();
    return view && view->IsWindow() ? view->m_hWnd : ::GetActiveWindow();
}

}  // namespace

void CCommandAddFavorite::ExecImpl(bool doIt)
{
    CheckBookmarkAllowed();
    CStringList paths;
    bool visibleUsed = false;
    CollectSources(paths, visibleUsed);
    if (paths.empty())
        throw my::CException(IDS_NO_SELECTION);
    // A probe ends here, before any dialog and before a folder is created on disk.
    if (!doIt)
        return;
    if (visibleUsed && !GetCommandView().ConfirmVisibleTargets(IDS_CONFIRM_FAVORITE_VISIBLE, paths.size()))
        return;
    CSetting& setting = GetCurrentSetting();
    // Must come before the parse below, which needs an existing folder. Cancelling the browser
    // later leaves the new folder in place.
    CreateDirectoryOrThrow(setting.System.FavoritePath);
    CItemIDList root;
    root.ParseDisplayNameOrThrow(setting.System.FavoritePath);
    // A remembered folder that is gone only loses the starting point.
    CItemIDList initial;
    if (!setting.InitialPath.FavoriteViewPath.empty())
        initial.ParseDisplayName(setting.InitialPath.FavoriteViewPath);
    const HWND owner = GetViewWindow();
    const std::wstring destination = BrowseForFolder(owner, root, initial, FormatFavoriteTitle(paths));
    if (destination.empty())
        return;
    CSHFileOperator links(owner);
    links.m_op = CSHFileOperator::OP_LINK;
    // A link whose name is already taken gets a new name, so the existing one stays.
    links.m_flags = FOF_ALLOWUNDO | FOF_RENAMEONCOLLISION;
    links.m_from = paths;
    links.m_to = destination;
    // The operator shows its own failures; the folder is remembered anyway.
    links.Execute();
    setting.InitialPath.FavoriteViewPath = destination;
}

void CCommandAddFavorite::CollectSources(CStringList& paths, bool& visibleUsed) const
{
    paths.clear();
    visibleUsed = false;
    if (m_folder)
        CollectFolder(paths);
    else
        CollectFiles(paths, visibleUsed);
}

void CCommandAddFavorite::CollectFolder(CStringList& paths) const
{
    if (IsFocusInSidePanel()) {
        const CFolderView* tree = FindSideTreeView();
        // Paths stay empty here, which ExecImpl turns into IDS_NO_SELECTION.
        if (!tree)
            return;
        // The item the tree's context menu is open for, else the current one.
        HTREEITEM item = tree->GetDropHilightItem();
        if (!item)
            item = tree->GetSelectedItem();
        if (!item)
            throw my::CException(IDS_SHELL_TREE_NO_SELECTION);
        CItemIDList list;
        tree->GetItemIDList(item, list);
        paths.push_back(GetPathFromIDListOrThrow(list));
        return;
    }
    // With the focus outside the side panel, the folder meant is the location now shown.
    const CNaviPtr current = CNavi::GetCurrent(true);
    if (!current)
        throw my::CException(IDS_NO_LAYOUT);
    paths.push_back(GetPathFromIDListOrThrow(current->ToItemIDList(true)));
}

void CCommandAddFavorite::CollectFiles(CStringList& paths, bool& visibleUsed) const
{
    CTargets targets;
    if (!GetCommandView().GetSelectedTargets(targets, visibleUsed) || targets.empty())
        throw my::CException(IDS_NO_SELECTION);
    GetTargetPaths(targets, paths);
}

void RegisterCommandAddFavorite(CCommandRegistry& registry)
{
    // Both slots share one class; the template argument alone decides between targets and folder.
    registry.Slot(kAddFavoriteSlot, ID_ADD_FAVORITE, &MakeSlotCommand<CCommandAddFavorite, ItemsOrFolder::Items>);
    registry.Slot(kAddFavoriteFolderSlot, ID_ADD_FAVORITE_FOLDER, &MakeSlotCommand<CCommandAddFavorite, ItemsOrFolder::Folder>);
}

}  // namespace fvt

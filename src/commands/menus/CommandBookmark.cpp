/*
 * Fills the menu bar's bookmark popup from a folder of bookmark files and runs the entry chosen
 * there. Both commands work on the one model FindBookmarkMenu returns: the menu command rebuilds
 * it and assigns the ids, and CCommandBookmark later looks its id up in it, so an id holds only
 * until the next rebuild. Add entries and right-button choices go to the edit dialog with the
 * current location as target. Other entries are resolved to a location and handed to CCommandOpen.
 */
#include "commands/menus/CommandBookmark.h"

#include "app/DialogRunners.h"
#include "app/FrameCommandHost.h"
#include "commands/open/CommandOpen.h"
#include "commands/table/CommandRegistry.h"
#include "foundation/Path.h"
#include "foundation/ResString.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/shell.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/FileFunctions.h"
#include "shell/LinkTarget.h"
#include "shell/ShellFolder.h"
#include "shell/TextLink.h"
#include "uikit/menus/BookmarkMenu.h"

#include <string>

namespace fvt {

namespace {

// The "&Bookmark" popup of the main menu.
constexpr int kBookmarkPopup = 6;

std::wstring GetBookmarkPath(const CBookmarkMenuItem& entry)
{
    // A failed conversion throws, so callers never go on with an empty or partial path.
    std::wstring path;
    const HRESULT hr = GetPathFromIDList(CBookmarkMenuItem::GetItemIDList(&entry), path);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, hr);
    return path;
}

// Where a bookmark file leads, into the record: a text link's text, else
// the shortcut's target with its part inside an archive.
void SetBookmarkTarget(CNavi& navi, const std::wstring& path)
{
    // The comparison ignores case, so "A.TXTLNK" is read as a text link too.
    if (EndsWithNoCase(path, L".txtlnk")) {
        std::wstring text;
        ReadTextLinkFile(text, path);
        navi.SplitPath(text);
        return;
    }
    std::wstring target, subPath;
    ResolveLinkTarget(target, subPath, path, GetCurrentSetting().System.SpecialFnameFirst, false);
    // With a part inside an archive, both halves are already known and go in as they are; a plain
    // target is still one path that SplitPath has to take apart.
    if (!subPath.empty())
        navi.Set(target, subPath);
    else
        navi.SplitPath(target);
}

}  // namespace

CBookmarkMenu* FindBookmarkMenu()
{
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame ? frame->GetBookmarkMenu() : nullptr;
}

void CCommandBookmarkMenu::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    CBookmarkMenu* model = FindBookmarkMenu();
    const HMENU popup = frame ? frame->GetMenuBarPopup(kBookmarkPopup) : nullptr;
    // Without a model or popup the menu stays as it is; a popup that is opening is no place for an
    // error.
    if (!model || !popup)
        return;
    const std::wstring& folder = GetCurrentSetting().System.BookmarkPath;
    // The folder has to exist before the next step, because the shell parses a display name only
    // for something it can find.
    CreateDirectoryOrThrow(folder);
    CItemIDList list;
    list.ParseDisplayNameOrThrow(folder);
    model->m_folder.Assign(list);
    // Inserting by position at 0 puts the entries above the fixed items. The id limits must match
    // the range registered below, or a chosen entry would reach no CCommandBookmark.
    model->Rebuild(popup, 0, MF_BYPOSITION, ID_BOOKMARK_FIRST, ID_BOOKMARK_LAST);
}

CCommandBookmark::CCommandBookmark(::CMsg* msg, UINT id, bool edit) : CCommand(msg), m_id(id), m_edit(edit)
{
}

std::shared_ptr<::CCommand> CCommandBookmark::Create(::CMsg* msg, UINT id)
{
    // The mouse button is read here, once, and kept in m_edit, so the later run does not depend on
    // the origin still being set.
    return std::make_shared<CCommandBookmark>(msg, id, GetCommandOrigin() == MK_RBUTTON);
}

void CCommandBookmark::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const CBookmarkMenu* model = FindBookmarkMenu();
    CBookmarkMenuItemPtr entry;
    // The lookup can succeed and still give a null entry, so both results are tested before the
    // entry is used.
    if (!model || !model->FindItem(m_id, entry) || !entry)
        ThrowInternalError(L"Unknown bookmark id: " + std::to_wstring(m_id));
    if (entry->m_isFolder)
        ThrowInternalError(L"Bookmark is a folder id: " + std::to_wstring(m_id));
    if (entry->m_isAddEntry || m_edit)
        EditBookmark(entry);
    else
        OpenBookmark(entry);
}

void CCommandBookmark::EditBookmark(const std::shared_ptr<CBookmarkMenuItem>& entry)
{
    const CNaviPtr current = CNavi::GetCurrent(false);
    if (!current)
        throw my::CException(IDS_FAILED_GET_CURRENT_PATH);
    const CSetting& setting = GetCurrentSetting();
    CBookmarkEditRequest request;
    request.item = entry;
    request.target = current->GetNormalizedPath(true);
    request.specialFnameFirst = setting.System.SpecialFnameFirst;
    request.textLinkAllowed = true;
    // When the settings forbid bookmark commands the dialog still opens; it receives this flag and
    // the text that explains it.
    request.editAllowed = setting.UI.HasEditFlags(EditFlags::CanBookmarkCommand);
    request.disabledText = CResString(IDS_EDIT_DISABLED_BY_SETTINGS).Get();
    const BookmarkDialogRunner& runner = GetDialogRunners().bookmark;
    if (!runner)
        ThrowInternalError(L"bookmark dialog not available");
    // The dialog writes the bookmark file itself; the popup shows the change
    // when it opens next.
    runner(::GetActiveWindow(), setting.Design.DlgFont, request);
}

void CCommandBookmark::OpenBookmark(const std::shared_ptr<CBookmarkMenuItem>& entry)
{
    const std::wstring path = GetBookmarkPath(*entry);
    const CNaviPtr navi = MakeFocusedNavi();
    SetBookmarkTarget(*navi, path);
    CCommandOpen open(m_msg);
    open.SetNavi(navi);
    open.Exec(true, false);
}

std::shared_ptr<::CCommand> MakeCommandBookmarkMenu(::CMsg* msg)
{
    return std::make_shared<CCommandBookmarkMenu>(msg);
}

void RegisterCommandBookmark(CCommandRegistry& registry)
{
    registry.Slot(kBookmarkMenuSlot, 0, &MakeCommandBookmarkMenu);
    registry.Range(ID_BOOKMARK_FIRST, ID_BOOKMARK_LAST, &CCommandBookmark::Create);
}

}  // namespace fvt

/*
 * Follows a shortcut and opens the place it leads to. GetLinkPath takes the shortcut from the side
 * panel's tree or from the main view; ExecImpl checks its extension and, on a real run, resolves
 * it and builds the record for the base class. The m_folderLink flag does two things: it forces
 * the tree as the source and makes the target open as a folder.
 */
#include "commands/open/CommandOpenLinkTarget.h"

#include "app/FolderView.h"
#include "archive/FileItem.h"
#include "commands/table/CommandRegistry.h"
#include "foundation/Path.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "resources/strings/shell.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/LinkTarget.h"
#include "view/MainView.h"

namespace fvt {

namespace {

std::wstring GetTreeLinkPath(const CFolderView& tree)
{
    // A tree view marks a right-clicked item as the drop highlight while the selection stays where
    // it was, so the highlight is asked first and the selection only without one.
    HTREEITEM item = tree.GetDropHilightItem();
    if (!item)
        item = tree.GetSelectedItem();
    if (!item)
        throw my::CException(IDS_SHELL_TREE_NO_SELECTION);
    std::wstring path;
    const HRESULT hr = tree.GetItemPath(item, path);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, hr);
    return path;
}

std::wstring GetViewLinkPath()
{
    const CMainView& view = GetCommandView();
    DWORD flags = CMainView::TargetMeant;
    const int index = view.ResolveCommandTarget(flags);
    const CTargetPtr& target = view.GetShownTargets()[static_cast<size_t>(index)];
    return target->m_item->GetName();
}

}  // namespace

CCommandOpenLinkTarget::CCommandOpenLinkTarget(::CMsg* msg, bool folderLink) : CCommandOpen(msg), m_folderLink(folderLink)
{
}

bool CCommandOpenLinkTarget::GetLinkPath(std::wstring& path) const
{
    if (m_folderLink || IsFocusInSidePanel()) {
        const CFolderView* tree = FindSideTreeView();
        if (!tree)
            return false;
        path = GetTreeLinkPath(*tree);
        return true;
    }
    path = GetViewLinkPath();
    return true;
}

void CCommandOpenLinkTarget::ExecImpl(bool doIt)
{
    std::wstring path;
    // A missing tree ends probe and run quietly, while a tree with no item to take makes both
    // throw.
    if (!GetLinkPath(path))
        return;
    std::wstring extension;
    GetFileExt(path, extension);
    // Compared without regard to case, so "LNK" passes too. The check comes before the doIt test,
    // so a probe already fails on another kind of file.
    if (::CompareStringOrdinal(extension.c_str(), -1, L"lnk", -1, TRUE) != CSTR_EQUAL)
        throw my::CException(IDS_NOT_SHORTCUT_FILE, path);
    if (!doIt)
        return;
    std::wstring target, subPath;
    ResolveLinkTarget(target, subPath, path, GetCurrentSetting().System.SpecialFnameFirst, false);
    const CNaviPtr navi = MakeFocusedNavi();
    // The folder variant opens the target with no item. Otherwise a subPath is handed over as the
    // item within the target, and without one the target's own path is split: C:\Pics\a.jpg opens
    // C:\Pics with a.jpg focused.
    if (m_folderLink)
        navi->Set(target, std::wstring());
    else if (!subPath.empty())
        navi->Set(target, subPath);
    else
        navi->SplitPath(target);
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

std::shared_ptr<::CCommand> MakeCommandOpenLinkTarget(::CMsg* msg)
{
    return std::make_shared<CCommandOpenLinkTarget>(msg, false);
}

std::shared_ptr<::CCommand> MakeCommandOpenFolderLinkTarget(::CMsg* msg)
{
    return std::make_shared<CCommandOpenLinkTarget>(msg, true);
}

void RegisterCommandOpenLinkTarget(CCommandRegistry& registry)
{
    registry.Slot(kOpenLinkTargetSlot, ID_OPEN_LINK_TARGET, &MakeCommandOpenLinkTarget);
    registry.Slot(kOpenFolderLinkTargetSlot, ID_OPEN_FOLDER_LINK_TARGET, &MakeCommandOpenFolderLinkTarget);
}

}  // namespace fvt

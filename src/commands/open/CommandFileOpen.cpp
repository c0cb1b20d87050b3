#include "commands/open/CommandFileOpen.h"

#include "commands/open/FileDlg.h"
#include "commands/table/CommandRegistry.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/FileFunctions.h"

#include <windows.h>

namespace fvt {

namespace {

constexpr size_t kPathLength = 260;

// The open dialog's filter: every picture type first, then each type, then
// all files.
std::wstring BuildPictureFilter()
{
    const std::vector<CFileDlgType> types = GetImageFileDlgTypes();
    return BuildFileFilter(FILE_FILTER_ALL_TYPES | FILE_FILTER_ALL_FILES, types.data(), types.data() + types.size());
}

// The shown location without its item, else one with the initial path's
// sort type.
CNaviPtr MakeCurrentOrInitialNavi()
{
    if (CNaviPtr navi = CNavi::GetCurrent(true))
        return navi;
    auto navi = std::make_shared<CNavi>();
    navi->m_sortType = GetCurrentSetting().InitialPath.SortType;
    return navi;
}

// Where the dialog starts, as in other viewers: the shown folder, or the
// folder of the shown archive. Empty (the system's choice) for a place that
// is no file-system folder or no longer exists.
std::wstring GetStartFolder(const CNavi* shown)
{
    if (!shown)
        return {};
    const std::wstring path = ToFileSystemPath(shown->m_path, false);
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    std::wstring folder = path;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        RemoveFileSpec(folder);
    return folder;
}

}  // namespace

void CCommandFileOpen::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    CFileDlg dialog(true, kPathLength);
    dialog.m_ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;
    dialog.SetFilter(BuildPictureFilter());
    const std::wstring start = GetStartFolder(CNavi::GetCurrent(true).get());
    dialog.m_ofn.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    if (dialog.Run(::GetActiveWindow()) != IDOK)
        return;
    const CNaviPtr navi = MakeCurrentOrInitialNavi();
    navi->SplitPath(dialog.GetPath());
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

std::shared_ptr<::CCommand> MakeCommandFileOpen(::CMsg* msg)
{
    return std::make_shared<CCommandFileOpen>(msg);
}

void RegisterCommandFileOpen(CCommandRegistry& registry)
{
    registry.Slot(kFileOpenSlot, ID_FILE_OPEN, &MakeCommandFileOpen);
}

}  // namespace fvt

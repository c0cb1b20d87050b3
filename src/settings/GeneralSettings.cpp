/*
 * Fills in the defaults that cannot be constants, since they come from shell folders, the tick
 * count, the application info and program resources. The data folder must be set before
 * CSystemSetting is constructed, while the command names may still be absent when
 * CMainFrameSetting is.
 */
#include "settings/GeneralSettings.h"

#include "foundation/AppInfo.h"
#include "foundation/NamedValues.h"
#include "foundation/Path.h"
#include "resources/Accelerators.h"
#include "resources/strings/settings.h"
#include "settings/CommandNames.h"
#include "shell/LocationParser.h"
#include "shell/ShellPath.h"

#include <shlobj.h>

namespace {

std::wstring DefaultStartPath()
{
    std::wstring path = SpecialFolderToShellPath(CSIDL_MYPICTURES, false);
    // With no Pictures folder the path is empty up to here and becomes "/".
    EnsureTrailingSlash(path);
    return path;
}

std::wstring DataSubfolder(std::wstring folder, UINT nameId)
{
    std::wstring name;
    SetResourceString(name, nameId);
    return AppendBackslash(folder, name);
}

}  // namespace

CInitialPathSetting::CInitialPathSetting() : Path(DefaultStartPath()), RandomSortSeed(::GetTickCount()) {}

std::wstring CInitialPathSetting::GetStartPath() const
{
    return IsShellPath(Path) ? ShellPathToFileSystemPath(Path) : Path;
}

DWORD CInitialPathSetting::RenewRandomSortSeed()
{
    // Two calls within the same timer tick yield the same seed.
    RandomSortSeed = ::GetTickCount();
    return RandomSortSeed;
}

CMainFrameSetting::CMainFrameSetting()
{
    // Each key named after its command's place in the main menu, as the
    // keyboard page lists them; unnamed only before the program's command
    // names exist.
    const CCommandNames* names = CCommandNames::Get();
    Accels.LoadResource(IDR_DEFAULT_KEYS, names ? &names->m_commandTemplates : nullptr);
}

// Members are initialised in declaration order, not in the order of this list: FavoritePath must
// stay declared before BookmarkPath, which is built from it.
CSystemSetting::CSystemSetting()
    : FavoritePath(DataSubfolder(GetAppInfo().m_dataFolder, IDS_FAVORITE_FOLDER_NAME)),
      BookmarkPath(DataSubfolder(FavoritePath, IDS_BOOKMARK_FOLDER_NAME)),
      DatabasePath(DataSubfolder(GetAppInfo().m_dataFolder, IDS_DATABASE_FOLDER_NAME))
{
    SetResourceString(SpecialFnameFirst, IDS_SPECIAL_FIRST_NAMES);
}

CLoadSetting::CLoadSetting()
{
    TitleFilters.Add(IDS_TITLE_IMAGES_NAME, IDS_TITLE_IMAGES_PATTERN, true, 0);
    TitleFilters.Add(IDS_IMAGE_FORMATS_NAME, IDS_IMAGE_FORMATS_PATTERN, true, 0);
}

CSearchSetting::CSearchSetting()
{
    FileFilters.Add(IDS_RAW_IMAGES_NAME, IDS_RAW_IMAGES_PATTERN, false, 0);
    // The pattern is the one for image formats; NOT inverts it, so the filter matches the names
    // that the pattern does not.
    FileFilters.Add(IDS_NOT_IMAGE_FORMATS_NAME, IDS_IMAGE_FORMATS_PATTERN, false, fvt::SearchTextFlags::NOT);
}

#include "settings/GeneralSettings.h"

#include "foundation/AppInfo.h"
#include "foundation/NamedValues.h"
#include "foundation/Path.h"
#include "settings/CommandNames.h"
#include "shell/LocationParser.h"
#include "shell/ShellPath.h"

#include <shlobj.h>

namespace {

// String-table ids of the default folder names and filters.
const UINT kFavoriteNameId = 183;
const UINT kBookmarkNameId = 184;
const UINT kDatabaseNameId = 185;
const UINT kSpecialFnameFirstId = 186;
const UINT kTitleImageNameId = 227;
const UINT kTitleImagePatternId = 228;
const UINT kImageFormatsNameId = 229;
const UINT kNotImageFormatsNameId = 230;
const UINT kImageFormatsPatternId = 231;
const UINT kRawImagesNameId = 232;
const UINT kRawImagesPatternId = 233;

const UINT kAccelTableId = 144;

std::wstring DefaultStartPath()
{
    std::wstring path = SpecialFolderToShellPath(CSIDL_MYPICTURES, false);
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

CInitialPathSetting& CInitialPathSetting::operator=(const CInitialPathSetting& other)
{
    Fixed = other.Fixed;
    Path = other.Path;
    SideViewIndex = other.SideViewIndex;
    SortType = other.SortType;
    FolderViewPath = other.FolderViewPath;
    FavoriteViewPath = other.FavoriteViewPath;
    return *this;
}

std::wstring CInitialPathSetting::GetStartPath() const
{
    return IsShellPath(Path) ? ShellPathToFileSystemPath(Path) : Path;
}

DWORD CInitialPathSetting::RenewRandomSortSeed()
{
    RandomSortSeed = ::GetTickCount();
    return RandomSortSeed;
}

CMainFrameSetting::CMainFrameSetting()
{
    // Each key named after its command's place in the main menu, as the
    // keyboard page lists them; unnamed only before the program's command
    // names exist.
    const CCommandNames* names = CCommandNames::Get();
    Accels.LoadResource(kAccelTableId, names ? &names->m_commandTemplates : nullptr);
}

CSystemSetting::CSystemSetting()
    : FavoritePath(DataSubfolder(GetAppInfo().m_dataFolder, kFavoriteNameId)),
      BookmarkPath(DataSubfolder(FavoritePath, kBookmarkNameId)),
      DatabasePath(DataSubfolder(GetAppInfo().m_dataFolder, kDatabaseNameId))
{
    SetResourceString(SpecialFnameFirst, kSpecialFnameFirstId);
}

void CSystemSetting::ClampToRanges()
{
    ThreadCount = kThreadCount.Clamp(ThreadCount);
    CacheSize = kCacheSize.Clamp(CacheSize);
    PreloadCount = kPreloadCount.Clamp(PreloadCount);
    for (SIZE* size : {&ThumbnailSize, &ErrImgSize}) {
        size->cx = kImageSize.Clamp(size->cx);
        size->cy = kImageSize.Clamp(size->cy);
    }
}

CLoadSetting::CLoadSetting()
{
    TitleFilters.Add(kTitleImageNameId, kTitleImagePatternId, true, 0);
    TitleFilters.Add(kImageFormatsNameId, kImageFormatsPatternId, true, 0);
}

CSearchSetting::CSearchSetting()
{
    FileFilters.Add(kRawImagesNameId, kRawImagesPatternId, false, 0);
    FileFilters.Add(kNotImageFormatsNameId, kImageFormatsPatternId, false, fvt::SearchTextFlags::NOT);
}

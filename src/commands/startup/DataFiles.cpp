/*
 * Builds the paths of the program's files from the data folder and the database setting, afresh on
 * each call, so a changed "DatabasePath" takes effect at the next call.
 */
#include "commands/startup/DataFiles.h"

#include "document/FolderCache.h"
#include "foundation/AppInfo.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "settings/Setting.h"
#include "settings/SettingFile.h"

namespace fvt {

const std::wstring& GetDataFolder()
{
    return GetAppInfo().m_dataFolder;
}

std::wstring GetSettingsFilePath()
{
    return GetSettingFilePath(GetDataFolder());
}

std::wstring GetFolderCacheFilePath()
{
    std::wstring path = GetDataFolder();
    return AppendBackslash(path, CFolderCaches::GetFileName());
}

CFolderCaches& RequireFolderCaches()
{
    CFolderCaches* caches = GetFolderCaches();
    // A missing cache becomes a thrown error here, so callers can use the reference unchecked.
    if (!caches)
        ThrowInternalError(L"the folder cache does not exist");
    return *caches;
}

std::wstring GetDatabaseFilePath(const CSetting& setting)
{
    std::wstring path = setting.System.DatabasePath;
    return AppendBackslash(path, L"db.dat");
}

}  // namespace fvt

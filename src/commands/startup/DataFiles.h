#pragma once

#include <string>

class CSetting;

namespace fvt {

class CFolderCaches;

// The program's three files: the settings file and the folder cache in the
// data folder, "db.dat" in the folder of the System setting
// "DatabasePath". The start-up reads them, the quit writes them.
const std::wstring& GetDataFolder();
std::wstring GetSettingsFilePath();
std::wstring GetFolderCacheFilePath();
std::wstring GetDatabaseFilePath(const CSetting& setting);
// The process-wide folder cache; an internal error when it does not exist.
CFolderCaches& RequireFolderCaches();

}  // namespace fvt

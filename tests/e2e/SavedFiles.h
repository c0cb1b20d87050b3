#pragma once

#include <string>
#include <vector>

namespace e2e {

// What the viewer left in its data folder, read through the program's own
// readers. Each check adds a failure of the test that names what is wrong.

// The settings file loads without a question or an error.
void ExpectSettingsLoad();
// The "InitialPath" of the settings file; empty when it does not load.
std::wstring LoadInitialPath();
// The shortcut keys the settings file holds, read as the start-up reads them
// (no question may be asked); the default settings' count for reference.
size_t LoadShortcutCount();
size_t DefaultShortcutCount();
// Writes the default settings as the program saves them into the data
// folder; their bytes.
std::string WriteDefaultSettings();
// The folder cache loads and holds the folder with its file count.
void ExpectFolderCacheHolds(const std::wstring& folder, int fileCount);
// "db.dat" loads; the orientations of its records.
std::vector<int> LoadDatabaseOrientations();
// No temporary file is left anywhere in the data folder.
void ExpectNoTemporaryFile();

}  // namespace e2e

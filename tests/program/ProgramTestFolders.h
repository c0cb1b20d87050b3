#pragma once

#include <string>

namespace fvt_program_test {

// The program's data folder in the test prefix (the one the run and the
// program file read and write): the tests that use it hold the ctest lock
// "datafolder".
std::wstring DataFolder();

// Removes the data folder with everything in it.
void EmptyDataFolder();

// The settings file, the folder cache and the database as a first run with
// default settings places them.
std::wstring SettingFilePath();
std::wstring FolderCachePath();
std::wstring DatabaseFilePath();

// A path of the build folder as this program sees it: Wine shows the Linux
// root as drive Z:.
std::wstring WindowsPathOf(const std::wstring& linuxPath);

// A file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);

// A settings file that the program cannot have written: of a newer version
// and without any section.
std::string NewerSettingFile();

}  // namespace fvt_program_test

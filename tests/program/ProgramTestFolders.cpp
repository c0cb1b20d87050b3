/*
 * Builds the paths of the program's settings, folder cache and database from a data folder that is
 * asked of the shared AppInfo anew on each call, and reads and writes files byte for byte.
 */
#include "ProgramTestFolders.h"
#include "resources/strings/foundation.h"

#include "foundation/AppInfo.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fvt_program_test {

std::wstring DataFolder()
{
    AppInfo& info = GetAppInfo();
    info.Init(IDS_COMPANY_NAME, IDS_PRODUCT_NAME, IDS_PROGRAM_TITLE, 137);
    return info.m_dataFolder;
}

void EmptyDataFolder()
{
    // The error code overload keeps a folder that cannot be removed from throwing out of a test's
    // set-up or tear-down.
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(), ignored);
}

std::wstring SettingFilePath()
{
    return DataFolder() + L"\\Fotiva64.config";
}

std::wstring FolderCachePath()
{
    return DataFolder() + L"\\FolderCache64.config";
}

std::wstring DatabaseFilePath()
{
    return DataFolder() + L"\\DB\\db.dat";
}

std::wstring WindowsPathOf(const std::wstring& linuxPath)
{
    std::wstring path = L"Z:" + linuxPath;
    // For example /home/a becomes Z:\home\a.
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

std::string ReadBytes(const std::wstring& path)
{
    // A stream that did not open yields no characters, which gives the empty result; binary mode
    // keeps \r\n as two bytes.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    const std::filesystem::path file(path);
    // An ofstream makes no folders, so the parents must exist before it opens the file.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string NewerSettingFile()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<FotivaSetting><Version>1.0.9.0</Version></FotivaSetting>\r\n";
}

}  // namespace fvt_program_test

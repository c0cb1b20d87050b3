/*
 * Turns the Linux paths set at build time into paths Wine can open, for the program, its photos
 * and the screenshots.
 */
#include "E2ePaths.h"

#include <windows.h>

#include <algorithm>

namespace e2e {

namespace {

// Wine shows the Linux root as drive Z:.
std::wstring WinePath(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return L"Z:" + path;
}

}  // namespace

std::wstring ProgramFile()
{
    return WinePath(FOTIVA_PROGRAM_FILE);
}

std::wstring PhotoPath(const std::wstring& name)
{
    return WinePath(FOTIVA_E2E_PHOTOS L"/" + name);
}

std::wstring ShotPath(const std::wstring& name)
{
    // Creates the last folder level only; one that already exists is left as it is.
    const std::wstring folder = WinePath(FOTIVA_E2E_SHOTS);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + name;
}

}  // namespace e2e

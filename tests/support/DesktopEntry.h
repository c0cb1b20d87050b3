#pragma once

#include <shlobj.h>
#include <windows.h>

#include <string>

namespace fvt_test {

// A file or folder of a name no other test uses on the desktop of the test
// prefix (whose home is the build's own), gone with the object; lets a
// listing of the desktop be checked for something known.
class CDesktopEntry
{
public:
    CDesktopEntry(const std::wstring& name, bool folder) : m_folder(folder)
    {
        wchar_t desktop[MAX_PATH] = {};
        if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_CREATE, nullptr, 0, desktop)))
            return;
        m_path = std::wstring(desktop) + L"\\" + name;
        const bool made = folder ? ::CreateDirectoryW(m_path.c_str(), nullptr) != FALSE : MakeFile();
        if (!made)
            m_path.clear();
    }
    ~CDesktopEntry()
    {
        if (!m_path.empty())
            m_folder ? ::RemoveDirectoryW(m_path.c_str()) : ::DeleteFileW(m_path.c_str());
    }
    CDesktopEntry(const CDesktopEntry&) = delete;
    CDesktopEntry& operator=(const CDesktopEntry&) = delete;

    // Empty when it could not be made.
    const std::wstring& Path() const { return m_path; }

private:
    bool MakeFile() const
    {
        const HANDLE file =
            ::CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        ::CloseHandle(file);
        return true;
    }

    bool m_folder;
    std::wstring m_path;
};

}  // namespace fvt_test

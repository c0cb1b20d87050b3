#pragma once

#include "foundation/Lock.h"

#include <windows.h>

#include <map>
#include <string>

class CVersionInfo;

// What the program is and where it keeps its files. One global record,
// filled once by the start-up and only read afterwards.
class AppInfo
{
public:
    AppInfo();
    AppInfo(const AppInfo&) = delete;
    AppInfo& operator=(const AppInfo&) = delete;

    // Loads the texts (IDS_RESOURCE_STRING_MISSING when one is missing), makes
    // the data folder path and reads the program's version block; later calls
    // do nothing. Nothing is created below the application-data folder here.
    void Init(UINT companyId, UINT productId, UINT titleId, WORD iconId);
    void SetHomepageId(UINT id);
    // Version and legal notice of the program file
    // (IDS_FAILED_GET_VERSION_INFORMATION_SIZE,
    // IDS_VERSION_INFORMATION_MISSING, IDS_VERSION_INFORMATION_VALUE_MISSING,
    // IDS_VERSION_INFORMATION_VALUE_EMPTY, IDS_VERSION_INFORMATION_INVALID;
    // IDS_CAST_ERROR for a part above 16 bits).
    void ReadVersionInfo();
    void ReadVersionInfo(const CVersionInfo& info);

    // "title  a.b.c.d   x64"
    std::wstring GetVersionString() const;
    // The settings file's name, without folder.
    std::wstring GetConfigFileName() const;
    // base + "64" + ".config"
    static std::wstring MakeConfigFileName(const std::wstring& base);

    // The process-wide lock; AppInfo itself never takes it.
    CAutoCriticalSection& m_lock;
    bool m_initialized = false;
    std::wstring m_company;
    std::wstring m_product;
    std::wstring m_title;
    std::wstring m_homepage;
    WORD m_iconId = 0;
    WORD m_version[4] = {};  // major, minor, build, revision
    std::wstring m_dataFolder;
    std::wstring m_legalNotice;
};

// The program's record.
AppInfo& GetAppInfo();

// The folder of the running program file, with a trailing backslash.
std::wstring GetProgramFolder();

// The user's application-data folder, created when missing; false (folder
// untouched) when the shell cannot tell it.
bool GetAppDataFolder(std::wstring& folder);

// Loads the texts of first to last into table. A missing text is rethrown
// when asked, else stored as empty.
void LoadStringRange(std::map<UINT, std::wstring>& table, UINT first, UINT last, bool rethrow);
void TryLoadString(std::wstring& text, UINT id, bool rethrow);

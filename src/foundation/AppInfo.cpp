/*
 * Holds one process-wide record of the program's texts, version and data folder, and loads
 * resource strings singly or by range. Init fills the record: it loads the strings, extends the
 * data folder by company and product, then reads the version block of the running module. Until it
 * has run, those fields are empty or zero. The homepage text is loaded separately through
 * SetHomepageId.
 */
#include "foundation/AppInfo.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "foundation/VersionInfo.h"

#include <shlobj.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr wchar_t kPlatformSuffix[] = L"64";
constexpr wchar_t kConfigExtension[] = L".config";
constexpr size_t kVersionParts = 4;

std::wstring OwnModulePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    return std::wstring(buffer.data(), length);
}

}  // namespace

std::wstring GetProgramFolder()
{
    std::wstring path = OwnModulePath();
    // The + 1 keeps the separator: "C:\A\b.exe" gives "C:\A\". Without a separator npos + 1 wraps
    // to 0 and the path becomes empty.
    path.erase(path.find_last_of(L"\\/") + 1);
    return path;
}

AppInfo::AppInfo() : m_lock(GetAppCriticalSection())
{
}

void AppInfo::Init(UINT companyId, UINT productId, UINT titleId, WORD iconId)
{
    if (m_initialized)
        return;
    m_initialized = true;
    LoadResourceString(m_company, companyId, true);
    LoadResourceString(m_product, productId, true);
    LoadResourceString(m_title, titleId, true);
    // Without an application-data folder the path stays relative.
    GetAppDataFolder(m_dataFolder);
    AppendBackslash(m_dataFolder, m_company);
    AppendBackslash(m_dataFolder, m_product);
    if (iconId != 0)
        m_iconId = iconId;
    ReadVersionInfo();
}

void AppInfo::SetHomepageId(UINT id)
{
    LoadResourceString(m_homepage, id, true);
}

void AppInfo::ReadVersionInfo()
{
    CVersionInfo info;
    info.Load(OwnModulePath());
    ReadVersionInfo(info);
}

void AppInfo::ReadVersionInfo(const CVersionInfo& info)
{
    const std::vector<UINT32> numbers = GetProductVersion(info, kVersionParts);
    WORD version[kVersionParts] = {};
    for (size_t i = 0; i < kVersionParts; ++i) {
        // Checked before the cast, which would silently cut 65536 down to 0.
        if (numbers[i] > 0xFFFF)
            ThrowCastError(L"DWORD", L"WORD", std::to_wstring(numbers[i]));
        version[i] = static_cast<WORD>(numbers[i]);
    }
    // Fetched before any member is written, so a throw here or in the loop leaves the old version
    // and notice in place.
    std::wstring legalNotice = GetVersionInfoString(info, L"\\StringFileInfo\\", L"\\LegalCopyright");
    std::copy(std::begin(version), std::end(version), m_version);
    m_legalNotice = std::move(legalNotice);
}

std::wstring AppInfo::GetVersionString() const
{
    std::wstring text = m_title + L"  ";
    for (size_t i = 0; i < kVersionParts; ++i) {
        if (i > 0)
            text += L".";
        text += std::to_wstring(m_version[i]);
    }
    return text + L"   x64";
}

std::wstring AppInfo::GetConfigFileName() const
{
    return MakeConfigFileName(m_product);
}

std::wstring AppInfo::MakeConfigFileName(const std::wstring& base)
{
    return base + kPlatformSuffix + kConfigExtension;
}

AppInfo& GetAppInfo()
{
    static AppInfo info;
    return info;
}

namespace {

// Built before the entry function runs, and with it the process-wide lock.
[[maybe_unused]] const AppInfo& g_builtEarly = GetAppInfo();

}  // namespace

bool GetAppDataFolder(std::wstring& folder)
{
    wchar_t buffer[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_APPDATA, TRUE))
        return false;
    folder = buffer;
    return true;
}

void TryLoadString(std::wstring& text, UINT id, bool rethrow)
{
    text.clear();
    try {
        LoadResourceString(text, id, true);
    } catch (...) {
        // Drops whatever a failed load may have left, so the caller sees an empty text in either
        // case.
        text.clear();
        if (rethrow)
            throw;
    }
}

void LoadStringRange(std::map<UINT, std::wstring>& table, UINT first, UINT last, bool rethrow)
{
    // A first above last loads nothing.
    for (UINT id = first; id <= last; ++id) {
        std::wstring text;
        TryLoadString(text, id, rethrow);
        table[id] = std::move(text);
        // Leaves before the increment: with last at the highest UINT, id would wrap to 0 and the
        // loop would never end.
        if (id == last)
            break;
    }
}

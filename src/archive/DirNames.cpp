#include "archive/DirNames.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Terminable.h"
#include "foundation/Thread.h"
#include "shell/ShellFolder.h"

#include <cwctype>
#include <vector>

namespace {

constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

bool IsDots(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

bool IsDesktopIni(const wchar_t* name)
{
    return ::CompareStringOrdinal(name, -1, L"desktop.ini", -1, TRUE) == CSTR_EQUAL;
}

// The extension in lower case, marked when the name starts with a dot: the
// shell never hides the extension of such a name, so it has its own sample.
std::wstring ExtensionKey(const std::wstring& name)
{
    const size_t dot = name.rfind(L'.');
    std::wstring key = name.empty() || name[0] != L'.' ? L"|" : L".|";
    if (dot != std::wstring::npos) {
        for (size_t i = dot + 1; i < name.size(); ++i)
            key += static_cast<wchar_t>(std::towlower(name[i]));
    }
    return key;
}

// False when the folder cannot be read or holds a "desktop.ini".
bool ReadEntries(const std::wstring& folderPath, const CTerminable* canceller,
                 std::unordered_map<std::wstring, CDirNames::CEntry>& files)
{
    const std::wstring pattern = folderPath + (folderPath.back() == L'\\' ? L"*" : L"\\*");
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool complete = true;
    do {
        if (canceller && canceller->IsTerminated()) {
            complete = false;
            break;
        }
        if (IsDesktopIni(data.cFileName)) {
            complete = false;
            break;
        }
        if (IsDots(data.cFileName) || (data.dwFileAttributes & kNotPlain))
            continue;
        CDirNames::CEntry& entry = files[data.cFileName];
        entry.time = data.ftLastWriteTime;
        entry.size = static_cast<INT64>((static_cast<UINT64>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return complete;
}

}  // namespace

void CDirNames::Read(const std::wstring& folderPath, const CTerminable* canceller)
{
    m_files.clear();
    m_shownAsIs.clear();
    if (folderPath.empty())
        return;
    bool complete = false;
    // The worker borrows the map: RunWorkerCancellable returns only after
    // the worker has ended. A folder on an unreachable share may block the
    // pass, which the canceller must be able to end.
    auto readAll = [this, &folderPath, canceller, &complete] {
        complete = ReadEntries(folderPath, canceller, m_files);
    };
    bool ran = false;
    if (canceller) {
        CIOWorkerThreadImpl<decltype(readAll)> worker(readAll);
        ran = RunWorkerCancellable(worker, *canceller);
    }
    if (!ran)
        readAll();
    if (!complete)
        m_files.clear();
}

const CDirNames::CEntry* CDirNames::FindPlainFile(const std::wstring& name) const
{
    const auto found = m_files.find(name);
    return found == m_files.end() ? nullptr : &found->second;
}

HRESULT CDirNames::GetDisplayName(IShellFolder* folder, LPCITEMIDLIST child, const std::wstring& parsingName,
                                  std::wstring& displayName)
{
    if (!FindPlainFile(parsingName))
        return GetDisplayNameOf(folder, child, SHGDN_INFOLDER, displayName);
    const std::wstring key = ExtensionKey(parsingName);
    const auto known = m_shownAsIs.find(key);
    if (known != m_shownAsIs.end() && known->second) {
        displayName = parsingName;
        return S_OK;
    }
    const HRESULT hr = GetDisplayNameOf(folder, child, SHGDN_INFOLDER, displayName);
    if (SUCCEEDED(hr) && known == m_shownAsIs.end())
        m_shownAsIs.emplace(key, displayName == parsingName);
    return hr;
}

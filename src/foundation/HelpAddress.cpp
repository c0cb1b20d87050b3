#include "foundation/HelpAddress.h"

#include "foundation/AppInfo.h"
#include "foundation/Exception.h"
#include "foundation/ShellExecute.h"

namespace {

// What opens a help text that no program is registered for.
constexpr wchar_t kTextReader[] = L"notepad.exe";

}  // namespace

std::wstring ResolveHelpAddress(const std::wstring& address)
{
    // A colon marks a scheme ("https:", "mailto:") or a drive; a leading
    // slash a rooted or network path.
    if (address.empty() || address.find(L':') != std::wstring::npos || address.front() == L'\\' ||
        address.front() == L'/')
        return address;
    return GetProgramFolder() + address;
}

void OpenHelpAddress(const std::wstring& address)
{
    const std::wstring path = ResolveHelpAddress(address);
    try {
        ShellExecuteOpen(path, L"");
    } catch (const my::CException& error) {
        if (error.m_hr != HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION))
            throw;
        ShellExecuteOpen(kTextReader, L"\"" + path + L"\"");
    }
}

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
        // A Markdown file often has no program of its own. Windows 10 and 11
        // then show their "How do you want to open this file?" chooser and
        // report success; a shell that fails instead (Wine, a Windows whose
        // chooser is turned off) is met with a reader every Windows has.
        if (error.m_hr != HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION))
            throw;
        ShellExecuteOpen(kTextReader, L"\"" + path + L"\"");
    }
}

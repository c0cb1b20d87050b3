/*
 * Starts another program with a quoted command line, and finds the running program's own full path
 * by searching for the first token of its command line. The two functions share no state.
 */
#include "foundation/Process.h"

#include "foundation/LastError.h"

#include <shellapi.h>

#include <vector>

HRESULT StartProcess(PROCESS_INFORMATION& info, const std::wstring& exePath, const std::wstring& arguments,
                     const std::wstring& currentFolder, STARTUPINFOW* startup)
{
    std::wstring commandLine = L"\"" + exePath + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW defaultStartup{};
    defaultStartup.cb = sizeof(defaultStartup);
    // Zeroed before the call, so a failed start leaves null handles in info; after a successful
    // one the caller has both handles to close.
    info = PROCESS_INFORMATION{};
    // CreateProcessW may write into the command line.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    if (!::CreateProcessW(exePath.c_str(), buffer.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          currentFolder.empty() ? nullptr : currentFolder.c_str(),
                          startup ? startup : &defaultStartup, &info))
        return LastErrorOrFail();
    return S_OK;
}

bool GetExePathFromCommandLine(std::wstring& path)
{
    int count = 0;
    LPWSTR* tokens = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!tokens)
        return false;
    const std::wstring first = count > 0 ? tokens[0] : L"";
    ::LocalFree(tokens);
    if (first.empty())
        return false;
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::SearchPathW(nullptr, first.c_str(), L".EXE", static_cast<DWORD>(buffer.size()),
                                           buffer.data(), nullptr);
        if (length == 0)
            return false;
        // SearchPathW returns the length without the terminator when the text fits, else the size
        // needed with it. A path of 300 characters gives 301 first, the buffer grows to 301, and
        // the second pass returns 300.
        if (length < buffer.size()) {
            path.assign(buffer.data(), length);
            return true;
        }
        buffer.resize(length);
    }
}

#pragma once

#include "support/WindowCreationHook.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fvt_test {

// The shell's file operation asks its own questions (move to the trash?) in
// dialogs on this thread. A hook sees each dialog being made and posts it
// the answer, which its modal loop reads first.
class CQuestionAnswerer
{
public:
    // Yes, else the given answer (IDNO for a refusal).
    explicit CQuestionAnswerer(int answer = IDYES)
        : m_hook([answer](HWND window) {
              if (ClassNameOf(window) != L"#32770")
                  return;
              // The answer to a question; OK for a notice that has no such button.
              ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
              ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
              ++s_count;
          })
    {
        s_count = 0;
    }

    // The dialogs the last answerer answered.
    static int Count() { return s_count; }

private:
    static inline int s_count = 0;
    const CWindowCreationHook m_hook;
};

// The files of the test home's trash (the Unix folder seen through drive Z:).
inline std::vector<std::wstring> TrashedNames()
{
    const wchar_t* dataHome = _wgetenv(L"XDG_DATA_HOME");
    if (!dataHome)
        return {};
    std::wstring folder = std::wstring(L"Z:") + dataHome + L"/Trash/files";
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    std::vector<std::wstring> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().wstring());
    return names;
}

}  // namespace fvt_test

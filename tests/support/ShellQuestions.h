#pragma once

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
    {
        s_count = 0;
        s_answer = answer;
        m_hook = ::SetWindowsHookExW(WH_CBT, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CQuestionAnswerer() { ::UnhookWindowsHookEx(m_hook); }
    CQuestionAnswerer(const CQuestionAnswerer&) = delete;
    CQuestionAnswerer& operator=(const CQuestionAnswerer&) = delete;

    static int Count() { return s_count; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND) {
            const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
            if (create->lpcs->lpszClass == MAKEINTATOM(32770) ||
                (!IS_INTRESOURCE(create->lpcs->lpszClass) && std::wstring(create->lpcs->lpszClass) == L"#32770")) {
                const HWND dialog = reinterpret_cast<HWND>(wParam);
                // The answer to a question; OK for a notice that has no such button.
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(s_answer, BN_CLICKED), 0);
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                ++s_count;
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline int s_count = 0;
    static inline int s_answer = IDYES;
    HHOOK m_hook;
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

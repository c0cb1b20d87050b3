#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace fvt_test {

// Hands each window made on this thread, as it is made, to a function of the
// test (a WH_CBT hook), while the hook lives. One at a time.
class CWindowCreationHook
{
public:
    using Made = std::function<void(HWND window)>;

    explicit CWindowCreationHook(Made made)
    {
        s_made = std::move(made);
        m_hook = ::SetWindowsHookExW(WH_CBT, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CWindowCreationHook()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_made = nullptr;
    }
    CWindowCreationHook(const CWindowCreationHook&) = delete;
    CWindowCreationHook& operator=(const CWindowCreationHook&) = delete;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && s_made)
            s_made(reinterpret_cast<HWND>(wParam));
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline Made s_made;
    HHOOK m_hook = nullptr;
};

// The window's class name.
inline std::wstring ClassNameOf(HWND window)
{
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

}  // namespace fvt_test

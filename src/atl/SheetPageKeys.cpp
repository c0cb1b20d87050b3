#include "atl/AtlPropSheet.h"

namespace WTL {

namespace {

thread_local HHOOK t_pageKeyHook = nullptr;

bool IsDown(int key)
{
    return (::GetKeyState(key) & 0x8000) != 0;
}

// Ctrl+Tab and Ctrl+PageDown go on a page, Ctrl+Shift+Tab and Ctrl+PageUp
// back; 0 for any other key.
int PageStep(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || !IsDown(VK_CONTROL) || IsDown(VK_MENU))
        return 0;
    switch (msg.wParam) {
    case VK_TAB:
        return IsDown(VK_SHIFT) ? -1 : 1;
    case VK_NEXT:
        return 1;
    case VK_PRIOR:
        return -1;
    default:
        return 0;
    }
}

// The property sheet the window belongs to, null for none: a dialog whose
// tab control is its own child.
HWND FindSheet(HWND window)
{
    const HWND root = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
    wchar_t name[16]{};
    if (!root || !::GetClassNameW(root, name, 16) || ::lstrcmpW(name, L"#32770") != 0)
        return nullptr;
    const auto tabs = reinterpret_cast<HWND>(::SendMessageW(root, PSM_GETTABCONTROL, 0, 0));
    return tabs && ::IsChild(root, tabs) && ::GetClassNameW(tabs, name, 16) && ::lstrcmpW(name, WC_TABCONTROLW) == 0
               ? root
               : nullptr;
}

LRESULT CALLBACK PageKeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    const int step = code == HC_ACTION && wParam == PM_REMOVE ? PageStep(*msg) : 0;
    // A control that wants every key (a multi-line edit) keeps Ctrl+Tab.
    const HWND sheet = step ? FindSheet(msg->hwnd) : nullptr;
    if (sheet && !(::SendMessageW(msg->hwnd, WM_GETDLGCODE, 0, lParam) & DLGC_WANTMESSAGE)) {
        CPropertySheetWindow window(sheet);
        const int count = static_cast<int>(::SendMessageW(window.GetTabControl(), TCM_GETITEMCOUNT, 0, 0));
        if (count > 0)
            window.SetActivePage(((window.GetActiveIndex() + step) % count + count) % count);
        msg->message = WM_NULL;
    }
    return ::CallNextHookEx(t_pageKeyHook, code, wParam, lParam);
}

}  // namespace

CSheetPageKeys::CSheetPageKeys() noexcept
{
    if (!t_pageKeyHook) {
        t_pageKeyHook = ::SetWindowsHookExW(WH_GETMESSAGE, PageKeyHook, nullptr, ::GetCurrentThreadId());
        m_owner = t_pageKeyHook != nullptr;
    }
}

CSheetPageKeys::~CSheetPageKeys()
{
    if (!m_owner)
        return;
    ::UnhookWindowsHookEx(t_pageKeyHook);
    t_pageKeyHook = nullptr;
}

}  // namespace WTL

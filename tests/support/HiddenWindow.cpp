/*
 * Creates a popup window whose messages go to a std::function first, and to DefWindowProcW when
 * there is none or it returns false. The object's address travels as the creation parameter into
 * the window's user data, where WindowProc finds it for later messages.
 */
#include "support/HiddenWindow.h"

#include <stdexcept>

namespace fvt_test {

namespace {
const wchar_t kClassName[] = L"FotivaTestWindow";

void RegisterOnce(WNDPROC proc)
{
    // The static registers the class at the first call only and keeps the result: a later call's
    // proc is ignored, and a failed registration is not tried again.
    static const ATOM atom = [proc] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc);
    }();
    if (!atom)
        throw std::runtime_error("cannot register the test window class");
}
}  // namespace

// The handler is stored before the window is created, since CreateWindowExW already sends messages
// to it; Handle() is still null during those.
CHiddenWindow::CHiddenWindow(Handler handler, RECT rect)
    : m_handler(std::move(handler))
{
    RegisterOnce(&WindowProc);
    m_hwnd = ::CreateWindowExW(0, kClassName, L"Fotiva test", WS_POPUP, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), this);
    if (!m_hwnd)
        throw std::runtime_error("cannot create the test window");
}

CHiddenWindow::~CHiddenWindow()
{
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
}

void CHiddenWindow::ShowOnTop()
{
    ::SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::UpdateWindow(m_hwnd);
}

LRESULT CALLBACK CHiddenWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // A message that comes before WM_NCCREATE finds null here and gets the default treatment.
    auto* self = reinterpret_cast<CHiddenWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Forgetting the handle at the window's last message keeps the destructor from destroying a
    // window that is already gone. The handler still sees this message, with Handle() null.
    if (self && msg == WM_NCDESTROY)
        self->m_hwnd = nullptr;
    LRESULT result = 0;
    if (self && self->m_handler && self->m_handler(msg, wParam, lParam, result))
        return result;
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace fvt_test

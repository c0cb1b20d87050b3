/*
 * Gives a view a real top-level window to send its commands to. The window finds its host through
 * its user data, so WindowProc can record each command id and run the test's callback before the
 * sender's call returns.
 */
#include "support/StandInFrameHost.h"

#include <stdexcept>

namespace fvt_standin {

namespace {

constexpr wchar_t kClassName[] = L"FotivaStandInFrame";

}  // namespace

CStandInFrameHost::CStandInFrameHost(SIZE size)
    : m_cursors{::LoadCursorW(nullptr, IDC_ARROW), ::LoadCursorW(nullptr, IDC_HAND), ::LoadCursorW(nullptr, IDC_NO),
                ::LoadCursorW(nullptr, IDC_HELP), ::LoadCursorW(nullptr, IDC_SIZEWE)}
{
    // With a second host the class already exists; the failed registration is ignored, as the
    // window can be made from the existing class.
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
    m_window = ::CreateWindowExW(WS_EX_TOPMOST, kClassName, L"Fotiva view", WS_POPUP | WS_VISIBLE, 0, 0, size.cx,
                                 size.cy, nullptr, nullptr, wc.hInstance, this);
    if (!m_window)
        throw std::runtime_error("cannot create the frame window");
    ::UpdateWindow(m_window);
}

CStandInFrameHost::~CStandInFrameHost()
{
    ::DestroyWindow(m_window);
}

LRESULT CALLBACK CStandInFrameHost::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before this one find no host and go to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CStandInFrameHost*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && msg == WM_COMMAND) {
        // Recorded before the callback runs, so the callback finds its own id last in the list.
        self->m_commands.push_back(LOWORD(wParam));
        if (self->m_onCommand)
            self->m_onCommand(LOWORD(wParam));
        return 0;
    }
    return ::DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace fvt_standin

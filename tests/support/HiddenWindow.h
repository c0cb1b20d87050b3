#pragma once

#include <windows.h>

#include <functional>

namespace fvt_test {

// A plain top-level window for tests that need a message target: hidden
// unless shown, with an optional handler that sees every message first.
class CHiddenWindow
{
public:
    using Handler = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    explicit CHiddenWindow(Handler handler = {}, RECT rect = {0, 0, 320, 240});
    ~CHiddenWindow();
    CHiddenWindow(const CHiddenWindow&) = delete;
    CHiddenWindow& operator=(const CHiddenWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    // Shows the window on top and paints it, so it can be photographed.
    void ShowOnTop();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    Handler m_handler;
    HWND m_hwnd = nullptr;
};

}  // namespace fvt_test

#pragma once

#include "support/HiddenWindow.h"

#include <windows.h>

#include <memory>

namespace fvt_test {

// Puts a class made of window mix-ins on a hidden window. T has an HWND
// m_hWnd and a message map; the window comes after every part of T and goes
// before any of them, so each message finds T whole.
template <class T>
class CMixinHostWindow : public T
{
public:
    CMixinHostWindow()
        : m_window(std::make_unique<CHiddenWindow>([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
              return this->m_hWnd && this->ProcessWindowMessage(this->m_hWnd, msg, wParam, lParam, result) != FALSE;
          }))
    {
        this->m_hWnd = m_window->Handle();
    }

    void Destroy()
    {
        m_window.reset();
        this->m_hWnd = nullptr;
    }

private:
    std::unique_ptr<CHiddenWindow> m_window;
};

}  // namespace fvt_test

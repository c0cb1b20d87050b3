#pragma once

#include "support/HiddenWindow.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace fvt_test {

// A shown top-level window on a white background for the controls under
// test; extra sees each message first.
class CControlHost
{
public:
    using Handler = CHiddenWindow::Handler;

    explicit CControlHost(Handler extra = {}, RECT rect = {40, 40, 240, 140})
        : m_extra(std::move(extra)),
          m_window(std::make_unique<CHiddenWindow>(
              [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
                  if (m_extra && m_extra(msg, wParam, lParam, result))
                      return true;
                  if (msg != WM_ERASEBKGND)
                      return false;
                  RECT client;
                  ::GetClientRect(m_window->Handle(), &client);
                  ::FillRect(reinterpret_cast<HDC>(wParam), &client,
                             static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
                  result = 1;
                  return true;
              },
              rect))
    {
    }

    HWND Handle() const { return m_window->Handle(); }
    void Show() { m_window->ShowOnTop(); }

    // A child control of a system class on this window.
    HWND AddChild(const wchar_t* className, DWORD style, RECT rect, int id, const wchar_t* text = L"") const
    {
        return ::CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                 nullptr);
    }

private:
    Handler m_extra;
    std::unique_ptr<CHiddenWindow> m_window;
};

// Paints every window of the thread now.
inline void PaintNow(HWND window)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::GdiFlush();
}

// Paints, then reads the window's pixels until ready holds for them: Wine
// hands a repainted window to the screen a little later. The last reading
// when the deadline passes.
inline CPixels ShotWhen(HWND root, HWND window, const std::function<bool(const CPixels&)>& ready)
{
    PaintNow(root);
    CPixels pixels;
    PollUntil([&] {
        pixels = CaptureClient(window);
        return ready(pixels);
    }, std::chrono::seconds(5));
    return pixels;
}

}  // namespace fvt_test

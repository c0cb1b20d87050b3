/*
 * Helpers for dialog tests that find the key-capture window, bring it to the front, click into it,
 * and pick combo box entries by their text.
 */
#include "settings_dialog/KeyInput.h"

#include "settings_dialog/SheetTesting.h"
#include "uikit/windows/WindowUtil.h"

namespace fvt_test {

namespace {

// The capture window is recognised by this title alone, so it must match the dialog's caption
// exactly.
constexpr wchar_t kCaptureCaption[] = L"Shortcut key input";

}  // namespace

HWND FindKeyCapture()
{
    CWindowCollector collector;
    collector.CollectThreadWindows(::GetCurrentThreadId());
    for (const HWND window : collector.m_windows) {
        std::wstring caption;
        GetWindowTextString(window, caption);
        if (caption == kCaptureCaption)
            return window;
    }
    return nullptr;
}

bool ActivateForInput(HWND window)
{
    ::SetForegroundWindow(window);
    ::SetActiveWindow(window);
    ::SetFocus(window);
    // Reads the state back, since the calls above may be refused by the system. The focus is set
    // but not part of the answer.
    return ::GetForegroundWindow() == window && ::GetActiveWindow() == window;
}

void ClickInto(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    // Screen coordinates: a window from 100 to 300 across is clicked at 200.
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    Click(centre);
}

void PickComboText(HWND dialog, int id, const std::wstring& text)
{
    // Starting at -1 searches the whole list, and only a full match counts. Without one the index
    // is CB_ERR, which is passed on as it is.
    const LRESULT index = ::SendDlgItemMessageW(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text.c_str()));
    PickComboItem(dialog, id, static_cast<int>(index));
}

}  // namespace fvt_test

/*
 * Sets up a visible 320 x 240 window that records the commands sent to it.
 */
#include "ViewTestHost.h"

namespace view_test {

CTestHost::CTestHost()
    : m_cursors{::LoadCursorW(nullptr, IDC_ARROW), ::LoadCursorW(nullptr, IDC_HAND), ::LoadCursorW(nullptr, IDC_NO),
                ::LoadCursorW(nullptr, IDC_HELP), ::LoadCursorW(nullptr, IDC_SIZEWE)},
      m_window(
          [this](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
              if (msg != WM_COMMAND)
                  return false;
              // Only the low word is the command id; the high word of WM_COMMAND's wParam holds
              // the notification code.
              m_commands.push_back(LOWORD(wParam));
              result = 0;
              return true;
          },
          {0, 0, 320, 240})
{
    m_window.ShowOnTop();
}

}  // namespace view_test

#pragma once

#include "archive/PasswordManager.h"
#include "support/HiddenWindow.h"

#include <deque>
#include <functional>
#include <string>

namespace fvt_test {

// The process's password cache while it lives, prompting through a hidden
// window of the test thread as the main frame does. Each prompt runs
// whileOpen (as a dialog's loop would), then answers with the next of
// answers, or cancels once none is left.
class CPromptWindow
{
public:
    static constexpr UINT kMessage = WM_APP + 9;

    CPromptWindow()
        : m_window([this](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
              if (msg != kMessage)
                  return false;
              result = Answer(*reinterpret_cast<LONG*>(wParam));
              return true;
          })
    {
    }

private:
    LRESULT Answer(LONG& cancelled)
    {
        ++prompts;
        // A copy: the step may clear the hook while it runs.
        const std::function<void()> step = whileOpen;
        if (step)
            step();
        if (answers.empty()) {
            cancelled = 1;
            return 0;
        }
        m_answer = answers.front();
        answers.pop_front();
        return reinterpret_cast<LRESULT>(m_answer.c_str());
    }

    CHiddenWindow m_window;
    std::wstring m_answer;

public:
    std::deque<std::wstring> answers;
    std::function<void()> whileOpen;
    int prompts = 0;
    CPasswordManager manager{m_window.Handle(), kMessage};
};

}  // namespace fvt_test

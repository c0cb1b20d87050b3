#pragma once

#include "app/FrameCommandHost.h"
#include "foundation/Exception.h"
#include "resources/strings/view.h"

#include <windows.h>

namespace commands_test {

// Plays the main frame for the commands while it lives: an optional view
// and window, and a count of the settings applied and saved (applying
// throws while m_applyFails is set).
class CTestFrame : public fvt::IFrameCommandHost
{
public:
    explicit CTestFrame(fvt::CMainView* view = nullptr, HWND window = nullptr) : m_view(view), m_window(window)
    {
        m_previous = Instance;
        Instance = this;
    }
    ~CTestFrame() { Instance = m_previous; }
    CTestFrame(const CTestFrame&) = delete;
    CTestFrame& operator=(const CTestFrame&) = delete;

    HWND GetFrameWindow() const override { return m_window; }
    fvt::CMainView* GetMainView() const override { return m_view; }
    void ApplySetting() override
    {
        ++m_applied;
        if (m_applyFails)
            throw my::CException(IDS_NO_LAYOUT);
    }
    void SaveSetting() override { ++m_saved; }
    bool IsRightButtonMenuCommand() const override { return m_rightButtonMenuCommand; }

    fvt::CMainView* m_view;
    HWND m_window;
    bool m_applyFails = false;
    bool m_rightButtonMenuCommand = false;
    int m_applied = 0;
    int m_saved = 0;

private:
    fvt::IFrameCommandHost* m_previous;
};

}  // namespace commands_test

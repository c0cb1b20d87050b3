#pragma once

#include <windows.h>

namespace fvt {

class CMainView;
class CPlayPanel;

// What the program's commands need of the main frame, which implements it;
// the frame publishes itself for its lifetime. Commands run with no frame
// (start-up before the window, tests) find no instance and skip what
// belongs to the frame.
class IFrameCommandHost
{
public:
    // The frame window; null before it is created.
    virtual HWND GetFrameWindow() const = 0;
    // The main view; null while its window does not exist.
    virtual CMainView* GetMainView() const = 0;
    // The window settings applied to the frame and its bars.
    virtual void ApplySetting() = 0;
    // The frame's window state stored into the current settings.
    virtual void SaveSetting() = 0;
    // Whether the frame is handling a menu's WM_COMMAND whose item was
    // released with the right mouse button in the command bar's popup.
    virtual bool IsRightButtonMenuCommand() const = 0;
    // The interface font made from the Design setting "Font"; null when the
    // frame has none.
    virtual HFONT GetUIFont() const { return nullptr; }
    // The play panel, which holds the slideshow; null when the frame has none.
    virtual CPlayPanel* GetPlayPanel() const { return nullptr; }

    // The published frame, or null.
    static inline IFrameCommandHost* Instance = nullptr;

protected:
    ~IFrameCommandHost() = default;
};

}  // namespace fvt

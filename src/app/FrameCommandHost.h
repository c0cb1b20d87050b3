#pragma once

#include "uikit/windows/Dpi.h"

#include <windows.h>

namespace fvt {

class CAddressBar;
class CCommandBar;
class CMainView;
class CPlayPanel;
class CSidePanel;

// What the program's commands take from the main frame, which implements it;
// the frame publishes itself for its lifetime, and this is the commands' one
// way to it. Commands run with no frame (start-up before the window, tests)
// find no instance and skip what belongs to the frame.
class IFrameCommandHost
{
public:
    // The frame window, owner of the commands' dialogs, menus and clipboard
    // data; null before it is created.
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
    // The frame's DPI, which menus and their pictures are sized for.
    virtual CDpiPair GetDpiPair() const { return {}; }
    // One pass of the frame's idle update, so that a menu about to show
    // enables what can run now.
    virtual void RunIdlePass() {}
    // Hides every auto-hiding bar that shows now.
    virtual void HideAutoHideBars() {}
    // The frame's bars; null when the frame has none. Their windows may not
    // exist yet.
    virtual CCommandBar* GetCommandBar() const { return nullptr; }
    virtual CAddressBar* GetAddressBar() const { return nullptr; }
    virtual CSidePanel* GetSidePanel() const { return nullptr; }
    // The play panel, which holds the slideshow.
    virtual CPlayPanel* GetPlayPanel() const { return nullptr; }

    // The published frame, or null.
    static inline IFrameCommandHost* Instance = nullptr;

protected:
    ~IFrameCommandHost() = default;
};

}  // namespace fvt

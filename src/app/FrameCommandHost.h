#pragma once

#include "uikit/windows/Dpi.h"

#include <windows.h>

class CBookmarkMenu;

namespace fvt {

class CFolderView;
class CMainView;
class CSlideshow;

// The frame's buttons whose menus drop from them.
enum class FrameButton
{
    // The address bar's search-menu button.
    SearchMenu,
    // The play panel's menu button.
    PlayMenu,
};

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
    // Shows a popup through the menu bar's popup tracking at a screen point
    // and answers the chosen id; 0 when nothing was chosen or the bar has no
    // window.
    virtual UINT TrackMenu(HMENU /*popup*/, UINT /*flags*/, POINT /*screen*/) { return 0; }
    // A button's screen rectangle; false when its bar has no window.
    virtual bool GetButtonRect(FrameButton /*button*/, RECT& /*screen*/) const { return false; }
    // A top-level popup of the menu bar's menu by position; null without one.
    virtual HMENU GetMenuBarPopup(int /*position*/) const { return nullptr; }
    // The menu bar's bookmark menu model; null without a bar.
    virtual CBookmarkMenu* GetBookmarkMenu() const { return nullptr; }

    // The side panel. Whether the keyboard focus is in it (the panel's
    // window or one of its descendants).
    virtual bool IsFocusInSidePanel() const { return false; }
    // The tree of its current tab; null on a tab without one or while the
    // tabs have no window.
    virtual CFolderView* GetActiveFolderView() const { return nullptr; }
    // The index of its current tab; 0 without one.
    virtual int GetSideViewIndex() const { return 0; }
    // Whether one of its trees marks an item as cut to the clipboard.
    virtual bool HasCutTreeItem() const { return false; }

    // The slideshow its play panel shows; null when the frame has no play
    // panel.
    virtual CSlideshow* GetSlideshow() const { return nullptr; }

    // The published frame, or null.
    static inline IFrameCommandHost* Instance = nullptr;

protected:
    ~IFrameCommandHost() = default;
};

}  // namespace fvt

#pragma once

#include "commands/table/CommandRoles.h"
#include "commands/table/ProgramCommand.h"
#include "foundation/ScopedListener.h"
#include "resources/Menus.h"
#include "uikit/windows/Dpi.h"

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class CSetting;

namespace qzr {
class CPopupMenu;
}

namespace fvt {

class CLayout;

// A menu of the resources, destroyed with its holder.
struct CMenuDestroyer
{
    void operator()(HMENU menu) const { ::DestroyMenu(menu); }
};
using CommandMenuPtr = std::unique_ptr<std::remove_pointer_t<HMENU>, CMenuDestroyer>;
CommandMenuPtr LoadCommandMenu(UINT id);

// The menus are tracked for the chosen id, with either button picking.
constexpr UINT kMenuTrackFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON;

// The menus never run their chosen item themselves: the id goes to the
// frame as WM_COMMAND, so it runs as from the main menu (range factories
// and the frame's own ids included). Nothing for 0.
void SendChosenId(UINT id);

// kMainViewMenuSlot: the main view's context menu at the view's command
// point, in a popup of its own whose title shows what the wheel changes. An
// item released with the right button runs with command origin 2.
class CCommandMainViewMenu : public CCommand, public IMainViewMenuCommand
{
public:
    explicit CCommandMainViewMenu(::CMsg* msg);

    void ExecImpl(bool doIt) override;
    bool IsOpen() const override { return m_open; }
    void SetSubMenu(int subMenu) override { m_subMenu = subMenu; }
    // The popup's title from the current settings and the view's layout.
    void UpdateTitle();

    const std::shared_ptr<qzr::CPopupMenu>& GetPopup() const { return m_popup; }

    std::shared_ptr<qzr::CPopupMenu> m_popup;
    bool m_open = false;
    bool m_rightButton = false;
    CommandMenuPtr m_menu;
    int m_subMenu = 0;

private:
    // The title follows the view's steps from the first showing on, when the
    // view's window exists; it is brought up to date then.
    void FollowViewSteps(CMainView* view);
    void Track(HMENU popup);

    std::vector<CScopedListener> m_titleListeners;
    CScopedListener m_viewStepListener;
};

// The title of the main view's context menu: what the context-menu wheel
// action (the loupe's while the loupe shows) would change, with the wheel
// hint when the settings ask for it.
std::wstring FormatMainViewMenuTitle(const CSetting& setting, const CLayout* layout, CDpiPair dpi);

// A command that shows a menu of the resources, loaded with the command.
class CCommandResourceMenu : public CCommand
{
public:
    CCommandResourceMenu(::CMsg* msg, UINT menuId) : CCommand(msg), m_menu(LoadCommandMenu(menuId)) {}

    CommandMenuPtr m_menu;
};

// kSearchMenuSlot: the search menu below the address bar's button
// ID_SEARCH_MENU, right edges aligned, with the file-type filters as they are
// now.
class CCommandSearchMenu : public CCommandResourceMenu
{
public:
    explicit CCommandSearchMenu(::CMsg* msg) : CCommandResourceMenu(msg, IDR_SEARCH_MENU) {}
    void ExecImpl(bool doIt) override;
};

// kPlayMenuSlot: the play panel's menu above its menu button, left edges
// aligned.
class CCommandPlayMenu : public CCommandResourceMenu
{
public:
    explicit CCommandPlayMenu(::CMsg* msg) : CCommandResourceMenu(msg, IDR_PLAY_MENU) {}
    void ExecImpl(bool doIt) override;
};

// kFolderViewMenuSlot: the folder trees' menu at a screen point. An item
// other than the current one under the point is drop-highlighted while the
// menu and the chosen command run, which the tree commands act on first.
class CCommandFolderViewMenu : public CCommandResourceMenu, public IPointMenuCommand
{
public:
    explicit CCommandFolderViewMenu(::CMsg* msg) : CCommandResourceMenu(msg, IDR_FOLDER_VIEW_MENU) {}
    void ExecImpl(bool doIt) override;
    void SetPoint(POINT screen) override { m_point = screen; }

    POINT m_point{};
};

// kCustomButtonSlot (ID_CUSTOM_BUTTON): the play panel's custom button runs
// what the UI setting "CustomButtonType" names; "DeleteFolder" is the body of
// "Delete folder" (ID_DELETE_FOLDER), checks included. IDS_INTERNAL_ERROR for
// "None" and unknown values.
class CCommandCustomButton : public CCommand
{
public:
    using CCommand::CCommand;
    void ExecImpl(bool doIt) override;
};

}  // namespace fvt

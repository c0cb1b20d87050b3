#pragma once

namespace fvt {

// The two commands the main view runs itself: the command table implements
// them, tests script them.
class IMainViewCommands
{
public:
    // While the view's context menu is showing, the view shows no notices
    // and gives the arrow cursor.
    virtual bool IsContextMenuShowing() const = 0;
    // Shows the context menu's sub-menu at the command point.
    virtual void RunContextMenu(int subMenuIndex) = 0;
    // "As first": with doIt false only whether it could run.
    virtual bool ExecAsFirst(bool doIt) = 0;

protected:
    ~IMainViewCommands() = default;
};

}  // namespace fvt

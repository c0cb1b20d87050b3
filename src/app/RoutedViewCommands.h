#pragma once

#include "app/CommandRouter.h"
#include "view/ViewCommands.h"

namespace fvt {

// The main view's commands as the published command table answers them. The
// table is built after the frame and its view, and goes before them, so the
// view asks through this on every call; without a table nothing runs.
class CRoutedViewCommands : public IMainViewCommands
{
public:
    bool IsContextMenuShowing() const override
    {
        const IMainViewCommands* commands = Table();
        return commands && commands->IsContextMenuShowing();
    }
    void RunContextMenu(int subMenuIndex) override
    {
        if (IMainViewCommands* commands = Table())
            commands->RunContextMenu(subMenuIndex);
    }
    bool ExecAsFirst(bool doIt) override
    {
        IMainViewCommands* commands = Table();
        return commands && commands->ExecAsFirst(doIt);
    }

private:
    static IMainViewCommands* Table()
    {
        ICommandRouter* router = ICommandRouter::Instance;
        return router ? router->GetViewCommands() : nullptr;
    }
};

}  // namespace fvt

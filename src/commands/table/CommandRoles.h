#pragma once

#include <windows.h>
#include <objidl.h>

namespace fvt {
struct CTickStatus;
}

// The roles through which the table reaches a slot's command without
// knowing its class.

// A command that opens one of the configured web addresses; the routing
// selects the address before running it.
class IWebAddressCommand
{
public:
    virtual void SelectAddress(UINT textId) = 0;

protected:
    ~IWebAddressCommand() = default;
};

// The open-data command as the drop targets reach it: it reads the data
// object of a drag.
class IDropDataCommand
{
public:
    virtual void SetData(IDataObject* data) = 0;

protected:
    ~IDropDataCommand() = default;
};

// A command that looks at the messages of the frame's loop.
class IMessageCommand
{
public:
    // True when the command consumed the message.
    virtual bool PreTranslate(const MSG& msg) = 0;

protected:
    ~IMessageCommand() = default;
};

// The main view's context-menu command as the view reaches it.
class IMainViewMenuCommand
{
public:
    // True while its modal menu is shown.
    virtual bool IsOpen() const = 0;
    // Which popup of the menu the next run shows: 0 with a selection, 1
    // without.
    virtual void SetSubMenu(int subMenu) = 0;

protected:
    ~IMainViewMenuCommand() = default;
};

// A command whose run (its dialog included) others wait for.
class IRunningCommand
{
public:
    virtual bool IsRunning() const = 0;

protected:
    ~IRunningCommand() = default;
};

// A menu shown at a screen point that the caller sets before the run.
class IPointMenuCommand
{
public:
    virtual void SetPoint(POINT screen) = 0;

protected:
    ~IPointMenuCommand() = default;
};

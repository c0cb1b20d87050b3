#pragma once

#include "commands/table/ProgramCommand.h"

#include <windows.h>

class CMsg;
class CPlaySetting;

namespace fvt {

// What the direction-list commands edit on the Slideshow settings page,
// which implements it: its working Play record and its direction box.
class IScrollDirsPage
{
public:
    virtual CPlaySetting& GetWorkingPlay() = 0;
    // The combo box that shows the direction text.
    virtual HWND GetScrollDirsBox() const = 0;

protected:
    ~IScrollDirsPage() = default;
};

// Appends one step to the page's direction text; an invalid result leaves
// the record as it was.
class CCommandAutoScrollDirsAdd : public CCommand
{
public:
    CCommandAutoScrollDirsAdd(::CMsg* msg, IScrollDirsPage& page, DWORD dirs)
        : CCommand(msg), m_page(page), m_dirs(dirs)
    {
    }
    void ExecImpl(bool doIt) override;

    IScrollDirsPage& m_page;
    DWORD m_dirs;
};

// Empties the direction text; IDS_INVALID_DATA_FORMAT when it is empty.
class CCommandAutoScrollDirsClear : public CCommand
{
public:
    CCommandAutoScrollDirsClear(::CMsg* msg, IScrollDirsPage& page) : CCommand(msg), m_page(page) {}
    void ExecImpl(bool doIt) override;

    IScrollDirsPage& m_page;
};

// Removes the last step of the direction text; IDS_INVALID_DATA_FORMAT when it
// is empty.
class CCommandAutoScrollDirsDelete : public CCommand
{
public:
    CCommandAutoScrollDirsDelete(::CMsg* msg, IScrollDirsPage& page) : CCommand(msg), m_page(page) {}
    void ExecImpl(bool doIt) override;

    IScrollDirsPage& m_page;
};

}  // namespace fvt

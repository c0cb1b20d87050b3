#pragma once

#include "commands/table/ProgramCommand.h"

namespace fvt {

// The line a scroll command moves toward.
enum class LineScroll { Up, Right, Down, Left };
// The direction a frame command steps in.
enum class FrameStep { Down, Up };

// The steps through the main view: each builds a layout action, dry-runs
// it (so that an item is disabled exactly when its action would refuse)
// and with doIt hands it to the view, which runs it on its next tick.
// IDS_NO_LAYOUT without a layout.

// A page up (bit 0 of the flags) or down; the flags go to the action.
class CCommandPage : public CCommand
{
public:
    CCommandPage(::CMsg* msg, DWORD flags) : CCommand(msg), m_flags(flags) {}
    void ExecImpl(bool doIt) override;

    DWORD m_flags;  // ActionFlags
};

// One target up (1) or down (0).
class CCommandFrame : public CCommand
{
public:
    CCommandFrame(::CMsg* msg, FrameStep step) : CCommand(msg), m_step(step) {}
    void ExecImpl(bool doIt) override;

    FrameStep m_step;
};

// A line scroll: 0 up, 1 right, 2 down, 3 left. Inside a zoomed image it
// moves the image; a held key stops at the image's edge, where single
// presses go on to the neighbour.
class CCommandScroll : public CCommand
{
public:
    CCommandScroll(::CMsg* msg, LineScroll dir) : CCommand(msg), m_dir(dir) {}
    void ExecImpl(bool doIt) override;

    LineScroll m_dir;
};

// Scrolls so that the target under the command point (or the command's target
// without one) becomes the page's first; a point on an empty cell brings the
// first or last target into that cell. IDS_ACTION_NO_EFFECT when nothing
// moves.
class CCommandAsFirst : public CMainViewCommand
{
public:
    using CMainViewCommand::CMainViewCommand;
    void ExecImpl(bool doIt) override;
};

// The index that "As first" makes the page's first when the cell of index
// cell is chosen on a page that starts at first and shows count targets;
// IDS_ACTION_NO_EFFECT when the page would stay.
int GetAsFirstIndex(int cell, int first, int count);

}  // namespace fvt

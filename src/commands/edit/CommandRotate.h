#pragma once

#include "commands/table/ProgramCommand.h"
#include "imaging/ImgInfo.h"

namespace fvt {

// Turns the images the user means by a quarter or half turn without
// touching their files: the orientation is kept per file content in the
// database and applied whenever the image is loaded.
class CCommandRotate : public CMainViewCommand
{
public:
    // turn: ORIENTATION_RIGHT_TOP clockwise, ORIENTATION_LEFT_BOTTOM
    // counter-clockwise, ORIENTATION_BOTTOM_RIGHT half.
    CCommandRotate(::CMsg* msg, ImgOrientation turn) : CMainViewCommand(msg), m_orientation(turn) {}

    // IDS_EDIT_DISABLED_BY_SETTINGS while editing is off, IDS_NO_SELECTION
    // without targets. A file that cannot be read, or an empty one
    // (IDS_FILE_SIZE_ZERO with its name), ends the command before the database
    // changes.
    void ExecImpl(bool doIt) override;

private:
    ImgOrientation m_orientation;
};

}  // namespace fvt

#pragma once

#include "commands/ProgramCommand.h"
#include "document/Database.h"
#include "document/Target.h"

namespace fvt {

// Turns the images the user means by a quarter or half turn without
// touching their files: the orientation is kept per file content in the
// database and applied whenever the image is loaded.
class CCommandRotate : public CMainViewCommand
{
public:
    // orientation: the Exif code of the turn (6 clockwise, 8 counter-
    // clockwise, 3 half).
    CCommandRotate(CMsg* msg, int orientation) : CMainViewCommand(msg), m_orientation(orientation) {}

    // 40023 while editing is off, 40015 without targets. A file that cannot
    // be read, or an empty one (53903 with its name), ends the command before
    // the database changes.
    void ExecImpl(bool doIt) override;

private:
    int m_orientation;
};

// The records of the targets in record order, one per file content; a
// target without one gets it from its file. Throws the read's errors and
// 53903 naming an empty file, before anything is stored.
CDataList CollectTargetRecords(const CTargets& targets);

}  // namespace fvt

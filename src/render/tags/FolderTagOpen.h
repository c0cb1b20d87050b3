#pragma once

namespace fvt {

class CFolderTag;

// Opens the folder a folder tag shows. The command layer implements it (the
// folder-tag open command) and installs it; the renderer only reaches the
// interface, so nothing is opened while none is installed.
class CFolderTagOpen
{
public:
    // Reads the tag's current target when it runs; reports its own errors.
    virtual void Open(CFolderTag& tag) = 0;

protected:
    ~CFolderTagOpen() = default;
};

// The installed opener, or null.
CFolderTagOpen* GetFolderTagOpen();
// Installs an opener (null for none) that outlives its installation and
// returns the one installed before. User-interface thread only.
CFolderTagOpen* SetFolderTagOpen(CFolderTagOpen* opener);

}  // namespace fvt

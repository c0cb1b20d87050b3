#pragma once

#include "commands/open/CommandOpen.h"
#include "render/tags/FolderTagOpen.h"

#include <memory>

namespace fvt {

// Opens the folder of a clicked folder tag in the view. It is the folder
// tags' opener while it lives: each click runs it once through the plain
// command entry.
class CCommandFolderTagOpen : public CCommandOpen, public CFolderTagOpen
{
public:
    // Installs itself as the opener; the destructor puts the previous back.
    explicit CCommandFolderTagOpen(::CMsg* msg);
    ~CCommandFolderTagOpen() override;

    void Open(CFolderTag& tag) override;
    // A tag without a target opens nothing.
    void ExecImpl(bool doIt) override;

    CFolderTag* m_tag = nullptr;

private:
    CFolderTagOpen* m_previous;
};

}  // namespace fvt

#pragma once

#include "commands/open/CommandOpen.h"

#include <memory>
#include <string>

namespace fvt {

// Opens where a shortcut leads: kOpenLinkTargetSlot (ID_OPEN_LINK_TARGET) its
// target as a file, focused in its folder; kOpenFolderLinkTargetSlot
// (ID_OPEN_FOLDER_LINK_TARGET) its target as a folder. The shortcut is the
// side panel tree's item when the folder variant runs or the keyboard is in
// the side panel, else the main view's target.
class CCommandOpenLinkTarget : public CCommandOpen
{
public:
    CCommandOpenLinkTarget(::CMsg* msg, bool folderLink);

    // IDS_NOT_SHORTCUT_FILE for a file that is not a ".lnk" shortcut.
    void ExecImpl(bool doIt) override;

    bool m_folderLink;

private:
    // False when the side panel has no tree to take it from.
    bool GetLinkPath(std::wstring& path) const;
};

std::shared_ptr<::CCommand> MakeCommandOpenLinkTarget(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandOpenFolderLinkTarget(::CMsg* msg);

}  // namespace fvt

#pragma once

#include "commands/table/ProgramCommand.h"
#include "foundation/FileBuffer.h"

#include <string>

namespace fvt {

// kAddFavoriteSlot (ID_ADD_FAVORITE, the view's files) and
// kAddFavoriteFolderSlot (ID_ADD_FAVORITE_FOLDER, a folder): shortcut files of
// the sources in a folder the user picks below the favorite folder, which the
// next favorite starts at. Disabled while the settings forbid bookmark
// commands and while there is nothing to add.
class CCommandAddFavorite : public CMainViewCommand
{
public:
    CCommandAddFavorite(::CMsg* msg, ItemsOrFolder target) : CMainViewCommand(msg), m_folder(target == ItemsOrFolder::Folder) {}

    void ExecImpl(bool doIt) override;
    // The paths the command would add; visibleUsed when they are the
    // visible page's files because nothing was selected.
    void CollectSources(CStringList& paths, bool& visibleUsed) const;

    bool m_folder;

private:
    void CollectFolder(CStringList& paths) const;
    void CollectFiles(CStringList& paths, bool& visibleUsed) const;
};

// The folder browser's title: the request, a line break and the first three
// distinct file names (compared without regard to case), with ", ..." when
// there are more.
std::wstring FormatFavoriteTitle(const CStringList& paths);

}  // namespace fvt

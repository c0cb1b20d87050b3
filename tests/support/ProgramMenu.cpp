/*
 * Loads menus from the running module's resources and flattens them into command ids by a
 * depth-first walk.
 */
#include "ProgramMenu.h"

namespace {

void CollectIds(HMENU menu, std::vector<UINT>& ids)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Sub-menus are tested first because GetMenuItemID gives -1 for them; separators give 0
        // and are skipped.
        if (const HMENU sub = GetSubMenu(menu, i))
            CollectIds(sub, ids);
        else if (const UINT id = GetMenuItemID(menu, i); id != 0)
            ids.push_back(id);
    }
}

}  // namespace

MenuPtr LoadProgramMenu(UINT id)
{
    return MenuPtr(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)));
}

std::vector<UINT> CollectMenuIds(HMENU menu)
{
    std::vector<UINT> ids;
    CollectIds(menu, ids);
    return ids;
}

std::vector<UINT> MainMenuIds()
{
    const MenuPtr menu = LoadProgramMenu(144);
    return menu ? CollectMenuIds(menu.get()) : std::vector<UINT>();
}

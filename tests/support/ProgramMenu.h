#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

// The menus of the program's resources, as the tests walk them.
struct CMenuDeleter
{
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using MenuPtr = std::unique_ptr<std::remove_pointer_t<HMENU>, CMenuDeleter>;

MenuPtr LoadProgramMenu(UINT id);
// Every command id of the menu and its sub-menus, in menu order.
std::vector<UINT> CollectMenuIds(HMENU menu);
// The command ids of the main menu (144).
std::vector<UINT> MainMenuIds();
